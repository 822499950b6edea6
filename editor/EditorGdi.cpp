/*
 * Rasterises stroked outlines into a QImage and stretches pictures. Shapes are first flattened
 * into figures of floating-point points (rectangles directly, ellipses and Béziers through
 * QPainterPath). StrokePath then draws each figure either as one-pixel Bresenham lines with a
 * pixel dash pattern or, for wider pens, as a union of round-capped capsules whose dash pattern is
 * measured in pen widths. All pixels go through one Sink per path, which clips them to the image
 * and, depending on the pen mode, writes them at once or combines each covered pixel once when it
 * finishes. PolygonMask fills an odd-even mask row by row; StretchRowsPart maps each output pixel
 * to a block of source pixels and either ANDs the block or averages it.
 */
#include "EditorGdi.h"

#include "MathUtil.h"
#include "PixelStretch.h"
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QRgb Combine(QRgb dst, QRgb src, TPenMode mode)
{
    return CombinePen(dst, src, mode);
}

// Receives covered spans. In copy mode pixels are written at once (covering twice changes nothing),
// and a span inside the one last written on its row is skipped: the pieces of a wide pen overlap
// almost entirely. In the other modes pixels are marked first and combined once each at the end.
class Sink {
public:
    // Pixels are written through bits() as QRgb, one 32-bit word per pixel.
    Sink(QImage& img, TColor color, TPenMode mode)
        : m_w(img.width()), m_h(img.height()), m_px(ToPixel(color)), m_mode(mode), m_bits(img.bits()),
          m_bpl(img.bytesPerLine())
    {
        // In copy mode each row starts with the empty span (1,0); since lo > hi there, the
        // containment test can never skip the first write.
        if (m_mode != TPenMode::pmCopy) m_mask.assign(size_t(m_w) * size_t(m_h), 0);
        else m_written.assign(size_t(std::max(0, m_h)), {1, 0});
    }
    // Running Finish from the destructor combines the marked pixels when the sink leaves scope at
    // the end of StrokePath.
    ~Sink() { Finish(); }
    int Width() const { return m_w; }
    int Height() const { return m_h; }
    void Span(int y, int x0, int x1)
    {
        // Spans partly or wholly outside the image are clipped here, so callers need not clip.
        if (y < 0 || y >= m_h) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, m_w - 1);
        if (x0 > x1) return;
        if (m_mode == TPenMode::pmCopy) {
            auto& [lo, hi] = m_written[size_t(y)];
            // After writing 10..20 on a row, a span 12..18 is skipped.
            if (x0 >= lo && x1 <= hi) return;
            QRgb* line = Line(y);
            std::fill(line + x0, line + x1 + 1, m_px);
            // Only one span is remembered per row: after 10..20, a span 21..25 touches it and
            // widens it to 10..25, while 30..35 replaces it outright.
            if (x1 + 1 >= lo && x0 <= hi + 1) {
                lo = std::min(lo, x0);
                hi = std::max(hi, x1);
            } else {
                lo = x0;
                hi = x1;
            }
        } else {
            std::fill(m_mask.begin() + qsizetype(y) * m_w + x0, m_mask.begin() + qsizetype(y) * m_w + x1 + 1, 1);
            m_minY = std::min(m_minY, y);
            m_maxY = std::max(m_maxY, y);
        }
    }
    void Plot(int x, int y) { Span(y, x, x); }
    void Finish()
    {
        // Each marked pixel is combined exactly once, however many pieces covered it. The row
        // range is reset afterwards, so a second Finish does nothing.
        if (m_mode == TPenMode::pmCopy || m_minY > m_maxY) return;
        for (int y = m_minY; y <= m_maxY; ++y) {
            QRgb* line = Line(y);
            const unsigned char* m = m_mask.data() + size_t(y) * size_t(m_w);
            for (int x = 0; x < m_w; ++x)
                if (m[x]) line[x] = Combine(line[x], m_px, m_mode);
        }
        m_minY = std::numeric_limits<int>::max();
        m_maxY = std::numeric_limits<int>::min();
    }

