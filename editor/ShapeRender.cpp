// Drawing the shape records: one record onto the canvas or the zoomed view, the whole canvas from
// the base picture and the list, the view with its grid, range and guide text, and the measuring of
// a record's extreme points and pen margins.
#include "ShapeEngine.h"

#include "EditorGdi.h"
#include "MathUtil.h"
#include "PictureFile.h"
#include "PixelStretch.h"
#include "SampleUnderlay.h"
#include <algorithm>
#include <cmath>

namespace {

// Shifts every point by d in place; RenderShape and RenderRangeOutline use it to carry a point
// list along with a shifted record.
void MovePoints(std::vector<QPoint>& pts, QPoint d)
{
    for (QPoint& p : pts) p += d;
}

// The path a record's outline follows (kinds 11, 12 and 14), in the record's own coordinates.
TFlatPath OutlinePath(const TShapeRecord& r)
{
    const QPoint a = r.A[0], b = r.B[0];
    switch (r.Kind) {
    case skRectangle: return RectanglePath(a.x(), a.y(), b.x(), b.y());
    case skEllipse: return EllipsePath(a.x(), a.y(), b.x(), b.y());
    case skLine: {
        // Curve is held to -50..50 before the control points are computed; when CurvedLinePoints
        // yields only two points, the line is straight and becomes a plain two-point polyline
        // instead of a Bezier.
        const TCurve c = CurvedLinePoints(a, b, std::clamp(r.Curve, -50, 50));
        if (c.Count == 2) {
            TFlatPath p;
            p.AddPolyline({a, b}, false);
            return p;
        }
        return BezierPath(c.Pts[0], c.Pts[1], c.Pts[2], c.Pts[3]);
    }
    default: return {};
    }
}

} // namespace

// Starts all four extremes at a0, then for each axis keeps the first point found further out, so
// on ties the earlier point stays. The margins are reset here and filled in only by
// MeasureMargins, which must run after this.
void TShapeEngine::MeasurePath(const std::vector<QPoint>& pts, QPoint a0)
{
    MLeft = MTop = MRight = MBottom = a0;
    MarginL = MarginT = MarginR = MarginB = 0;
    for (QPoint p : pts) {
        if (p.x() < MLeft.x()) MLeft = p;
        else if (p.x() > MRight.x()) MRight = p;
        if (p.y() < MTop.y()) MTop = p;
        else if (p.y() > MBottom.y()) MBottom = p;
    }
}

void TShapeEngine::MeasureMargins(const QImage& img)
{
    // Each margin is the distance from an extreme point to the first eraser-coloured pixel in its
    // outward direction, so the stroke's thickness beyond the path is counted. Left and top
    // margins are zero or negative; right and bottom margins are zero or positive. Example: MRight
    // at (100, 50) with the first eraser pixel at (104, 50) gives MarginR 4.
    MarginL = std::min(0, MeasurePenReach(img, MLeft, 180).x() - MLeft.x());
    MarginT = std::min(0, MeasurePenReach(img, MTop, 90).y() - MTop.y());
    MarginR = std::max(0, MeasurePenReach(img, MRight, 0).x() - MRight.x());
    MarginB = std::max(0, MeasurePenReach(img, MBottom, -90).y() - MBottom.y());
}

// Walks outward from p in 0.1-pixel steps for up to 300 pixels. Angle 0 points right, 90 up
// (screen y falls), 180 left and -90 down. Returns the first in-image pixel of the eraser colour,
// or p itself when none is found, which makes that margin 0.
QPoint TShapeEngine::MeasurePenReach(const QImage& img, QPoint p, double angle) const
{
    const QRgb eraser = ToPixel(EraserColor);
    // The steps of PolarPoint(i x 0.1, angle), with the angle's sine and cosine taken once.
    const double rad = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    QPoint last(INT32_MIN, INT32_MIN);
    for (int i = 1; i <= 3000; ++i) {
        const double r = i * 0.1;
        const QPoint q = p + QPoint(Round(r * c), Round(-r * s));
        // Successive steps often round to the same pixel, so each pixel is tested only once.
        if (q == last) continue;
        last = q;
        // Steps that fall off the image are skipped rather than ending the walk.
        if (q.x() < 0 || q.y() < 0 || q.x() >= img.width() || q.y() >= img.height()) continue;
        // The pixel's alpha byte is forced to opaque, so only the colour channels decide the
        // match.
        if ((reinterpret_cast<const QRgb*>(img.constScanLine(q.y()))[q.x()] | 0xFF000000u) == eraser) return q;
    }
    return p;
}

