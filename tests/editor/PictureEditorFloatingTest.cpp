// The floating images on the real form: stretching, flipping and rotating by their handles, moves
// in whole canvas pixels by mouse and arrow keys, drawing at any zoom and with the eraser, and the
// text and line width dialogs.
#include "EditorFormFixture.h"

#include "EditorGdi.h"
#include "FloatingTransform.h"
#include "PixelStretch.h"

#include "UnitMoji.h"
#include "UnitSelectWidth.h"
#include "UnitShowMasu.h"
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

class FloatingForm : public EditorForm {
protected:
    // The picture pasted from the clipboard at the view's top-left, then dragged by `by`.
    TFloatingImage* Paste(const QImage& picture, QPoint by = QPoint())
    {
        QGuiApplication::clipboard()->setImage(picture);
        Key(Qt::Key_V, Qt::ControlModifier);
        if (by != QPoint()) Drag(form->imPaste, QPoint(1, 1), by);
        return form->imPaste;
    }
    // Turns the current image by its bottom-right rotation handle about the image's centre, in
    // `steps` steps of `step` degrees (clockwise when positive). Turned `far`, the handle is first
    // dragged straight out to 400 pixels from the centre, so that whole screen pixels give the angle
    // to a fraction of a degree, and is let go where the turn ends.
    void Turn(int steps, double step, bool far = false)
    {
        THandle* h = form->imRotateRB;
        TFloatingImage* f = form->imPaste;
        const QPointF centre = QPointF(f->mapToGlobal(QPoint(f->width() / 2, f->height() / 2)));
        const QPoint start = h->mapToGlobal(QPoint(3, 3));
        const double r = far ? 400 : std::hypot(start.x() - centre.x(), start.y() - centre.y());
        double angle = std::atan2(centre.y() - start.y(), start.x() - centre.x());
        const auto to = [&](double a) {
            const QPoint at(int(std::lround(centre.x() + r * std::cos(a))), int(std::lround(centre.y() - r * std::sin(a))));
            QMouseEvent move(QEvent::MouseMove, h->mapFromGlobal(at), at, Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(h, &move);
            return at;
        };
        QTest::mousePress(h, Qt::LeftButton, {}, QPoint(3, 3));
        QPoint at = far ? to(angle) : start;
        for (int i = 0; i < steps; ++i) at = to(angle -= step * kPi / 180);
        QTest::mouseRelease(h, Qt::LeftButton, {}, far ? h->mapFromGlobal(at) : QPoint(3, 3));
    }
    // A picture see-through (pure white) down its left two columns, along its bottom two rows and
    // in patches, coloured by place elsewhere.
    static QImage SeeThroughInParts(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool seeThrough = x < 2 || y >= h - 2 || (x / 5 + y / 4) % 4 == 0;
                img.setPixel(x, y, seeThrough ? 0xFFFFFFFFu : qRgb(x * 255 / w, y * 250 / h, (x * 7 + y * 13) % 200));
            }
        return img;
    }
    // Checks that the current image shows `source` turned by its angle a screen pixel a pixel,
    // see-through where the turn is pure white, and trimmed to what is not; gives that trimmed turn.
    QImage ExpectShowsTurnOf(const QImage& source, const std::string& what)
    {
        TFloatingImage* f = form->imPaste;
        const QImage turned = RotateBitmap(source, f->Angle, clWhite);
        const QImage trimmed = turned.copy(OpaqueBounds(turned, clWhite));
        EXPECT_EQ(f->size(), trimmed.size()) << what;
        const QImage shown = f->Shown(QRect(QPoint(0, 0), trimmed.size()));
        int differ = 0;
        for (int y = 0; y < trimmed.height(); ++y) {
            const QRgb* e = reinterpret_cast<const QRgb*>(trimmed.constScanLine(y));
            const QRgb* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < trimmed.width(); ++x) differ += a[x] != ((e[x] | 0xFF000000u) == 0xFFFFFFFFu ? 0u : e[x] | 0xFF000000u);
        }
        EXPECT_EQ(differ, 0) << what;
        return trimmed;
    }
};