private:
    QRgb* Line(int y) { return reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_bpl); }
    int m_w, m_h;
    QRgb m_px;
    TPenMode m_mode;
    uchar* m_bits;
    qsizetype m_bpl;
    std::vector<unsigned char> m_mask;
    std::vector<std::pair<int, int>> m_written; // per row: the span last written (copy mode)
    int m_minY = std::numeric_limits<int>::max();
    int m_maxY = std::numeric_limits<int>::min();
};

constexpr double kEps = 1e-9;

// The pixels whose centres lie within r of the segment p-q: one span per row (the capsule is convex).
void Capsule(Sink& s, QPointF p, QPointF q, double r)
{
    // The top and bottom rows the capsule can reach. With p = q = (5,5) and r = 1.5, they are 3.5
    // and 6.5, giving rows 4 to 6.
    const double top = std::min(p.y(), q.y()) - r, bottom = std::max(p.y(), q.y()) + r;
    // Rows are clipped while still doubles: far-off coordinates never reach an int.
    const double rowTop = std::max(0.0, std::ceil(top - kEps));
    const double rowBottom = std::min(double(s.Height() - 1), std::floor(bottom + kEps));
    // The negated test also rejects NaN bounds.
    if (!(rowTop <= rowBottom)) return;
    const int y0 = int(rowTop), y1 = int(rowBottom);
    const double left = std::min(p.x(), q.x()) - r, right = std::max(p.x(), q.x()) + r;
    if (right < 0 || left > s.Width() - 1) return;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double len2 = dx * dx + dy * dy, rl = r * std::sqrt(len2), r2 = r * r;
    const double invDy = dy != 0 ? 1.0 / dy : 0.0, invDx = dx != 0 ? 1.0 / dx : 0.0;
    const double minX = std::min(p.x(), q.x()), maxX = std::max(p.x(), q.x());
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (int y = y0; y <= y1; ++y) {
        double lo = kInf, hi = -kInf;
        const double ry = y - p.y(), qy = y - q.y();
        // The end disc around p: on a row ry above or below its centre, the disc spans x = p.x ±
        // sqrt(r² − ry²). With r = 1.5 and ry = 1, that is about ±1.118.
        if (ry * ry <= r2 + kEps) {
            const double h = std::sqrt(std::max(0.0, r2 - ry * ry));
            lo = p.x() - h;
            hi = p.x() + h;
        }
        if (qy * qy <= r2 + kEps) {
            const double h = std::sqrt(std::max(0.0, r2 - qy * qy));
            lo = std::min(lo, q.x() - h);
            hi = std::max(hi, q.x() + h);
        }
        if (len2 > 0) {
            // A level segment's band covers its whole x range on every row within r of it.
            if (dy == 0) {
                if (std::fabs(ry) <= r + kEps) {
                    lo = std::min(lo, minX);
                    hi = std::max(hi, maxX);
                }
            } else {
                // Perpendicular distance: |(x - px) dy - ry dx| <= r len.
                const double c = ry * dx;
                // Solves |(x − px)·dy − ry·dx| ≤ r·len for x, giving the row's stretch of the
                // infinite band around the line.
                double a1 = (c - rl) * invDy + p.x(), a2 = (c + rl) * invDy + p.x();
                if (a1 > a2) std::swap(a1, a2);
                // Projection on the segment: 0 <= (x - px) dx + ry dy <= len2.
                double b1 = -kInf, b2 = kInf;
                // For a vertical segment the projection does not depend on x, so the whole row
                // lies inside the slab or outside it; b1 = infinity makes the band empty.
                if (dx == 0) {
                    const double t = ry * dy;
                    if (t < -kEps || t > len2 + kEps) b1 = kInf;
                } else {
                    b1 = (-ry * dy) * invDx + p.x();
                    b2 = (len2 - ry * dy) * invDx + p.x();
                    if (b1 > b2) std::swap(b1, b2);
                }
                // The row's part of the capsule body is the band cut down to the slab between the
                // ends; the end discs found above are joined to it.
                const double l = std::max(a1, b1), h = std::min(a2, b2);
                if (l <= h) {
                    lo = std::min(lo, l);
                    hi = std::max(hi, h);
                }
            }
        }
        if (lo > hi) continue;
        // Clamping to just outside the image before the int conversion keeps huge doubles from
        // overflowing; Span clips the rest.
        const double cl = std::max(lo, -1.0), ch = std::min(hi, double(s.Width()));
        // Pixel centres sit at whole coordinates, so a pixel counts when its centre lies within
        // the bounds, a centre on the boundary included thanks to kEps.
        s.Span(y, int(std::ceil(cl - kEps)), int(std::floor(ch + kEps)));
    }
}

