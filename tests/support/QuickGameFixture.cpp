/*
 * Gives quick-game tests a shell with the games registered and the forms built. A modal hook
 * records each result window's kind, code and sub text, calls ResultShown, then closes it. Any
 * other modal form goes to onGameShown if one is set. Helpers seed both generators, show a still
 * form and tick it past its opening.
 */
#include "QuickGameFixture.h"

#include "GameRandom.h"
#include "QuickGame.h"
#include "QuickGames.h"
#include "UnitGame.h"
#include "UnitGameWinMes.h"

void QuickGameFixture::SetUp()
{
    ShellFixture::SetUp();
    RegisterQuickGames();
    MakeForms();
    Form::SetModalHook([this](Form* f) {
        if (f == FormGameWinMes) {
            reports.push_back({FormGameWinMes->FScreenKind, FormGameWinMes->FCodeText, FormGameWinMes->FSubText});
            ResultShown();
            f->Close();
        } else if (onGameShown) {
            onGameShown(f);
        }
    });
}

void QuickGameFixture::seed(int s)
{
    // The product wraps in 32 bits. Adding seedOffset gives another fixture a different runtime
    // seed for the same game s; for example, s 1 with offset 1 gives 2654435762.
    RandSeed = std::uint32_t(s) * 2654435761u + seedOffset;
    MTSeed(std::uint32_t(s) + 4357);
}

void QuickGameFixture::showStill(TQuickGameForm& form, const QString& caption)
{
    form.SetCaption(caption);
    form.imlMyChara.Assign(FormGame->imlAnime);
    form.show();
    form.Timer1->SetEnabled(false);
}

bool QuickGameFixture::tickPastOpening(TQuickGameForm& form, int n)
{
    // Stops as soon as the opening ends, so at most n ticks run.
    for (int i = 0; i < n && form.Opening(); ++i) form.Timer1Timer();
    return !form.Opening();
}

int CountPixels(const QImage& img, const QRect& r, const std::function<bool(TColor)>& is)
{
    int n = 0;
    // QRect's right and bottom are inclusive, hence <=; a 2x2 rect counts 4 pixels.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += is(FromPixel(img.pixel(x, y)));
    return n;
}