TEST_F(FloatingForm, StretchedByItsHandlesAndFlippedPastTheOppositeSide)
{
    StepZoomTo(100);
    QImage pic = Filled(10, 6, clBlack);
    for (int y = 0; y < 6; ++y)
        for (int x = 5; x < 10; ++x) pic.setPixel(x, y, ToPixel(clRed));
    TFloatingImage* f = Paste(pic, QPoint(50, 40));
    ASSERT_EQ(f->geometry(), QRect(50, 40, 10, 6));
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form->sbRgReform->isChecked());
    for (THandle* h : form->Handles) EXPECT_EQ(h->isVisible(), h->Kind == THandle::Stretch) << h->objectName().toStdString();
    EXPECT_EQ(form->imReformRB->geometry(), QRect(62, 48, 7, 7));
    // A corner keeps the picture's shape, the opposite corner stays.
    Drag(form->imReformRB, QPoint(3, 3), QPoint(10, 99));
    EXPECT_EQ(f->geometry(), QRect(50, 40, 20, 12));
    EXPECT_EQ(f->StoredSize, QSize(20, 12));
    EXPECT_EQ(f->LastTransform, 2);
    EXPECT_EQ(f->Picture().size(), QSize(10, 6)); // shown stretched, not resampled
    // The right side dragged past the left one: a mirrored picture of positive size.
    Drag(form->imReformHR, QPoint(3, 3), QPoint(-30, 0));
    EXPECT_EQ(f->geometry(), QRect(40, 40, 10, 12));
    EXPECT_EQ(FromPixel(f->Picture().pixel(0, 0)), clRed);
    EXPECT_EQ(FromPixel(f->Picture().pixel(9, 0)), clBlack);
    // Down to nothing: one pixel stays.
    Drag(form->imReformVB, QPoint(3, 3), QPoint(0, -12));
    EXPECT_EQ(f->height(), 1);
    EXPECT_EQ(f->StoredSize, QSize(10, 1));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->Engine.Shapes.size(), 1u);
    EXPECT_EQ(form->Engine.Shapes[0].Picture->Image().size(), QSize(10, 1));
    // Hidden in its stretch mode, the copy gives the canvas back to the pen.
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(form->sbPen->isChecked());
    Click(V(100, 50));
    EXPECT_EQ(form->Engine.Shapes.size(), 2u);
}

TEST_F(FloatingForm, WhatAStretchShowsWhileDraggedIsWhatItsReleaseDraws)
{
    // A copy of 7 x 5 pixels, each its own colour, stretched by each kind of handle: wider, past
    // the opposite side (mirrored), taller, upside down, and from a corner far past the view. What
    // the image shows over the canvas while the handle is held is what the cell gets when it is
    // let go and drawn, pixel for pixel, wherever the stretch grows the picture.
    StepZoomTo(100);
    QImage pic(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) pic.setPixel(x, y, qRgb(30 * x, 40 * y, 100));
    const std::pair<THandle*, QPoint> cases[] = {
        {form->imReformHR, {9, 0}},  {form->imReformHR, {-20, 0}},  {form->imReformVB, {0, 8}},
        {form->imReformVT, {0, 13}}, {form->imReformHL, {20, 0}}, {form->imReformRB, {2990, 0}}};
    for (auto [handle, by] : cases) {
        TFloatingImage* f = Paste(pic, QPoint(40, 20));
        Key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(handle->isVisible());
        // What shows over the canvas while the handle is held.
        QRect onCanvas;
        QImage shown;
        Drag(handle, QPoint(3, 3), by, {}, 3, [&] {
            onCanvas = f->geometry().translated(-form->Image1->pos()).intersected(QRect(0, 0, 140, 70));
            shown = f->Shown(onCanvas.translated(form->Image1->pos() - f->pos()));
        });
        ASSERT_FALSE(onCanvas.isEmpty());
        Key(Qt::Key_V, Qt::ControlModifier);
        int differ = 0;
        for (int y = 0; y < onCanvas.height(); ++y)
            for (int x = 0; x < onCanvas.width(); ++x)
                differ += FromPixel(shown.pixel(x, y)) != CanvasAt(onCanvas.left() + x, onCanvas.top() + y);
        EXPECT_EQ(differ, 0) << handle->objectName().toStdString() << " by " << by.x() << "," << by.y();
        Key(Qt::Key_F, Qt::ControlModifier);
    }
}