// Pattern of a one-pixel pen in pixels (on, off, ...).
const std::vector<int>& ThinPattern(int style)
{
    static const std::vector<int> solid, dash{3, 1}, dot{1, 1}, dashDot{3, 1, 1, 1}, dashDotDot{3, 1, 1, 1, 1, 1};
    switch (style) {
    case gpsDash: return dash;
    case gpsDot: return dot;
    case gpsDashDot: return dashDot;
    case gpsDashDotDot: return dashDotDot;
    default: return solid;
    }
}

// Pattern of a wide pen along its centre line, in pen widths. Every piece gets round caps half a
// width long, so a piece of 2 shows as 3 widths and a piece of 0 as a round dot.
const std::vector<double>& WidePattern(int style)
{
    static const std::vector<double> solid, dash{2, 2}, dot{0, 2}, dashDot{2, 2, 0, 2}, dashDotDot{2, 2, 0, 2, 0, 2};
    switch (style) {
    case gpsDash: return dash;
    case gpsDot: return dot;
    case gpsDashDot: return dashDot;
    case gpsDashDotDot: return dashDotDot;
    default: return solid;
    }
}

void ThinStroke(Sink& s, const std::vector<QPoint>& pts, bool closed, int style)
{
    if (pts.empty()) return;
    const auto& pattern = ThinPattern(style);
    size_t patIndex = 0;
    int patLeft = pattern.empty() ? 0 : pattern[0];
    auto put = [&](int x, int y) {
        // Even pattern indices are drawn and odd ones skipped, one pixel per put: dash {3,1} gives
        // three pixels on and one off.
        if (pattern.empty() || patIndex % 2 == 0) s.Plot(x, y);
        if (!pattern.empty() && --patLeft <= 0) {
            patIndex = (patIndex + 1) % pattern.size();
            patLeft = pattern[patIndex];
        }
    };
    std::vector<QPoint> run = pts;
    if (closed && run.size() > 1) run.push_back(run.front());
    // The first pixel is put once, and each piece then puts only the pixels after its start, so a
    // shared vertex is neither drawn twice nor counted twice in the pattern.
    put(run[0].x(), run[0].y());
    int period = 0;
    for (int v : pattern) period += v;
    for (size_t i = 1; i < run.size(); ++i) {
        int x = run[i - 1].x(), y = run[i - 1].y();
        const int x2 = run[i].x(), y2 = run[i].y();
        // A piece wholly off the picture only moves the pattern on (a pixel per step).
        if (std::max(x, x2) < 0 || std::min(x, x2) >= s.Width() || std::max(y, y2) < 0 || std::min(y, y2) >= s.Height()) {
            if (period > 0) {
                const int closing = closed && i + 1 == run.size() ? 1 : 0;
                // One pattern step per Bresenham pixel, the larger of the two distances, with one
                // fewer on a closing piece because its last pixel is never put. The modulo bounds
                // the work by the period: a 10-step piece under a dash of period 4 advances the
                // pattern 2 steps.
                long long steps = std::max(std::abs(qint64(x2) - x), std::abs(qint64(y2) - y)) - closing;
                steps %= period;
                while (steps-- > 0) {
                    if (--patLeft <= 0) {
                        patIndex = (patIndex + 1) % pattern.size();
                        patLeft = pattern[patIndex];
                    }
                }
            }
            continue;
        }
        // All-octant Bresenham with a combined error term; each iteration moves x, y or both by
        // one pixel.
        const int dx = std::abs(x2 - x), sx = x < x2 ? 1 : -1;
        const int dy = -std::abs(y2 - y), sy = y < y2 ? 1 : -1;
        int err = dx + dy;
        while (x != x2 || y != y2) {
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x += sx; }
            if (e2 <= dx) { err += dx; y += sy; }
            // The closing point of a closed figure is its first point, already drawn.
            if (closed && i + 1 == run.size() && x == x2 && y == y2) break;
            put(x, y);
        }
    }
}