// Draws a copy of the record shifted by (dx, dy) and leaves rec itself unchanged; MakeMoveGhost
// passes the negated ghost corner so the shape lands inside a small image. With measure set, the
// outline, pen and picture cases also record the extremes and margins that StoreShapeExtent later
// copies.
void TShapeEngine::RenderShape(const TShapeRecord& rec, QImage& target, bool onView, bool measure,
                               bool skipUnderStroke, TPenMode mode, int dx, int dy)
{
    TShapeRecord r = rec;
    const QPoint d(dx, dy);
    r.A[0] += d;
    r.B[0] += d;
    // Only the first A and B slots and the point list are shifted, which covers every field this
    // drawing reads.
    if (d != QPoint()) MovePoints(r.Points, d);

    int width = r.Width;
    // Outline kinds take widths only in 0..50; other kinds pass their width on unclamped.
    if (IsOutlineKind(r.Kind)) width = std::clamp(width, 0, 50);
    const int w = PenWidthOf(onView, r.Kind, width);
    const int style = std::clamp(r.PenStyle, 0, 4);
    TGeoPen main{w, r.Color, style};
    // The second pen keeps the dash style only for rectangles and ellipses; for other kinds it is
    // solid, for the first dot of a pen stroke and for range segments.
    TGeoPen second{w, r.Color, r.Kind == skRectangle || r.Kind == skEllipse ? style : int(gpsSolid)};
    const TGeoPen marker{1, MarkerColor, gpsSolid};
    // A range record ignores its own colour and style and draws with dashed and solid red
    // hairlines.
    if (r.Kind == skRangeDrawing) {
        main = TGeoPen{1, clRed, gpsDash};
        second = TGeoPen{1, clRed, gpsSolid};
    }
    // A non-solid outline first gets a one-pixel solid stroke in the marker colour beneath it, so
    // the dash gaps show the marker colour rather than what lay under the shape; skipUnderStroke
    // turns this off.
    const bool underStroke = style > 0 && !skipUnderStroke && IsOutlineKind(r.Kind);

    switch (r.Kind) {
    case skRectangle:
    case skEllipse:
    case skLine: {
        // A shape whose corners coincide draws nothing and leaves the previous measurements in
        // place.
        if (r.A[0] == r.B[0]) return;
        const TFlatPath path = OutlinePath(r);
        if (underStroke) StrokePath(target, path, marker, mode);
        StrokePath(target, path, main, mode);
        if (measure) {
            MeasurePath(path.IntegerPoints(), r.A[0]);
            MeasureMargins(target);
        }
        break;
    }
    case skPen: {
        // While the pen tool is dragging, the view shows the live InProgress points instead of the
        // record and measures nothing.
        if (onView && ToolKind == skPen && Dragging) {
            if (InProgress.empty()) return;
            StrokeDot(target, InProgress.front(), second, mode);
            TFlatPath path;
            path.AddPolyline(InProgress, false);
            if (InProgress.size() > 1) StrokePath(target, path, main, mode);
            return;
        }
        if (r.Points.empty()) return;
        TFlatPath path;
        path.AddPolyline(r.Points, false);
        if (underStroke) StrokePath(target, path, marker, mode);
        // A click without movement leaves the dot its preview showed.
        if (r.Points.size() == 1) StrokeDot(target, r.Points.front(), second, mode);
        else StrokePath(target, path, main, mode);
        if (measure) {
            MeasurePath(r.Points, r.A[0]);
            MeasureMargins(target);
        }
        break;
    }
    case skFill: {
        const QPoint s = r.A[0];
        if (s.x() < 0 || s.y() < 0 || s.x() >= target.width() || s.y() >= target.height()) return;
        TCanvas c(&target);
        const TColor seed = c.Pixel(s.x(), s.y());
        // Filling an area with the colour it already has would change nothing, so it returns
        // early.
        if (seed == r.FillColor) return;
        c.Brush.Color = r.FillColor;
        c.Brush.Style = TBrushStyle::bsSolid;
        // fsSurface spreads over the pixels of the seed colour that connect to the seed.
        c.FloodFill(s.x(), s.y(), seed, TFillStyle::fsSurface);
        break;
    }
    case skRangeDrawing: RenderRangeOutline(r, target, onView, second, d); break;
    case skPicture: RenderPicture(r, target, measure); break;
    default: break;
    }
}

