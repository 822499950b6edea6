// The arithmetic of the floating images: stretching by each handle, the handles' places, exact
// rotations by right angles, trimming, the arrow step at each zoom, clipboard pictures with
// see-through parts and pictures of typed text.
#include "FloatingTransform.h"

#include "EditorGdi.h"
#include "PixelStretch.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <tuple>

namespace {

// A 3 x 2 picture whose pixels are all different: (x, y) has the colour x + 10 y + 1.
QImage Numbered()
{
    QImage img(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) img.setPixel(x, y, ToPixel(TColor(x + 10 * y + 1)));
    return img;
}

TColor At(const QImage& img, int x, int y)
{
    return FromPixel(img.pixel(x, y));
}

} // namespace

TEST(FloatingTransform, EachStretchHandleKeepsTheOppositeSideOrCorner)
{
    const TBounds start{100, 50, 60, 30};
    const double ratio = 2.0;
    struct Case {
        int tag;
        QPoint d;
        bool heightLed;
        TBounds expected;
    } cases[] = {
        {stHL, {10, 7}, false, {110, 50, 50, 30}},
        {stHR, {-20, 7}, false, {100, 50, 40, 30}},
        {stVT, {7, -10}, false, {100, 40, 60, 40}},
        {stVB, {7, 5}, false, {100, 50, 60, 35}},
        // Width-led corners: the height follows the ratio, the opposite corner stays.
        {stRB, {20, 99}, false, {100, 50, 80, 40}},
        {stLT, {-20, 99}, false, {80, 40, 80, 40}},
        {stRT, {-10, 99}, false, {100, 55, 50, 25}},
        {stLB, {10, 99}, false, {110, 50, 50, 25}},
        // Height-led corners: the width follows the ratio.
        {stLT, {99, -10}, true, {80, 40, 80, 40}},
        {stRB, {99, 10}, true, {100, 50, 80, 40}},
        // Past the opposite side the size goes negative.
        {stHR, {-80, 0}, false, {100, 50, -20, 30}},
    };
    for (const Case& c : cases) EXPECT_EQ(StretchBounds(start, c.tag, c.d, ratio, c.heightLed), c.expected) << c.tag;

    bool flipH = false, flipV = false;
    EXPECT_EQ(PositiveBounds({100, 50, -20, 30}, flipH, flipV), (TBounds{80, 50, 20, 30}));
    EXPECT_TRUE(flipH);
    EXPECT_FALSE(flipV);
    EXPECT_EQ(PositiveBounds({100, 50, 20, -30}, flipH, flipV), (TBounds{100, 20, 20, 30}));
    EXPECT_FALSE(flipH);
    EXPECT_TRUE(flipV);
}

TEST(FloatingTransform, HandlesSitRoundTheImage)
{
    const QRect image(100, 50, 60, 30);
    const std::vector<QRect> stretch = HandleRects(THandle::Stretch, image, 40);
    ASSERT_EQ(stretch.size(), 8u);
    // Sides 3 pixels off and centred, corners 2 pixels off; the size never above 12.
    EXPECT_EQ(stretch[stHL], QRect(85, 59, 12, 12));
    EXPECT_EQ(stretch[stHR], QRect(163, 59, 12, 12));
    EXPECT_EQ(stretch[stVT], QRect(124, 35, 12, 12));
    EXPECT_EQ(stretch[stVB], QRect(124, 83, 12, 12));
    EXPECT_EQ(stretch[stLT], QRect(86, 36, 12, 12));
    EXPECT_EQ(stretch[stRB], QRect(162, 82, 12, 12));
    const std::vector<QRect> rotate = HandleRects(THandle::Rotate, image, 2);
    ASSERT_EQ(rotate.size(), 4u);
    EXPECT_EQ(rotate[0], QRect(92, 42, 6, 6)); // never below 6
    EXPECT_EQ(rotate[3], QRect(162, 82, 6, 6));
    const std::vector<QRect> flip = HandleRects(THandle::Flip, image, 7);
    ASSERT_EQ(flip.size(), 4u);
    EXPECT_EQ(flip[0], QRect(90, 61, 7, 7));
    EXPECT_EQ(flip[3], QRect(126, 83, 7, 7));
}