void WideStroke(Sink& s, std::vector<QPointF> pts, bool closed, int width, int style)
{
    if (pts.empty()) return;
    const double r = width / 2.0;
    // With an even width the centre line moves half a pixel up and left, so the pen covers whole
    // pixels. At x = 5 with width 2 the centre becomes 4.5 and pixels 4 and 5 are covered; without
    // the shift, pixels 4 to 6 would be.
    if (width % 2 == 0)
        for (QPointF& p : pts) p -= QPointF(0.5, 0.5);
    if (closed && pts.size() > 1) pts.push_back(pts.front());
    const auto& pattern = WidePattern(style);
    // A solid pen, or a lone point, is one capsule per segment; a lone point becomes a round dot
    // of the pen's width.
    if (pattern.empty() || pts.size() == 1) {
        if (pts.size() == 1) Capsule(s, pts[0], pts[0], r);
        for (size_t i = 1; i < pts.size(); ++i) Capsule(s, pts[i - 1], pts[i], r);
        return;
    }
    size_t patIndex = 0;
    double patLeft = pattern[0] * width;
    // An on-piece of length 0 draws a dot at the point where it is reached.
    bool dotPending = pattern[0] == 0;
    double period = 0;
    for (double v : pattern) period += v * width;
    for (size_t i = 1; i < pts.size(); ++i) {
        QPointF a = pts[i - 1];
        const QPointF b = pts[i];
        double segLeft = std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF dir = segLeft > 0 ? (b - a) / segLeft : QPointF();
        // A piece wholly off the picture only moves the pattern on; whole periods are skipped at once.
        if (std::max(a.x(), b.x()) + r < 0 || std::min(a.x(), b.x()) - r > s.Width() || std::max(a.y(), b.y()) + r < 0 ||
            std::min(a.y(), b.y()) - r > s.Height()) {
            // fmod drops whole periods at once, so only the rest of the piece is walked through
            // the pattern.
            double left = std::fmod(segLeft, period);
            while (left > kEps) {
                const double step = std::min(left, patLeft);
                left -= step;
                patLeft -= step;
                if (patLeft <= kEps) {
                    patIndex = (patIndex + 1) % pattern.size();
                    patLeft = pattern[patIndex] * width;
                }
            }
            // If the pattern now rests on a zero-length on-piece, its dot is drawn where the next
            // piece on the picture starts.
            dotPending = patIndex % 2 == 0 && pattern[patIndex] == 0;
            continue;
        }
        while (true) {
            if (dotPending) {
                Capsule(s, a, a, r);
                dotPending = false;
            }
            // Each step runs to the end of the segment or of the current pattern piece, whichever
            // comes first.
            const double step = std::min(segLeft, patLeft);
            const QPointF e = a + dir * step;
            if (patIndex % 2 == 0 && step > 0) Capsule(s, a, e, r);
            a = e;
            segLeft -= step;
            patLeft -= step;
            if (patLeft <= kEps) {
                patIndex = (patIndex + 1) % pattern.size();
                patLeft = pattern[patIndex] * width;
                dotPending = patIndex % 2 == 0 && pattern[patIndex] == 0;
                // Going round again draws the dot at the current point, even when the segment has
                // just ended.
                if (dotPending) continue;
            }
            // Whatever is left of the pattern piece carries on into the next segment, so dashes
            // continue round corners.
            if (segLeft <= kEps) break;
        }
    }
}

} // namespace