// Draws with pmNotXor, so drawing the same lines a second time restores the pixels beneath. A free
// outline being dragged on the view draws only its newest segment, and only when the point count
// is even. Otherwise the whole InProgress outline, shifted by d, is drawn. A rectangular range
// becomes a dotted red rectangle from the record's corners.
void TShapeEngine::RenderRangeOutline(const TShapeRecord& r, QImage& target, bool onView, const TGeoPen& second, QPoint d)
{
    if (r.FreeOutline) {
        if (onView && ToolKind == skRangeDrawing && Dragging) {
            const size_t n = InProgress.size();
            if (n % 2 != 0) return;
            TFlatPath seg;
            if (n > 1) seg.AddPolyline({InProgress[n - 2], InProgress[n - 1]}, false);
            else if (n == 1) seg.AddPolyline({InProgress[0]}, false);
            StrokePath(target, seg, second, TPenMode::pmNotXor);
            return;
        }
        // The outline comes from the live InProgress list, not from r.Points.
        std::vector<QPoint> pts = InProgress;
        MovePoints(pts, d);
        TFlatPath path;
        path.AddPolyline(pts, false);
        StrokePath(target, path, second, TPenMode::pmNotXor);
    } else {
        StrokePath(target, RectanglePath(r.A[0].x(), r.A[0].y(), r.B[0].x(), r.B[0].y()), TGeoPen{1, clRed, gpsDot},
                   TPenMode::pmNotXor);
    }
}

// The record's top-left is B[0], and StretchMargins gives the growth per side. Example: a 100 x 80
// picture with margins (10, 5) at B[0] (200, 150) yields the rectangle from (190, 145), 120 x 90.
// A Curve of 0, or an oversized or non-positive result, falls back to the plain picture size at
// B[0].
QRect TShapeEngine::PictureDest(const TShapeRecord& r)
{
    const QSize size = r.Picture ? r.Picture->Image().size() : QSize();
    const QPoint m = StretchMargins(size.width(), size.height(), r.Curve, r.StretchType);
    const QRect dest(QPoint(r.B[0].x() - m.x(), r.B[0].y() - m.y()), QSize(size.width() + 2 * m.x(), size.height() + 2 * m.y()));
    // A stretch beyond any canvas (only from a damaged record) is drawn unscaled.
    const bool sane = qint64(dest.width()) * dest.height() <= kMaxPicturePixels;
    if (r.Curve == 0 || !sane || dest.width() <= 0 || dest.height() <= 0) return QRect(r.B[0], size);
    return dest;
}

void TShapeEngine::RenderPicture(const TShapeRecord& r, QImage& target, bool measure)
{
    if (!r.Picture || r.Picture->Empty()) return;
    QImage pic = r.Picture->Image();
    // RGB32 lets each scanline be read as an array of QRgb.
    if (pic.format() != QImage::Format_RGB32) pic = pic.convertToFormat(QImage::Format_RGB32);
    const int pw = pic.width(), ph = pic.height();
    const QRect dest = PictureDest(r);
    // Only what shows is looked up and masked: a stretched picture may reach far past the canvas.
    const QRect vis = dest.intersected(target.rect());
    // For each visible destination row and column, StretchIndices gives the source index, starting
    // at the offset of the visible part within dest. An empty intersection leaves both loops with
    // nothing to do.
    const std::vector<int> rows = StretchIndices(ph, dest.height(), vis.top() - dest.top(), vis.height());
    const std::vector<int> cols = StretchIndices(pw, dest.width(), vis.left() - dest.left(), vis.width());
    std::vector<unsigned char> clip;
    // A free outline needs at least three points to enclose anything; its mask covers only the
    // visible rectangle, in canvas coordinates.
    const bool clipped = r.FreeOutline && r.Points.size() >= 3;
    if (clipped) clip = PolygonMask(r.Points, vis.topLeft(), vis.width(), vis.height());
    const bool transparent = r.Picture->Transparent;
    const QRgb key = ToPixel(r.Picture->TransparentColor);
    for (int i = 0; i < vis.height(); ++i) {
        const QRgb* s = reinterpret_cast<const QRgb*>(pic.constScanLine(rows[size_t(i)]));
        QRgb* t = reinterpret_cast<QRgb*>(target.scanLine(vis.top() + i)) + vis.left();
        const unsigned char* inside = clipped ? clip.data() + size_t(i) * size_t(vis.width()) : nullptr;
        for (int j = 0; j < vis.width(); ++j) {
            if (inside && !inside[j]) continue;
            const QRgb v = s[cols[size_t(j)]] | 0xFF000000u;
            // In a transparent picture, pixels that match the key colour leave the target
            // unchanged.
            if (transparent && v == key) continue;
            t[j] = v;
        }
    }
    if (measure) {
        // A free-outline picture measures its outline points like a pen stroke. A framed picture
        // reports its destination corners, with right and bottom one past its last pixel, and no
        // margins.
        if (r.FreeOutline) {
            MeasurePath(r.Points, r.Points.empty() ? r.A[0] : r.Points.front());
            MeasureMargins(target);
        } else {
            MLeft = MTop = dest.topLeft();
            MRight = MBottom = QPoint(dest.left() + dest.width(), dest.top() + dest.height());
            MarginL = MarginT = MarginR = MarginB = 0;
        }
    }
}

