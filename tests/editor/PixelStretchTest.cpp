// The editor's one stretch rule where pictures are stretched: a picture record draws only the part
// of its stretch that shows, exactly as its whole stretch shows it, and the ghost of a moved picture
// shows exactly what its release draws.
#include "CanvasView.h"
#include "PictureFile.h"
#include "PixelStretch.h"
#include "ShapeEngine.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>

TEST(PixelStretchTest, AStretchedPictureShowsExactlyWhatItsWholeStretchShows)
{
    TShapeEngine e;
    e.FindNearWhites();
    e.Scale.Zoom = 100;
    // Beyond the random pictures: stretches far past the canvas both ways, one over 512 times, a
    // picture over 32767 rows tall, an exact shrink by an even ratio, and a stretch too large to
    // make, drawn unscaled. `at`: where its corner lands.
    struct Case {
        int w, h, curve, type;
        std::optional<QPoint> at;
    };
    std::vector<Case> cases = {{1000, 1, 32000, 0, QPoint(-20000, 20)}, {1, 1000, 32000, 0, QPoint(60, -20000)},
                               {2, 2, 1750, 0, QPoint(-876, -876)},    {179, 32797, 653, 0, QPoint(-57, -35991)},
                               {392, 34, -193, 1, QPoint(70, 30)},      {200, 200, 10000, 0, QPoint(-50, -50)}};
    std::mt19937 rng(11);
    const auto U = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    for (int i = 0; i < 400; ++i) cases.push_back({U(0, 4) ? U(1, 80) : 1, U(0, 4) ? U(1, 80) : 1, U(-60, 400), U(0, 2), {}});
    QImage target(140, 70, QImage::Format_RGB32);
    for (const Case& c : cases) {
        QImage pic(c.w, c.h, QImage::Format_RGB32);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) reinterpret_cast<QRgb*>(pic.scanLine(y))[x] = rng() | 0xFF000000u;
        const QPoint m = StretchMargins(c.w, c.h, c.curve, c.type);
        QSize size(c.w + 2 * m.x(), c.h + 2 * m.y());
        const bool stretched = c.curve != 0 && !size.isEmpty() && qint64(size.width()) * size.height() <= kMaxPicturePixels;
        if (!stretched) size = pic.size();
        const QPoint at = c.at ? *c.at : QPoint(U(1 - size.width(), 139), U(1 - size.height(), 69));
        const QImage whole = stretched ? StretchByRule(pic, size) : pic;
        QImage expected(target.size(), QImage::Format_RGB32);
        expected.fill(ToPixel(clBlue));
        const QRect shown = QRect(at, size).intersected(expected.rect());
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x) expected.setPixel(x, y, whole.pixel(x - at.x(), y - at.y()));

        TShapeRecord r;
        r.Kind = skPicture;
        r.Picture = std::make_shared<TBitmap>();
        r.Picture->Assign(pic);
        r.Curve = c.curve;
        r.StretchType = c.type;
        r.B[0] = stretched ? at + m : at;
        target.fill(ToPixel(clBlue));
        e.RenderShape(r, target, false, false, false, TPenMode::pmCopy);
        ASSERT_TRUE(target == expected) << c.w << "x" << c.h << " curve " << c.curve << " type " << c.type << " to "
                                        << size.width() << "x" << size.height() << " at " << at.x() << "," << at.y();
    }
}

TEST(PixelStretchTest, AMovedPicturesGhostShowsWhatItsReleaseDraws)
{
    TShapeEngine e;
    e.FindNearWhites();
    // Picture records stretched by their amounts (growing, shrinking, one axis each way, far past
    // the canvas both ways, no stretch) are moved by the mouse. The ghost that follows the pointer
    // shows, pixel for pixel, what the record draws where it is let go: in the canvas at 100 %, in
    // the zoomed view at 300 %.
    struct Case {
        int w, h, curve, type;
    } cases[] = {{7, 5, 3, 0},  {7, 5, -2, 0}, {13, 4, 40, 1},   {5, 9, 2, 2},  {40, 30, -7, 0},
                 {3, 8, 0, 0},  {9, 6, 5, 1},  {1, 1000, 32000, 0}, {1000, 1, 32000, 0}};
    std::mt19937 rng(5);
    QImage view(420, 210, QImage::Format_RGB32);
    for (int zoom : {100, 300}) {
        for (const Case& c : cases) {
            QImage pic(c.w, c.h, QImage::Format_RGB32);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) reinterpret_cast<QRgb*>(pic.scanLine(y))[x] = (rng() & 0x7F7F7F) | 0xFF000000u;
            e.FreeShapeList();
            e.Scale.Zoom = 100;
            e.GridShown = e.GuideArmed = false;
            // Its handle, the picture's centre, on the canvas at (50, 30).
            e.AddPictureRecord(QPoint(50 - c.w / 2, 30 - c.h / 2), pic, QString(), clBlack);
            TShapeRecord& r = e.Shapes.back();
            r.Curve = c.curve;
            r.StretchType = c.type;
            r.Handle = e.ShapeHandlePoint(r);
            e.RenderCanvas(0, TPenMode::pmCopy);
            e.Scale.Zoom = zoom;
            e.View = &view;
            e.ToolKind = skMove;
            e.SavedToolKind = skPen;
            const QPoint grab = e.Scale.ToViewPoint(r.Handle), by = QPoint(7, -4) * zoom / 100;
            e.MouseDown(TMouseButton::mbLeft, grab);
            ASSERT_EQ(e.Ghosts.size(), 1u);
            e.MouseMove(grab + by);
            const TMoveGhost g = e.Ghosts[0];
            TGhostImage ghost(nullptr, g.Image, g.CanvasSize);
            ghost.resize(e.ToView(g.CanvasSize.width()), e.ToView(g.CanvasSize.height()));
            const QPoint ghostAt = e.Scale.ToViewPoint(g.Anchor) + e.GhostOffset;
            e.MouseUp(TMouseButton::mbLeft, grab + by);
            e.View = nullptr;
            const QImage* drawn = &e.Canvas.Image();
            if (zoom != 100) {
                e.PaintView(view);
                drawn = &view;
            }
            const QRect seen = QRect(ghostAt, ghost.size()).intersected(drawn->rect());
            ASSERT_FALSE(seen.isEmpty());
            const QImage shown = ghost.Shown(seen.translated(-ghostAt));
            int differ = 0;
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x)
                    differ += (shown.pixel(x, y) | 0xFF000000u) != (drawn->pixel(seen.topLeft() + QPoint(x, y)) | 0xFF000000u);
            EXPECT_EQ(differ, 0) << c.w << "x" << c.h << " by " << c.curve << " type " << c.type << " at " << zoom << " %";
        }
    }
}