void TFlatPath::AddPolyline(const std::vector<QPoint>& pts, bool closed)
{
    Figure f;
    f.Closed = closed;
    f.Pts.reserve(pts.size());
    for (const QPoint& p : pts) f.Pts.emplace_back(p);
    Figures.push_back(std::move(f));
}

std::vector<QPoint> TFlatPath::IntegerPoints() const
{
    std::vector<QPoint> out;
    for (const Figure& f : Figures)
        for (const QPointF& p : f.Pts) out.emplace_back(Round(p.x()), Round(p.y()));
    return out;
}

TFlatPath RectanglePath(int x1, int y1, int x2, int y2)
{
    TFlatPath path;
    // Corners may come in any order: (10,10) and (4,6) become x 4..10 and y 6..10.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // The right and bottom coordinates are excluded: corners (0,0) and (3,2) outline pixels x 0..2
    // and y 0..1. Anything under one pixel either way gives an empty path.
    if (x2 - x1 < 1 || y2 - y1 < 1) return path;
    path.AddPolyline({QPoint(x1, y1), QPoint(x2 - 1, y1), QPoint(x2 - 1, y2 - 1), QPoint(x1, y2 - 1)}, true);
    return path;
}

static TFlatPath FromPainterPath(const QPainterPath& pp, bool closed)
{
    TFlatPath path;
    // toSubpathPolygons flattens the curves, giving one polygon per subpath.
    for (const QPolygonF& poly : pp.toSubpathPolygons()) {
        TFlatPath::Figure f;
        f.Closed = closed;
        for (const QPointF& p : poly) {
            if (!f.Pts.empty() && f.Pts.back() == p) continue;
            f.Pts.push_back(p);
        }
        // A closed figure drops its repeated closing point, because the strokes close the figure
        // themselves.
        if (closed && f.Pts.size() > 1 && f.Pts.front() == f.Pts.back()) f.Pts.pop_back();
        path.Figures.push_back(std::move(f));
    }
    return path;
}

TFlatPath EllipsePath(int x1, int y1, int x2, int y2)
{
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return {};
    QPainterPath pp;
    // The ellipse is fitted to the same bounds as RectanglePath, right and bottom edges excluded.
    pp.addEllipse(QRectF(x1, y1, x2 - 1 - x1, y2 - 1 - y1));
    return FromPainterPath(pp, true);
}

TFlatPath BezierPath(QPoint p0, QPoint p1, QPoint p2, QPoint p3)
{
    QPainterPath pp(p0);
    pp.cubicTo(p1, p2, p3);
    TFlatPath path = FromPainterPath(pp, false);
    // When flattening yields no points, the straight line from p0 to p3 is used instead.
    if (path.Figures.empty() || path.Figures[0].Pts.empty()) path.AddPolyline({p0, p3}, false);
    return path;
}

void StrokePath(QImage& img, const TFlatPath& path, const TGeoPen& pen, TPenMode mode)
{
    if (img.isNull()) return;
    // One sink serves every figure of the path, so in the combining modes a pixel shared by
    // several figures is still combined only once.
    Sink s(img, pen.Color, mode);
    for (const TFlatPath::Figure& f : path.Figures) {
        if (f.Pts.empty()) continue;
        // Thin pens work on rounded integer points, with consecutive duplicates dropped so that no
        // piece has zero length.
        if (pen.Width <= 1) {
            std::vector<QPoint> pts;
            pts.reserve(f.Pts.size());
            for (const QPointF& p : f.Pts) {
                const QPoint q(Round(p.x()), Round(p.y()));
                if (pts.empty() || pts.back() != q) pts.push_back(q);
            }
            ThinStroke(s, pts, f.Closed, pen.Style);
        } else {
            WideStroke(s, f.Pts, f.Closed, pen.Width, pen.Style);
        }
    }
}