// Rebuilds the canvas from scratch: it is cleared, the base picture goes at the origin, then every
// record is drawn in list order so later ones cover earlier ones. Unselected records draw with
// pmCopy. Selected ones use penMode when mode is 2; otherwise they are skipped whenever CtrlCopy
// is set or the tool is skMove.
void TShapeEngine::RenderCanvas(int mode, TPenMode penMode)
{
    ClearCanvas();
    if (BasePicture && !BasePicture->Empty()) Canvas.Canvas().Draw(0, 0, BasePicture->Image(), false);
    QImage& img = Canvas.Image();
    for (const TShapeRecord& r : Shapes) {
        if (!r.Selected) RenderShape(r, img, false, false, false, TPenMode::pmCopy);
        else if (mode == 2) RenderShape(r, img, false, false, false, penMode);
        else if (!CtrlCopy && ToolKind != skMove) RenderShape(r, img, false, false, false, penMode);
    }
}

// Paints the zoomed view in layers: the eraser-colour background, the optional faded sample, the
// canvas scaled nearest-neighbour over the whole view, the grid, the range outline, then the
// one-shot guide text.
void TShapeEngine::PaintView(QImage& view)
{
    view.fill(ToPixel(EraserColor));
    // The sample underlay first; the canvas's pure white lets it show.
    const bool underlay = SampleShown && !SampleFaded.isNull();
    if (underlay) {
        const QPoint at = SampleRecord.B[0];
        DrawUnderlay(view, SampleFaded, QRect(ToView(at.x()), ToView(at.y()), ToView(SampleFaded.width()),
                                              ToView(SampleFaded.height())));
    }
    // Without an underlay the key is 0, which an alpha-forced pixel never equals, so every canvas
    // pixel is copied; with an underlay, eraser-coloured canvas pixels are skipped.
    const QRgb see = underlay ? ToPixel(EraserColor) : 0;
    // The canvas stretched over the whole view.
    const QImage& src = Canvas.Image();
    const int vw = view.width(), vh = view.height(), cw = src.width(), ch = src.height();
    if (vw > 0 && vh > 0 && cw > 0 && ch > 0) {
        const std::vector<int> xmap = StretchIndices(cw, vw, 0, vw);
        int lastSy = -1;
        for (int y = 0; y < vh; ++y) {
            const int sy = StretchIndex(ch, vh, y);
            QRgb* d = reinterpret_cast<QRgb*>(view.scanLine(y));
            // View rows that map to the same canvas row as the row above are copied from it. This
            // is not done with an underlay, since copying would overwrite the underlay already
            // drawn in this row.
            if (sy == lastSy && !underlay) {
                std::copy_n(reinterpret_cast<const QRgb*>(view.constScanLine(y - 1)), vw, d);
                continue;
            }
            lastSy = sy;
            const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
            for (int x = 0; x < vw; ++x) {
                const QRgb p = s[xmap[size_t(x)]] | 0xFF000000u;
                if (p != see) d[x] = p;
            }
        }
    }
    // A pitch of 0 draws no lines in its direction.
    if (GridShown) {
        const TGeoPen grid{1, GridColor, gpsDot};
        TFlatPath lines;
        // Lines sit one view pixel before each multiple of the pitch, for k from 0 through canvas
        // size divided by pitch. Example: canvas height 100 with pitch 25 gives five lines, at
        // canvas rows 0, 25, 50, 75 and 100.
        for (int k = 0; GridPitchY > 0 && k <= ch / GridPitchY; ++k) {
            const int y = ToView(k * GridPitchY) - 1;
            lines.AddPolyline({QPoint(0, y), QPoint(vw - 1, y)}, false);
        }
        for (int k = 0; GridPitchX > 0 && k <= cw / GridPitchX; ++k) {
            const int x = ToView(k * GridPitchX) - 1;
            lines.AddPolyline({QPoint(x, 0), QPoint(x, vh - 1)}, false);
        }
        // Each grid line is stroked as a path of its own, in pmMask mode.
        for (const auto& f : lines.Figures) {
            TFlatPath one;
            one.Figures.push_back(f);
            StrokePath(view, one, grid, TPenMode::pmMask);
        }
    }
    if (HasRange() && (ToolKind == skRangeDrawing || ToolKind == skRangeMade)) {
        // Without live points, the range is a dotted rectangle from the view-space range edges.
        // With live points, segments join InProgress[1] to [2], [3] to [4] and so on, leaving out
        // point 0 and any unpaired last point.
        if (InProgress.empty()) {
            StrokePath(view, RectanglePath(RangeL, RangeT, RangeR, RangeB), TGeoPen{1, clRed, gpsDot}, TPenMode::pmNotXor);
        } else {
            TFlatPath segs;
            for (size_t i = 2; i < InProgress.size(); i += 2) segs.AddPolyline({InProgress[i - 1], InProgress[i]}, false);
            StrokePath(view, segs, TGeoPen{1, clRed, gpsSolid}, TPenMode::pmNotXor);
        }
    }
    DrawGuideText(view);
}