TEST(FloatingTransform, RightAnglesRotateExactly)
{
    const double pi = 3.14159265358979323846;
    const QImage src = Numbered();
    const QImage same = RotateBitmap(src, 0, clWhite);
    EXPECT_EQ(same, src);
    // A quarter turn clockwise: the bottom-left pixel comes to the top-left.
    const QImage quarter = RotateBitmap(src, pi / 2, clWhite);
    ASSERT_EQ(quarter.size(), QSize(2, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(At(quarter, x, y), At(src, y, 1 - x)) << x << "," << y;
    const QImage half = RotateBitmap(src, pi, clWhite);
    ASSERT_EQ(half.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(At(half, x, y), At(src, 2 - x, 1 - y));
    const QImage back = RotateBitmap(src, -pi / 2, clWhite);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(At(back, x, y), At(src, 2 - y, x));
    // Any other angle grows the picture and fills its corners.
    const QImage tilted = RotateBitmap(QImage(Numbered()).scaled(30, 20), pi / 4, clRed);
    EXPECT_EQ(tilted.size(), RotatedSize(QSize(30, 20), pi / 4));
    EXPECT_EQ(At(tilted, 0, 0), clRed);
}

TEST(FloatingTransform, ATurnedPictureDrawnInPartsIsTheWholeTurnAndItsTrim)
{
    // A picture with a pure white (see-through) border, shown at its own size, stretched, shrunk
    // and mirrored, and turned by several angles: any part of it as a rotation step draws it is that
    // part of the whole turn of the picture as shown, the trim's box is the box of what is not
    // see-through in that whole turn, and a commit's stretch of the trimmed turn reads the same
    // pixels as a stretch of it made whole.
    QImage src(23, 11, QImage::Format_RGB32);
    src.fill(ToPixel(clWhite));
    for (int y = 2; y < 9; ++y)
        for (int x = 3; x < 20; ++x) src.setPixel(x, y, ToPixel(TColor(x + 40 * y + 1)));
    src.setPixel(21, 0, ToPixel(clBlack)); // a lone pixel far out
    const double pi = 3.14159265358979323846;
    for (const QSize shownAs : {QSize(23, 11), QSize(97, 40), QSize(-60, 31), QSize(9, 5), QSize(224, -107)}) {
        const QSize size(std::abs(shownAs.width()), std::abs(shownAs.height()));
        // Shown over a negative side, the picture is mirrored first and then stretched.
        const QImage shown = StretchByRule(src.mirrored(shownAs.width() < 0, shownAs.height() < 0), size);
        const auto source = std::make_shared<const TShownPicture>(ShownPicture(src, src.size(), shownAs));
        for (double theta : {0.0, 0.3, pi / 4, pi / 2, 2.0, -1.1, pi, 5.5, 137 * pi / 180}) {
            const QImage whole = RotateBitmap(shown, theta, clWhite);
            const QRect box = TurnedBox(*source, theta, clWhite);
            EXPECT_EQ(box, OpaqueBounds(whole, clWhite)) << theta << " " << shownAs.width();
            const QImage trimmed = whole.copy(box);
            TTurnBuffers reuse;
            for (const auto& [cut, mirrorH, mirrorV] : {std::tuple{QRect(), false, false}, {box, false, false}, {box, true, false},
                                                         {box, true, true}, {QRect(), false, true}}) {
                const TTurnedView view{source, theta, cut, mirrorH, mirrorV};
                const QImage made = MakeTurned(view);
                ASSERT_TRUE(made == (cut.isEmpty() ? whole : trimmed).mirrored(mirrorH, mirrorV)) << theta;
                for (const QRect part : {made.rect(), QRect(3, 2, 9, 7), QRect(-4, 5, 12, 40)}) {
                    QImage drawn(part.size(), QImage::Format_RGB32);
                    drawn.fill(ToPixel(clBlack));
                    DrawTurnedPart(drawn, QPoint(0, 0), view, made.size(), part, false, reuse);
                    const QRect inside = part.intersected(made.rect());
                    if (inside.isEmpty()) continue;
                    EXPECT_TRUE(drawn.copy(inside.translated(-part.topLeft())) == made.copy(inside)) << theta;
                }
                for (const QSize to : {QSize(5, 3), made.size() * 2, QSize(made.width() + 3, made.height() / 2 + 1)})
                    for (bool halftone : {false, true}) {
                        const QRect part(QPoint(0, 0), to);
                        EXPECT_TRUE(StretchTurnedPart(view, to, part, halftone) == StretchPicture(made, to, halftone))
                            << theta << " " << halftone;
                        // A part of it, as a commit far larger than the canvas draws, read where it is.
                        const QRect some(1, 1, to.width() / 2 + 1, to.height() / 2 + 1);
                        EXPECT_TRUE(StretchTurnedPart(view, to, some, halftone) ==
                                    StretchPicturePart(made, made.size(), to, some, halftone))
                            << theta;
                    }
            }
        }
    }
}

TEST(FloatingTransform, TheTrimOfAnyTurnIsTheBoxOfWhatItShows)
{
    // Sparse random pictures (a few dots and strokes on see-through white), shown smaller, at their
    // size and larger, mirrored or not, turned by random angles: the trim's box, found without the
    // turn, is that of the whole turn made, also where a lone pixel falls between the turned pixels.
    std::mt19937 rng(5);
    const auto U = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    for (int i = 0; i < 300; ++i) {
        QImage src(U(1, 40), U(1, 40), QImage::Format_RGB32);
        src.fill(ToPixel(clWhite));
        for (int k = U(0, 6); k > 0; --k) src.setPixel(U(0, src.width() - 1), U(0, src.height() - 1), ToPixel(clBlack));
        if (U(0, 2) == 0) src.setPixel(src.width() - 1, U(0, src.height() - 1), ToPixel(0x00FEFFFF)); // opaque white
        const QSize shown(U(1, 120) * (U(0, 3) ? 1 : -1), U(1, 120) * (U(0, 3) ? 1 : -1));
        const double theta = std::uniform_real_distribution<double>(-7, 7)(rng);
        const QImage asShown = StretchByRule(src.mirrored(shown.width() < 0, shown.height() < 0),
                                             QSize(std::abs(shown.width()), std::abs(shown.height())));
        const TShownPicture source = ShownPicture(src, src.size(), shown);
        EXPECT_EQ(TurnedBox(source, theta, clWhite), OpaqueBounds(RotateBitmap(asShown, theta, clWhite), clWhite)) << i;
    }
}

TEST(FloatingTransform, AHugeTurnedPictureIsMadeInNoMorePixelsThanItsSourceWithinAFewMegapixels)
{
    // A 40 x 30 picture shown at 975 % stands for 390 x 293 screen pixels; shown 100 times larger
    // still, its turn would hold some 16 gigapixels and is made, in its shape, in a few megapixels.
    QImage src(40, 30, QImage::Format_RGB32);
    src.fill(ToPixel(clRed));
    for (const auto& [shown, whole] : {std::pair{QSize(390, 293), true}, {QSize(39000, 29300), false}}) {
        const TTurnedView view{std::make_shared<const TShownPicture>(ShownPicture(src, src.size(), shown)), 0.5, QRect(), false, false};
        const QSize turned = TurnedSize(view);
        const QImage made = MakeTurned(view);
        EXPECT_EQ(made.size() == turned, whole);
        EXPECT_LE(qint64(made.width()) * made.height(), qint64(1) << 22);
        EXPECT_NEAR(double(made.width()) / made.height(), double(turned.width()) / turned.height(), 0.01);
    }
}

TEST(FloatingTransform, AFrameDrawnInPartsIsTheWholeFrame)
{
    for (int tag : {0, 1, 2})
        for (const QSize size : {QSize(1, 1), QSize(20, 13), QSize(50, 37)}) {
            const QImage whole = FrameBitmap(tag, size);
            QImage tiled(whole.size(), QImage::Format_RGB32);
            for (int y = 0; y < whole.height(); y += 7)
                for (int x = 0; x < whole.width(); x += 5) {
                    QImage part(5, 7, QImage::Format_RGB32);
                    part.fill(ToPixel(clWhite));
                    DrawFramePart(part, QPoint(x, y), tag, size);
                    for (int j = 0; j < 7 && y + j < whole.height(); ++j)
                        for (int i = 0; i < 5 && x + i < whole.width(); ++i) tiled.setPixel(x + i, y + j, part.pixel(i, j));
                }
            EXPECT_TRUE(tiled == whole) << tag << " " << size.width() << "x" << size.height();
        }
}

TEST(FloatingTransform, TrimKeepsTheSmallestBoxOfPicture)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(ToPixel(clWhite));
    EXPECT_TRUE(OpaqueBounds(img, clWhite).isEmpty());
    img.setPixel(3, 7, ToPixel(clBlack));
    img.setPixel(15, 2, ToPixel(0xFFFEFF)); // opaque white is picture
    EXPECT_EQ(OpaqueBounds(img, clWhite), QRect(QPoint(3, 2), QPoint(15, 7)));
}

TEST(FloatingTransform, AnArrowStepIsOneCanvasPixel)
{
    const std::pair<int, int> steps[] = {{100, 1}, {600, 6}, {150, 2}, {25, 1}, {975, 10}, {50, 1}};
    for (auto [zoom, step] : steps) EXPECT_EQ(ArrowStep(TViewScale{zoom}), step) << zoom;
}

TEST(FloatingTransform, ClipboardPicturesComeOverPureWhite)
{
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 0, 0, 0));
    img.setPixel(1, 0, qRgba(200, 100, 50, 255));
    const QImage out = ComposeOverWhite(img);
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    EXPECT_EQ(At(out, 0, 0), clWhite);
    EXPECT_EQ(At(out, 1, 0), RGBColor(200, 100, 50));
}

TEST(FloatingTransform, TextLinesStackWithTheirSpacing)
{
    TFont font;
    font.SetSize(12);
    TBitmap probe(1, 1);
    probe.Canvas().Font = font;
    const int lineHeight = probe.Canvas().TextHeight(QStringLiteral("あ"));
    const QStringList two = {QStringLiteral("あいう"), QStringLiteral("ab")};
    EXPECT_EQ(TextPicture(two, font, 0).height(), 2 * lineHeight);
    EXPECT_EQ(TextPicture(two, font, 5).height(), 2 * lineHeight + 5);
    EXPECT_EQ(TextPicture(two, font, 0).width(), probe.Canvas().TextWidth(two[0]));
    // Blank lines count; nothing at all is still one pixel.
    EXPECT_EQ(TextPicture({QString(), QString()}, font, 0).height(), 2 * lineHeight);
    EXPECT_EQ(TextPicture({}, font, 4).size(), QSize(1, 1));
    // The text is drawn in the font's colour on pure white.
    font.Color = clRed;
    const QImage red = TextPicture({QStringLiteral("■")}, font, 0);
    bool anyRed = false;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) anyRed |= At(red, x, y) == clRed;
    EXPECT_TRUE(anyRed);
}