void StrokeDot(QImage& img, QPoint p, const TGeoPen& pen, TPenMode mode)
{
    TFlatPath path;
    path.AddPolyline({p}, false);
    // The dot is drawn solid whatever the pen's style.
    TGeoPen solid = pen;
    solid.Style = gpsSolid;
    StrokePath(img, path, solid, mode);
}

std::vector<unsigned char> PolygonMask(const std::vector<QPoint>& poly, QPoint origin, int w, int h)
{
    std::vector<unsigned char> mask(size_t(std::max(0, w)) * size_t(std::max(0, h)), 0);
    // With fewer than three points, or an empty area, the mask stays all zero.
    if (poly.size() < 3 || w <= 0 || h <= 0) return mask;
    // Only the rows of the area are scanned, so points far outside it cost nothing. On a row, each
    // edge that spans it (top end in, bottom end out; level edges never) crosses it at the first
    // whole x at or right of the exact crossing, and a pixel is inside when an odd number of
    // crossings lie at or left of it: exactly the pixels of the polygon's odd-even QRegion.
    struct Edge {
        qint64 x0, y0, dx, dy; // top end, and the run to the bottom end (dy > 0)
    };
    std::vector<Edge> edges;
    const qint64 top = origin.y(), bottom = top + h;
    for (size_t i = 0; i < poly.size(); ++i) {
        QPoint a = poly[i], b = poly[(i + 1) % poly.size()];
        if (a.y() > b.y()) std::swap(a, b);
        // Level edges, and edges wholly above or below the area, cannot cross a scanned row.
        if (a.y() == b.y() || b.y() <= top || a.y() >= bottom) continue;
        edges.push_back({a.x(), a.y(), qint64(b.x()) - a.x(), qint64(b.y()) - a.y()});
    }
    std::vector<qint64> crossings;
    for (int y = 0; y < h; ++y) {
        const qint64 row = top + y;
        crossings.clear();
        for (const Edge& e : edges) {
            // Each edge counts on its top row but not its bottom row, so a vertex shared by two
            // edges is crossed only once.
            if (row < e.y0 || row >= e.y0 + e.dy) continue;
            // x0 + ceil((row - y0) * dx / dy); the product needs more than 64 bits at the extremes.
            const __int128 num = __int128(row - e.y0) * e.dx;
            const __int128 q = num / e.dy, rem = num % e.dy;
            // With dy > 0, adding one when the remainder is positive turns truncation into a
            // ceiling: (1·3)/2 gives 2, while (1·−3)/2 already truncates to −1, which is the
            // ceiling of −1.5.
            crossings.push_back(e.x0 + qint64(q + (rem > 0 ? 1 : 0)) - origin.x());
        }
        std::sort(crossings.begin(), crossings.end());
        unsigned char* line = mask.data() + size_t(y) * size_t(w);
        // Crossings pair up into filled runs from crossings[k] up to but not including
        // crossings[k+1]; an unpaired last crossing fills nothing.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const qint64 from = std::max<qint64>(crossings[k], 0), to = std::min<qint64>(crossings[k + 1], w);
            if (from < to) std::fill(line + from, line + to, 1);
        }
    }
    return mask;
}

namespace {

// The source pixels that make pixel firstOut + i of a picture of `pixels`, standing for one of
// `standsFor`, stretched over `size`: where the axis shrinks, every pixel that falls into it; where
// it grows, the one the rule picks.
struct TSpan {
    int First, Last;
};

std::vector<TSpan> Spans(int pixels, int standsFor, int size, int firstOut, int count)
{
    std::vector<TSpan> spans(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const qint64 k = qint64(firstOut) + i;
        int v0 = StretchIndex(standsFor, size, k), v1 = v0;
        if (size < standsFor) v1 = StretchIndex(standsFor, size, k + 1) - 1;
        spans[size_t(i)] = {StretchIndex(pixels, standsFor, v0), StretchIndex(pixels, standsFor, v1)};
    }
    return spans;
}

} // namespace