TEST_F(FloatingForm, APhotoOfAnySizeIsPastedMovedStretchedAndTurnedAt975)
{
    // A 4000 x 3000 photo pasted at 975 % shows at 39000 x 29250 screen pixels. Moved, stretched
    // and turned, it keeps to its own pixels: the zoom never makes a copy of it at its screen size.
    StepZoomTo(975);
    const QImage photo = Photo();
    TFloatingImage* f = Paste(photo);
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(f->size(), QSize(39000, 29250));
    EXPECT_EQ(form->imFrame1->size(), QSize(39006, 29256));
    // Moved by three canvas pixels.
    Drag(f, QPoint(50, 50), QPoint(form->Engine.ToView(3) + 2, 0));
    EXPECT_EQ(f->StoredPos, QPoint(3, 0));
    EXPECT_EQ(f->Picture().size(), photo.size());
    // Stretched from its right side to half its width: shown so, the picture as it was.
    Key(Qt::Key_A, Qt::ControlModifier);
    Drag(form->imReformHR, QPoint(3, 3), QPoint(-19500, 0));
    EXPECT_EQ(f->width(), 19500);
    EXPECT_EQ(f->Picture().size(), photo.size());
    EXPECT_EQ(f->Shown(QRect(1000, 500, 1, 1)).pixel(0, 0), photo.pixel(1000 * 4000 / 19500, 500 * 3000 / 29250));
    // Turned a quarter: shown upright on its side, held in no more pixels than the photo has.
    Key(Qt::Key_S, Qt::ControlModifier);
    Turn(9, 10);
    EXPECT_NEAR(f->width(), 29250, 100);
    EXPECT_NEAR(f->height(), 19500, 100);
    EXPECT_LE(qint64(f->Picture().width()) * f->Picture().height(), qint64(photo.width()) * photo.height());
    EXPECT_TRUE(form->imFrame1->isVisible());
    // Moved to the view's top-left and drawn where it covers the cell.
    Key(Qt::Key_W, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->Engine.Shapes.size(), 1u);
    EXPECT_NE(CanvasAt(70, 35), clWhite);
}

TEST_F(FloatingForm, AShrunkenCopyKeepsItsThinDarkLinesUnlessHalftoned)
{
    StepZoomTo(100);
    QImage line = Filled(20, 20, clWhite);
    for (int i = 0; i < 20; ++i) line.setPixel(i, 19 - i, ToPixel(clBlack));
    for (int left : {50, 80}) {
        const bool halftone = left == 80;
        if (halftone) QTest::mouseClick(form->cbHalfTone, Qt::LeftButton);
        Paste(line, QPoint(left, 40));
        Key(Qt::Key_A, Qt::ControlModifier);
        Drag(form->imReformRB, QPoint(3, 3), QPoint(-10, -10));
        Key(Qt::Key_V, Qt::ControlModifier);
        // Drawn at half size, every row keeps a dark pixel: black, or grey where it is averaged.
        for (int y = 40; y < 50; ++y) {
            TColor darkest = clWhite;
            for (int x = left; x < left + 10; ++x) darkest = std::min(darkest, CanvasAt(x, y) & 0xFF);
            EXPECT_TRUE(halftone ? darkest > 0 && darkest < 0xC0 : darkest == 0) << y << " " << darkest;
        }
        Key(Qt::Key_F, Qt::ControlModifier);
    }
}

TEST_F(FloatingForm, ARotationTurnsThePictureAsTheImageShowsItAtTheZoomAndDrawsThatTurn)
{
    // A whole cell and a small odd-sized copy, each with see-through parts, turned by a rotation
    // handle at 100, 300 and 975 %: the turn is of the picture as the image shows it at the press
    // (stretched to the image's screen size), shown a screen pixel a pixel, trimmed to what is not
    // see-through; a commit draws that turned picture stretched back to canvas pixels, at 300 %
    // with halftone.
    const QImage pictures[] = {SeeThroughInParts(140, 70), SeeThroughInParts(13, 7)};
    const std::pair<double, int> turns[] = {{5.5, 1}, {30, 3}, {45, 5}, {90, 9}, {137, 10}};
    for (int zoom : {100, 300, 975}) {
        StepZoomTo(zoom);
        const bool halftone = zoom == 300;
        if (form->cbHalfTone->isChecked() != halftone) QTest::mouseClick(form->cbHalfTone, Qt::LeftButton);
        for (const QImage& pic : pictures)
            for (auto [degrees, steps] : turns) {
                const std::string at = std::to_string(pic.width()) + " at " + std::to_string(zoom) + " by " + std::to_string(degrees);
                TFloatingImage* f = Paste(pic);
                Key(Qt::Key_S, Qt::ControlModifier);
                ASSERT_TRUE(form->imRotateRB->isVisible()) << at;
                const QImage shownAtPress = StretchByRule(pic, f->size());
                Turn(steps, degrees / steps, true);
                EXPECT_NEAR(f->Angle, degrees * kPi / 180, 0.01) << at;
                const QImage trimmed = ExpectShowsTurnOf(shownAtPress, at);
                Key(Qt::Key_V, Qt::ControlModifier);
                const QSize drawn(std::max(1, form->Engine.ToCanvas(trimmed.width())),
                                  std::max(1, form->Engine.ToCanvas(trimmed.height())));
                ASSERT_FALSE(form->Engine.Shapes.empty());
                ASSERT_TRUE(form->Engine.Shapes.back().Picture) << at;
                const QImage committed = form->Engine.Shapes.back().Picture->Image().convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(committed == StretchPicture(trimmed, drawn, halftone)) << at;
                Key(Qt::Key_F, Qt::ControlModifier);
            }
    }
}

