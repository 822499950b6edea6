// ちびポリコロ: the menu form, the chooser and the result window live for the whole run; one game
// (or one best-of-three match) is played, and then the program ends.
#include "AllGames.h"
#include "Application.h"
#include "Resources.h"
#include "Sound.h"
#include "UnitGame.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv, QStringLiteral("ポリコロ"));
    // Ends here, after the shell's forms (whose closing may still stop a sound) and before exit()
    // runs the static destructors and library finalisers: its end stops the output thread and closes
    // the stream while SDL and the sound server's client library, which that thread runs in, are whole.
    SoundService sound;
    InitGameResources();
    RegisterAllGames();
    CreateShellForms();
    FormGame->ListenForEditor();
    FormGame->show();
    const int rc = app.exec();
    DestroyShellForms();
    return rc;
}
