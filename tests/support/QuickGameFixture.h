#pragma once
// A quick game's tests on the game program's shell: the quick games registered, the menu shown, and
// every result window recorded and closed as it shows; any other form shown modally (the game's own)
// is handed to onGameShown.
#include "Color.h"
#include "Form.h"
#include "ShellFixture.h"
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TQuickGameForm;

// How many pixels of img within r are of a colour that is() takes.
int CountPixels(const QImage& img, const QRect& r, const std::function<bool(TColor)>& is);

class QuickGameFixture : public ShellFixture {
protected:
    void SetUp() override;
    // Called as each result window shows, before it closes: the game's form is still up.
    virtual void ResultShown() {}
    // Seeds the runtime generator and MT19937 for game s (seedOffset tells games apart).
    void seed(int s);
    // Shows a game's form over the menu with the menu's cheering figures, its timer stopped so that
    // the test ticks it.
    static void showStill(TQuickGameForm& form, const QString& caption);
    // Ticks the form at most n times until its opening has ended; tells whether it has.
    static bool tickPastOpening(TQuickGameForm& form, int n);

    struct Report {
        int kind;
        QString code, sub;
    };
    std::vector<Report> reports;
    std::function<void(Form*)> onGameShown;
    std::uint32_t seedOffset = 1;
};