TEST_F(FloatingForm, ChainedTurnsKeepOneSourceAndAStretchOrFlipBetweenTakesTheTurnAsItShows)
{
    // A whole cell at 975 % turned twice in a row (one source, the angles added), then stretched and
    // turned, then flipped and turned: each turn is of the picture as the image showed it when that
    // source was taken, turned by the angle since, shown a screen pixel a pixel and trimmed.
    StepZoomTo(975);
    const QImage pic = SeeThroughInParts(140, 70);
    TFloatingImage* f = Paste(pic);
    Key(Qt::Key_S, Qt::ControlModifier);
    const QImage source = StretchByRule(pic, f->size());
    Turn(3, 10, true);
    ExpectShowsTurnOf(source, "turned");
    Turn(5, 9, true);
    EXPECT_NEAR(f->Angle, 75 * kPi / 180, 0.02);
    const QImage twice = ExpectShowsTurnOf(source, "turned again");
    // Wider by 40 screen pixels, then turned from the picture as it shows so.
    Key(Qt::Key_A, Qt::ControlModifier);
    Drag(form->imReformHR, QPoint(3, 3), QPoint(40, 0));
    ASSERT_EQ(f->width(), twice.width() + 40);
    Key(Qt::Key_S, Qt::ControlModifier);
    const QImage stretched = StretchByRule(twice, f->size());
    Turn(2, 10, true);
    EXPECT_NEAR(f->Angle, 20 * kPi / 180, 0.02);
    const QImage afterStretch = ExpectShowsTurnOf(stretched, "stretched and turned");
    // Flipped left to right, then turned.
    Key(Qt::Key_D, Qt::ControlModifier);
    QTest::mouseClick(form->imReverseHL, Qt::LeftButton);
    Key(Qt::Key_S, Qt::ControlModifier);
    Turn(2, -6, true);
    ExpectShowsTurnOf(afterStretch.mirrored(true, false), "flipped and turned");
}

TEST_F(FloatingForm, ARotationAfterAFlipStartsFromThePictureAsItShows)
{
    StepZoomTo(100);
    TFloatingImage* f = Paste(Filled(40, 10, clBlack), QPoint(100, 100));
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(form->imRotateRB->isVisible());
    Turn(2, 2); // under 5 degrees from where it last turned: nothing turns
    EXPECT_EQ(f->size(), QSize(40, 10));
    Turn(9, 10);
    EXPECT_NEAR(f->width(), 10, 3);
    EXPECT_NEAR(f->height(), 40, 3);
    EXPECT_EQ(f->LastTransform, 3);
    // Flipped, then turned a little: the picture turns from where it stands, no jump by the
    // quarter turn it already has.
    Key(Qt::Key_D, Qt::ControlModifier);
    QTest::mouseClick(form->imReverseHL, Qt::LeftButton);
    EXPECT_EQ(f->LastTransform, 4);
    Key(Qt::Key_S, Qt::ControlModifier);
    Turn(1, 7);
    EXPECT_GT(f->height(), 2 * f->width());
    EXPECT_NEAR(std::fabs(f->Angle), 7 * kPi / 180, 0.05);
}