// Draws two two-line notes in blue, 12 points, with no background: one at the left and one at x
// 440. GuideArmed is cleared afterwards, and PaintView refills the view each time, so the text
// appears on one paint only unless it is armed again.
void TShapeEngine::DrawGuideText(QImage& view)
{
    if (!GuideArmed) return;
    TCanvas c(&view);
    c.Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    c.Font.SetSize(12);
    c.Font.Color = clBlue;
    c.Brush.Style = TBrushStyle::bsClear;
    c.TextOut(20, 20, QStringLiteral("※キャンバスの左側半分には，少し右を向いた感じで，"));
    c.TextOut(20, 45, QStringLiteral("　止まっているような画像を描いて下さい。"));
    c.TextOut(440, 20, QStringLiteral("※キャンバスの右側半分には，少し右を向いた感じで，"));
    c.TextOut(440, 45, QStringLiteral("　動いているような画像を描いて下さい。"));
    GuideArmed = false;
}

// Gives the point a click must land near to pick the record. Lines and pen strokes use their start
// point. Pictures use the centre of the unstretched picture at B[0], or B[0] itself without a
// bitmap. Other kinds use the rounded midpoint of the two corners.
QPoint TShapeEngine::ShapeHandlePoint(const TShapeRecord& r) const
{
    switch (r.Kind) {
    case skLine:
    case skPen: return r.A[0];
    case skPicture: {
        const int w = r.Picture ? r.Picture->Width() : 0, h = r.Picture ? r.Picture->Height() : 0;
        return QPoint(r.B[0].x() + w / 2, r.B[0].y() + h / 2);
    }
    default:
        return QPoint(RoundOutward((r.A[0].x() + r.B[0].x()) / 2.0), RoundOutward((r.A[0].y() + r.B[0].y()) / 2.0));
    }
}

// Copies what the last measuring RenderShape left in the engine, so it belongs right after such a
// call on this record; SelectShapesAt and MakeMoveGhost read these values.
void TShapeEngine::StoreShapeExtent(TShapeRecord& r) const
{
    r.Leftmost = MLeft;
    r.Topmost = MTop;
    r.Rightmost = MRight;
    r.Bottommost = MBottom;
    r.MarginL = MarginL;
    r.MarginT = MarginT;
    r.MarginR = MarginR;
    r.MarginB = MarginB;
}