QImage StretchPicture(const QImage& src, QSize size, bool halftone)
{
    return StretchPicturePart(src, src.size(), size, QRect(QPoint(0, 0), size), halftone);
}

QImage StretchPicturePart(const QImage& src, QSize standsFor, QSize size, QRect part, bool halftone)
{
    part = part.intersected(QRect(QPoint(0, 0), size));
    if (src.isNull() || size.isEmpty() || standsFor.isEmpty() || part.isEmpty()) return QImage();
    const QImage rgb = src.convertToFormat(QImage::Format_RGB32);
    // A halftone of the whole picture at its own size uses Qt's smooth scaling instead of the
    // block average.
    if (halftone && standsFor == rgb.size() && part.size() == size)
        return rgb.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The row accessor returns the scan line offset by first, so callers index it with x − first.
    const auto row = [&rgb](int y, int first, int) { return reinterpret_cast<const QRgb*>(rgb.constScanLine(y)) + first; };
    return StretchRowsPart(row, rgb.size(), standsFor, size, part, halftone);
}

QImage StretchRowsPart(const TPictureRows& row, QSize pixels, QSize standsFor, QSize size, QRect part, bool halftone)
{
    part = part.intersected(QRect(QPoint(0, 0), size));
    if (pixels.isEmpty() || size.isEmpty() || standsFor.isEmpty() || part.isEmpty()) return QImage();
    QImage out(part.size(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    const std::vector<TSpan> cols = Spans(pixels.width(), standsFor.width(), size.width(), part.left(), part.width());
    const std::vector<TSpan> rows = Spans(pixels.height(), standsFor.height(), size.height(), part.top(), part.height());
    // The row callback is asked once per source row for the columns spanning from the first output
    // pixel's span to the last one's.
    const int first = cols.front().First, last = cols.back().Last;
    // Three running sums per output column, 64 bits wide so large blocks cannot overflow.
    std::vector<quint64> sums(halftone ? size_t(part.width()) * 3 : 0);
    for (int ty = 0; ty < part.height(); ++ty) {
        QRgb* outRow = reinterpret_cast<QRgb*>(out.scanLine(ty));
        // Each output pixel starts white, so without halftone it becomes the bitwise AND of every
        // source pixel in its block: darker channels win, white & 0xFFFF0000 giving 0xFFFF0000.
        std::fill(outRow, outRow + part.width(), 0xFFFFFFFFu);
        std::fill(sums.begin(), sums.end(), 0);
        const TSpan r = rows[size_t(ty)];
        for (int y = r.First; y <= r.Last; ++y) {
            const QRgb* line = row(y, first, last);
            for (int tx = 0; tx < part.width(); ++tx) {
                const TSpan c = cols[size_t(tx)];
                for (int x = c.First; x <= c.Last; ++x) {
                    const QRgb p = line[x - first];
                    if (!halftone) {
                        outRow[tx] &= p;
                        continue;
                    }
                    sums[3 * size_t(tx)] += qRed(p);
                    sums[3 * size_t(tx) + 1] += qGreen(p);
                    sums[3 * size_t(tx) + 2] += qBlue(p);
                }
            }
        }
        if (!halftone) continue;
        // Halftone of a part: the average of what falls into each pixel.
        for (int tx = 0; tx < part.width(); ++tx) {
            const TSpan c = cols[size_t(tx)];
            // n is the number of source pixels in the block; each channel is averaged with
            // truncation, so red values 255, 255, 0, 0 give 127.
            const quint64 n = quint64(c.Last - c.First + 1) * quint64(r.Last - r.First + 1);
            outRow[tx] = qRgb(int(sums[3 * size_t(tx)] / n), int(sums[3 * size_t(tx) + 1] / n), int(sums[3 * size_t(tx) + 2] / n));
        }
    }
    return out;
}