TEST_F(FloatingForm, MovesKeepToWholeCanvasPixels)
{
    TFloatingImage* f = Paste(Filled(3, 3, clBlack));
    ASSERT_EQ(f->pos(), QPoint(0, 0));
    // By the mouse at 600 %: 10 pixels are one canvas pixel, 5 none, -7 one back.
    const std::pair<int, int> drags[] = {{10, 6}, {5, 6}, {-7, 0}, {61, 60}};
    for (auto [by, x] : drags) {
        Drag(f, QPoint(2, 2), QPoint(by, 0));
        EXPECT_EQ(f->x(), x) << by;
    }
    EXPECT_EQ(f->StoredPos, QPoint(10, 0));
    // Shift keeps the first axis moved along.
    QTest::keyPress(form->Image1, Qt::Key_Shift, Qt::ShiftModifier);
    Drag(f, QPoint(2, 2), QPoint(30, 12), Qt::ShiftModifier);
    QTest::keyRelease(form->Image1, Qt::Key_Shift);
    EXPECT_EQ(f->pos(), QPoint(90, 0));
    // The arrow keys: one canvas pixel a press; the stored place stays for the zoom re-layout.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(f->pos(), QPoint(96, 6));
    EXPECT_EQ(f->StoredPos, QPoint(15, 0));
    StepZoomTo(150);
    EXPECT_EQ(form->Engine.ToCanvas(f->x()), 15);
    Key(Qt::Key_Right);
    EXPECT_EQ(form->Engine.ToCanvas(f->x()), 16);
    Key(Qt::Key_Right);
    EXPECT_EQ(form->Engine.ToCanvas(f->x()), 17);
    // To the view's origin: the first whole canvas pixel in view.
    StepZoomTo(975);
    const int before = f->x();
    form->ScrollBox1->horizontalScrollBar()->setValue(100);
    EXPECT_EQ(f->x(), before - 100); // it scrolls with the canvas
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(f->pos(), QPoint(8, 0)); // canvas pixel 11 begins at 108
}

TEST_F(FloatingForm, DrawnAtTheCanvasSizeItStandsForAndWithTheEraser)
{
    // At 25 % a 3 x 3 copy shows as one pixel and is still drawn 3 x 3.
    StepZoomTo(25);
    Paste(Filled(3, 3, clBlack));
    ASSERT_EQ(form->imPaste->size(), QSize(1, 1));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CanvasAt(2, 2), clBlack);
    EXPECT_EQ(CanvasAt(3, 3), clWhite);
    Key(Qt::Key_F, Qt::ControlModifier);
    // With the eraser chosen the picture's pure white covers what lies under it.
    StepZoomTo(100);
    QTest::mouseClick(form->sbFloodFill, Qt::LeftButton);
    Click(V(100, 50)); // the canvas black
    ASSERT_EQ(CanvasAt(60, 30), clBlack);
    QImage pic = Filled(4, 4, clWhite);
    pic.setPixel(0, 0, ToPixel(clRed));
    Paste(pic, QPoint(60, 30));
    QTest::mouseClick(form->Palette[3], Qt::LeftButton);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CanvasAt(60, 30), clRed);
    EXPECT_EQ(CanvasAt(63, 33), clWhite);
    EXPECT_EQ(CanvasAt(64, 34), clBlack);
}

TEST_F(FloatingForm, TypedTextBecomesTheFloatingCopy)
{
    StepZoomTo(100);
    Form::SetModalHook([this](Form* f) {
        if (f == form->MojiDialog()->FontDialog1) {
            // The red of the colour list, chosen by the keyboard: from the typeface box Alt+C goes to the list.
            QComboBox* colours = form->MojiDialog()->FontDialog1->ColorBox;
            QApplication::setActiveWindow(f);
            QTest::mouseClick(form->MojiDialog()->FontDialog1->FontBox->findChild<QLineEdit*>(), Qt::LeftButton);
            EXPECT_NE(QApplication::focusWidget(), colours);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), colours);
            while (colours->currentData().toUInt() != clRed) QTest::keyClick(colours, Qt::Key_Down);
            QTest::mouseClick(form->MojiDialog()->FontDialog1->btOK, Qt::LeftButton);
            return;
        }
        TFormMoji* moji = form->MojiDialog();
        QTest::mouseClick(moji->btFont, Qt::LeftButton);
        QTest::keyClicks(moji->Memo1, QStringLiteral("AB"));
        QTest::keyClick(moji->Memo1, Qt::Key_Return);
        QTest::keyClicks(moji->Memo1, QStringLiteral("CDEF"));
        QTest::keyClick(moji->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(moji->Edit1, QStringLiteral("0"));
        QTest::mouseClick(moji->btOK, Qt::LeftButton);
    });
    Key(Qt::Key_M, Qt::ControlModifier);
    TFloatingImage* f = form->imPaste;
    ASSERT_TRUE(f->isVisible());
    TBitmap probe(1, 1);
    probe.Canvas().Font = form->MojiDialog()->TextFont;
    EXPECT_EQ(form->MojiDialog()->TextFont.Color, clRed);
    EXPECT_EQ(form->MojiDialog()->LineSpacing, 0);
    EXPECT_EQ(f->Picture().height(), 2 * probe.Canvas().TextHeight(QStringLiteral("A")));
    EXPECT_EQ(f->Picture().width(), probe.Canvas().TextWidth(QStringLiteral("CDEF")));
    // While the copy shows, the text tool refuses.
    Form::SetModalHook(nullptr);
    Key(Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, QStringLiteral("［表示］している画像を隠してから実行して下さい。"));
}

TEST_F(FloatingForm, TypedTextOfAnySizeThePictureReadersTakeBecomesTheCopy)
{
    // Text as wide as no screen shows is taken; text larger than any picture the readers take is
    // refused as they refuse it, and nothing floats.
    PlayScripts();
    TFormMoji* moji = form->MojiDialog();
    TFontDialog* fonts = moji->FontDialog1;
    for (auto [size, lines, taken] : {std::tuple{72, 1, true}, {512, 14, false}}) {
        scripts[fonts] = [&, size = size] {
            for (QLineEdit* e : fonts->FontBox->findChildren<QLineEdit*>())
                if (e->validator()) {
                    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(e, QString::number(size));
                }
            QTest::mouseClick(fonts->btOK, Qt::LeftButton);
        };
        scripts[moji] = [&, lines = lines] {
            QTest::mouseClick(moji->btFont, Qt::LeftButton);
            QTest::keyClick(moji->Memo1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(moji->Memo1, Qt::Key_Delete);
            for (int line = 0; line < lines; ++line) {
                if (line > 0) QTest::keyClick(moji->Memo1, Qt::Key_Return);
                QTest::keyClicks(moji->Memo1, QString(50, QLatin1Char('W')));
            }
            QTest::mouseClick(moji->btOK, Qt::LeftButton);
        };
        dialogs.Clear();
        Key(Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(form->imPaste->isVisible(), taken) << size;
        if (taken) {
            EXPECT_TRUE(dialogs.Boxes().empty());
            EXPECT_GT(form->imPaste->Picture().width(), 2000);
            Key(Qt::Key_F, Qt::ControlModifier);
        } else {
            ASSERT_EQ(dialogs.Boxes().size(), 1u);
            EXPECT_EQ(dialogs.Boxes()[0].text, QStringLiteral("画像が大きすぎます。"));
            EXPECT_EQ(dialogs.BeepCount(MB_ICONASTERISK), 1);
        }
    }
}

TEST_F(FloatingForm, TheTextAndFontDialogsOfferAtTheirNextUseWhatWasChosenBefore)
{
    std::vector<int> sizesShown;
    int textRuns = 0;
    Form::SetModalHook([&](Form* f) {
        TFormMoji* moji = form->MojiDialog();
        TFontDialog* fonts = moji->FontDialog1;
        if (f == fonts) {
            ASSERT_TRUE(fonts->FontBox && fonts->FontBox->isVisible());
            EXPECT_LT(fonts->FontBox->geometry().bottom(), fonts->ColorBox->geometry().top());
            QLineEdit* size = nullptr;
            for (QLineEdit* e : fonts->FontBox->findChildren<QLineEdit*>())
                if (e->validator()) size = e;
            ASSERT_TRUE(size);
            sizesShown.push_back(size->text().toInt());
            if (sizesShown.size() == 1) {
                QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(size, QStringLiteral("20"));
                QTest::mouseClick(fonts->btOK, Qt::LeftButton);
            } else {
                QTest::mouseClick(fonts->btCancel, Qt::LeftButton);
            }
            return;
        }
        if (++textRuns == 1) {
            QTest::mouseClick(moji->btFont, Qt::LeftButton);
            QTest::keyClicks(moji->Memo1, QStringLiteral("AB"));
            QTest::keyClick(moji->Edit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(moji->Edit1, QStringLiteral("7"));
            QTest::mouseClick(moji->btOK, Qt::LeftButton);
        } else {
            EXPECT_EQ(moji->Memo1->toPlainText(), QStringLiteral("AB"));
            EXPECT_EQ(moji->Edit1->text(), QStringLiteral("7"));
            QTest::mouseClick(moji->btFont, Qt::LeftButton);
            QTest::keyClick(moji->Memo1, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(form->sbMoji, Qt::LeftButton);
    ASSERT_TRUE(form->imPaste->isVisible());
    // The copy put away, the text tool opens the dialog again.
    QTest::mouseClick(form->sbPasteShow, Qt::LeftButton);
    ASSERT_FALSE(form->imPaste->isVisible());
    QTest::mouseClick(form->sbMoji, Qt::LeftButton);
    EXPECT_EQ(textRuns, 2);
    EXPECT_EQ(sizesShown, (std::vector<int>{12, 20}));
    EXPECT_EQ(form->MojiDialog()->TextFont.Size(), 20);
    EXPECT_EQ(form->MojiDialog()->LineSpacing, 7);
}

TEST_F(FloatingForm, TheTextDialogReadsItsSpacingAndWantsText)
{
    TFormMoji* moji = form->MojiDialog();
    struct Case {
        const char* text;
        const char* spacing;
        int result;
        int kept;
    } cases[] = {{"X", " 12 ", mrOk, 12}, {"X", "abc", mrOk, 4}, {"X", "500", mrOk, 100}, {"  ", "3", mrCancel, 3}};
    for (const Case& c : cases) {
        Form::SetModalHook([&](Form*) {
            moji->Memo1->selectAll();
            QTest::keyClick(moji->Memo1, Qt::Key_Delete);
            QTest::keyClicks(moji->Memo1, QString::fromLatin1(c.text));
            QTest::keyClick(moji->Edit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(moji->Edit1, QString::fromLatin1(c.spacing));
            QTest::keyClick(moji->btOK, Qt::Key_Return);
        });
        EXPECT_EQ(moji->ShowModal(), c.result) << c.spacing;
        EXPECT_EQ(moji->LineSpacing, c.kept) << c.spacing;
    }
    // The text stays for the next time.
    EXPECT_EQ(moji->Memo1->toPlainText(), QStringLiteral("  "));
}

TEST_F(FloatingForm, TheTextBoxPastesOnlyTheTextTheClipboardHolds)
{
    TFormMoji* moji = form->MojiDialog();
    // A clipboard with no owner offers no formats at all; one with a picture offers no text.
    const std::function<void(QMimeData&)> holdings[] = {
        [](QMimeData&) {}, [](QMimeData& d) { d.setImageData(Filled(2, 2, clRed)); },
        [](QMimeData& d) { d.setText(QStringLiteral("文字")); }};
    const QString pasted[] = {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A文字")};
    for (int i = 0; i < 3; ++i) {
        auto* data = new CountingMimeData;
        holdings[i](*data);
        QGuiApplication::clipboard()->setMimeData(data);
        for (auto [key, mods] : {std::pair{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}}) {
            Form::SetModalHook([&, key = key, mods = mods](Form*) {
                QTest::keyClick(moji->Memo1, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(moji->Memo1, QStringLiteral("A"));
                QTest::keyClick(moji->Memo1, key, mods);
                EXPECT_EQ(moji->Memo1->toPlainText(), pasted[i]) << i;
                QTest::keyClick(moji->Memo1, Qt::Key_Escape);
            });
            moji->ShowModal();
        }
        // Asked once for all the pastes: its formats, and the text in its two encodings.
        EXPECT_EQ(data->FormatAsks, 1) << i;
        EXPECT_LE(data->DataAsks, 2) << i;
    }
}

TEST_F(FloatingForm, TheWidthDialogStaysWithinOneToAHundred)
{
    TFormSelectWidth* d = form->SelectWidthDialog();
    EXPECT_EQ(d->Caption(), QStringLiteral("線の幅"));
    const std::tuple<const char*, int, int> cases[] = {{"0", mrOk, 1}, {"7", mrOk, 7}, {"250", mrOk, 100}};
    for (auto [typed, result, width] : cases) {
        Form::SetModalHook([&, typed = typed](Form*) {
            EXPECT_EQ(d->focusWidget(), d->Edit1);
            QTest::keyClick(d->Edit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->Edit1, QString::fromLatin1(typed));
            QTest::keyClick(d->Edit1, Qt::Key_Return);
        });
        EXPECT_EQ(d->ShowModal(), result) << typed;
        EXPECT_EQ(d->UpDown1->value(), width) << typed;
    }
    // Up on the up-down, then Esc; Enter on the focused cancel button cancels too.
    Form::SetModalHook([&](Form*) {
        QTest::keyClick(d->UpDown1, Qt::Key_Up);
        QTest::keyClick(d->Edit1, Qt::Key_Escape);
    });
    EXPECT_EQ(d->ShowModal(), mrCancel);
    Form::SetModalHook([&](Form*) {
        d->Button2->setFocus();
        QTest::keyClick(d->Button2, Qt::Key_Return);
    });
    EXPECT_EQ(d->ShowModal(), mrCancel);
}

TEST_F(FloatingForm, TheImportedPictureFollowsTheZoomOrKeepsItsSize)
{
    form->ShowImportedPicture(Filled(8, 8, clGreen), 60, 60, QStringLiteral("/pictures/face.bmp"));
    TFloatingImage* f = form->imFace;
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->StoredSize, QSize(10, 10));
    EXPECT_EQ(f->size(), QSize(60, 60));
    EXPECT_TRUE(form->sbFaceShow->isChecked());
    // "独立": the same size and place on screen at any zoom; "連動" again: the zoom's size, from
    // the place it has then.
    QTest::mouseClick(form->rbBairituKotei, Qt::LeftButton);
    StepZoomTo(300);
    EXPECT_EQ(f->size(), QSize(60, 60));
    QTest::mouseClick(form->rbBairituHendou, Qt::LeftButton);
    EXPECT_EQ(f->size(), QSize(30, 30));
    // Shift+Ctrl+V draws it where it shows, with the file it came from.
    Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(form->Engine.Shapes.size(), 1u);
    const TShapeRecord& r = form->Engine.Shapes[0];
    EXPECT_EQ(r.Text, QStringLiteral("/pictures/face.bmp"));
    EXPECT_EQ(r.B[0], form->Engine.ToCanvasPoint(f->pos() - form->Image1->pos()));
    ASSERT_TRUE(r.Picture);
    EXPECT_EQ(r.Picture->Image().size(), QSize(10, 10));
    EXPECT_EQ(FromPixel(r.Picture->Image().pixel(5, 5)), clGreen);
    // Hidden, it can be shown again as it was; Shift+Ctrl+V shows it.
    Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(f->isVisible());
    Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(form->Engine.Shapes.size(), 1u);
}

TEST_F(FloatingForm, EachUpDownStepsItsEditFromItsKeysAndArrowsToItsLeftEdge)
{
    struct Case {
        Form* dialog;
        QLineEdit* edit;
        QSpinBox* upDown;
    } cases[] = {{form->SelectWidthDialog(), form->SelectWidthDialog()->Edit1, form->SelectWidthDialog()->UpDown1},
                 {form->MojiDialog(), form->MojiDialog()->Edit1, form->MojiDialog()->UpDown1},
                 {form->ShowMasuDialog(), form->ShowMasuDialog()->Edit1, form->ShowMasuDialog()->UpDown1},
                 {form->ShowMasuDialog(), form->ShowMasuDialog()->Edit2, form->ShowMasuDialog()->UpDown2}};
    for (const Case& c : cases) {
        Form::SetModalHook([&](Form*) {
            const int lo = c.upDown->minimum(), hi = c.upDown->maximum();
            // Up and Down typed in the edit step its number, within the up-down's limits.
            for (auto [typed, key, stepped] : {std::tuple{lo + 5, Qt::Key_Up, lo + 6}, {hi, Qt::Key_Up, hi}, {lo, Qt::Key_Down, lo}}) {
                QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(c.edit, QString::number(typed));
                QTest::keyClick(c.edit, key);
                EXPECT_EQ(c.edit->text().toInt(), stepped) << c.upDown->objectName().toStdString();
            }
            QTest::mouseClick(c.upDown, Qt::LeftButton, {}, QPoint(1, 2));
            EXPECT_EQ(c.edit->text().toInt(), lo + 1) << c.upDown->objectName().toStdString();
            QTest::keyClick(c.edit, Qt::Key_Escape);
        });
        EXPECT_EQ(c.dialog->ShowModal(), mrCancel);
    }
}
