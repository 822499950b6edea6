#include "FloatingTransform.h"

#include "EditorGdi.h"
#include "MathUtil.h"
#include "PixelStretch.h"
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

TBounds StretchBounds(const TBounds& s, int tag, QPoint d, double ratio, bool heightLed)
{
    TBounds b = s;
    const int dx = d.x(), dy = d.y();
    switch (tag) {
    case stHL:
        b.Left = s.Left + dx;
        b.Width = s.Width - dx;
        return b;
    case stHR: b.Width = s.Width + dx; return b;
    case stVT:
        b.Top = s.Top + dy;
        b.Height = s.Height - dy;
        return b;
    case stVB: b.Height = s.Height + dy; return b;
    default: break;
    }
    const bool left = tag == stLT || tag == stLB, top = tag == stLT || tag == stRT;
    if (heightLed) {
        b.Height = top ? s.Height - dy : s.Height + dy;
        if (top) b.Top = s.Top + dy;
        b.Width = Round(b.Height * ratio);
        if (left) b.Left = s.Left + s.Width - b.Width;
    } else {
        b.Width = left ? s.Width - dx : s.Width + dx;
        if (left) b.Left = s.Left + dx;
        b.Height = ratio != 0 ? Round(b.Width / ratio) : b.Height;
        if (top) b.Top = s.Top + s.Height - b.Height;
    }
    return b;
}

TBounds PositiveBounds(const TBounds& b, bool& flipH, bool& flipV)
{
    TBounds r = b;
    flipH = b.Width < 0;
    flipV = b.Height < 0;
    if (flipH) {
        r.Width = -b.Width;
        r.Left = b.Left - r.Width;
    }
    if (flipV) {
        r.Height = -b.Height;
        r.Top = b.Top - r.Height;
    }
    return r;
}

std::vector<QRect> HandleRects(THandle::TKind set, const QRect& c, int size)
{
    const int w = std::clamp(size, 6, 12), h = w;
    const int l = c.left(), t = c.top(), cw = c.width(), ch = c.height();
    const int midX = l + (cw - w) / 2, midY = t + (ch - h) / 2;
    const QRect hl(l - w - 3, midY, w, h), hr(l + cw + 3, midY, w, h);
    const QRect vt(midX, t - h - 3, w, h), vb(midX, t + ch + 3, w, h);
    const QRect lt(l - w - 2, t - h - 2, w, h), rt(l + cw + 2, t - h - 2, w, h);
    const QRect lb(l - w - 2, t + ch + 2, w, h), rb(l + cw + 2, t + ch + 2, w, h);
    switch (set) {
    case THandle::Stretch: return {hl, hr, vt, vb, lt, rt, lb, rb};
    case THandle::Rotate: return {lt, rt, lb, rb};
    case THandle::Flip: return {hl, hr, vt, vb};
    }
    return {};
}

QSize RotatedSize(QSize size, double theta)
{
    const double c = std::fabs(std::cos(theta)), s = std::fabs(std::sin(theta));
    return QSize(Round(c * size.width() + s * size.height()), Round(s * size.width() + c * size.height()));
}

namespace {

// A rotation turns the picture as shown, a screen pixel a pixel, and a turned picture is made whole,
// while it holds no more than this many pixels or a few copies of its picture: a whole cell shown
// and turned at the highest zoom stays well within it.
constexpr qint64 kTurnedPixels = qint64(1) << 22;

// A picture turned by an angle about its centre, read a pixel at a time: turned pixel (tx, ty)
// shows the source pixel under (RowX(ty) + ColX(tx), RowY(ty) + ColY(tx)), the point RotateBitmap's
// formula gives, in fixed point with 32 fraction bits. Each term is its start plus a whole number of
// steps, so rows and columns can be walked a step at a time, and a part drawn of the picture, its
// trim and the whole made of it reach every pixel by the same sums: they agree pixel for pixel.
class TTurn {
public:
    TTurn(const TShownPicture& source, double theta)
        : m_w(source.Size.width()), m_h(source.Size.height()), m_c(std::cos(theta)), m_s(std::sin(theta)),
          m_bits(source.Picture.constBits()), m_stride(source.Picture.bytesPerLine()), m_cols(source.Cols.data()),
          m_rows(source.Rows.data())
    {
        m_size = RotatedSize(source.Size, theta).expandedTo(QSize(1, 1));
        m_ox = m_size.width() / 2.0 - 0.5;
        m_oy = m_size.height() / 2.0 - 0.5;
        m_stepC = Fixed(m_c);
        m_stepS = Fixed(m_s);
        m_colX0 = Fixed(-m_c * m_ox);
        m_colY0 = Fixed(m_s * m_ox);
        m_rowX0 = Fixed(m_w / 2.0 - m_s * m_oy);
        m_rowY0 = Fixed(m_h / 2.0 - m_c * m_oy);
    }
    QSize Size() const { return m_size; }
    // One column on moves the source point by (StepX, StepY); one row on by (-StepY, StepX).
    qint64 StepX() const { return m_stepC; }
    qint64 StepY() const { return -m_stepS; }
    qint64 ColX(int tx) const { return m_colX0 + tx * m_stepC; }
    qint64 ColY(int tx) const { return m_colY0 - tx * m_stepS; }
    qint64 RowX(int ty) const { return m_rowX0 + ty * m_stepS; }
    qint64 RowY(int ty) const { return m_rowY0 + ty * m_stepC; }
    // The source pixel under (sx, sy), made opaque; 0 outside the source.
    struct TSampler {
        const uchar* Bits;
        qsizetype Stride;
        const int *Cols, *Rows;
        qint64 W, H;
        QRgb operator()(qint64 sx, qint64 sy) const
        {
            if ((sx | sy) < 0) return 0;
            const qint64 x = sx >> 32, y = sy >> 32;
            if (x >= W || y >= H) return 0;
            return reinterpret_cast<const QRgb*>(Bits + Stride * Rows[y])[Cols[x]] | 0xFF000000u;
        }
    };
    TSampler Sampler() const { return {m_bits, m_stride, m_cols, m_rows, m_w, m_h}; }
    QRgb At(qint64 sx, qint64 sy) const { return Sampler()(sx, sy); }
    // Where the source point (x, y) lands in the turned picture, unrounded.
    QPointF Turned(double x, double y) const
    {
        const double a = x - m_w / 2.0, b = y - m_h / 2.0;
        return QPointF(m_ox + m_c * a - m_s * b, m_oy + m_s * a + m_c * b);
    }
    // The columns of row ty, and the rows of column tx, that can lie over the source, a pixel wider
    // each way against rounding; first > last when none can.
    std::pair<int, int> RowReach(int ty) const
    {
        return reach(m_w / 2.0 + m_s * (ty - m_oy), m_c, m_h / 2.0 + m_c * (ty - m_oy), -m_s, m_ox, m_size.width());
    }
    std::pair<int, int> ColumnReach(int tx) const
    {
        return reach(m_w / 2.0 + m_c * (tx - m_ox), m_s, m_h / 2.0 - m_s * (tx - m_ox), m_c, m_oy, m_size.height());
    }

private:
    static qint64 Fixed(double v) { return qint64(std::llround(v * 4294967296.0)); }
    // The steps k of a line of `count` pixels whose pixel k lies at (x0, y0) + (k - origin) (dx, dy)
    // that can lie over the source.
    std::pair<int, int> reach(double x0, double dx, double y0, double dy, double origin, int count) const
    {
        double lo = -1e300, hi = 1e300;
        // 0 <= base + k u <= limit for u = k - origin.
        const auto within = [&](double base, double k, double limit) {
            if (std::fabs(k) < 1e-12) {
                if (base < -1e-6 || base > limit + 1e-6) lo = 1, hi = 0;
                return;
            }
            double a = -base / k, b = (limit - base) / k;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        };
        within(x0, dx, m_w);
        within(y0, dy, m_h);
        if (lo > hi) return {1, 0};
        const double first = std::max(0.0, std::floor(lo + origin) - 1);
        const double last = std::min(count - 1.0, std::ceil(hi + origin) + 1);
        return {int(first), int(last)};
    }
    int m_w, m_h;
    double m_c, m_s, m_ox = 0, m_oy = 0;
    QSize m_size;
    const uchar* m_bits;
    qsizetype m_stride;
    const int *m_cols, *m_rows;
    qint64 m_stepC = 0, m_stepS = 0, m_colX0 = 0, m_colY0 = 0, m_rowX0 = 0, m_rowY0 = 0;
};

// Turned pixels (cols[j], rows[i]) into `into` from `to`: with seeThrough only where a source pixel
// lies that is not pure white; else every one, `outside` where no source pixel lies. A turned row
// walks across the source's rows, so the pixels go in tiles whose source pixels stay in the cache;
// along columns that follow each other the source point is stepped, else looked up.
template <bool seeThrough>
void FillTurnedTiles(const TTurn& turn, const std::vector<int>& cols, const std::vector<int>& rows, QImage& into,
                     QPoint to, QRgb outside, const qint64* termX, const qint64* termY)
{
    const TTurn::TSampler at = turn.Sampler();
    const size_t n = cols.size();
    const bool stepped = n > 0 && size_t(cols.back() - cols.front()) == n - 1;
    const qint64 stepX = turn.StepX(), stepY = turn.StepY();
    constexpr int kTile = 64;
    qint64 rowX[kTile], rowY[kTile];
    QRgb* line[kTile];
    for (size_t band = 0; band < rows.size(); band += kTile) {
        const int count = int(std::min<size_t>(kTile, rows.size() - band));
        for (int i = 0; i < count; ++i) {
            rowX[i] = turn.RowX(rows[band + size_t(i)]);
            rowY[i] = turn.RowY(rows[band + size_t(i)]);
            line[i] = reinterpret_cast<QRgb*>(into.scanLine(to.y() + int(band) + i)) + to.x();
        }
        for (size_t tile = 0; tile < n; tile += kTile) {
            const size_t end = std::min(n, tile + kTile);
            for (int i = 0; i < count; ++i) {
                QRgb* d = line[i];
                qint64 sx = rowX[i] + termX[tile], sy = rowY[i] + termY[tile];
                for (size_t j = tile; j < end; ++j) {
                    if (!stepped) sx = rowX[i] + termX[j], sy = rowY[i] + termY[j];
                    const QRgb p = at(sx, sy);
                    sx += stepX;
                    sy += stepY;
                    if (!seeThrough) d[j] = p ? p : outside;
                    else if (p && p != 0xFFFFFFFFu) d[j] = p;
                }
            }
        }
    }
}

void FillTurned(const TTurn& turn, const std::vector<int>& cols, const std::vector<int>& rows, QImage& into, QPoint to,
                bool seeThrough, QRgb outside, TTurnBuffers& reuse)
{
    const size_t n = cols.size();
    reuse.TermX.resize(n);
    reuse.TermY.resize(n);
    for (size_t j = 0; j < n; ++j) {
        reuse.TermX[j] = turn.ColX(cols[j]);
        reuse.TermY[j] = turn.ColY(cols[j]);
    }
    if (seeThrough) FillTurnedTiles<true>(turn, cols, rows, into, to, outside, reuse.TermX.data(), reuse.TermY.data());
    else FillTurnedTiles<false>(turn, cols, rows, into, to, outside, reuse.TermX.data(), reuse.TermY.data());
}

std::vector<int> Run(int first, int count)
{
    std::vector<int> v(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) v[size_t(i)] = first + i;
    return v;
}

QRect BoxOf(const TTurn& turn, const TTurnedView& view)
{
    return view.Box.isEmpty() ? QRect(QPoint(0, 0), turn.Size()) : view.Box;
}

// The turned picture of a view read by rows for a stretch: a band of rows is made at a time, of the
// columns the stretch reads.
class TTurnedRows {
public:
    explicit TTurnedRows(const TTurnedView& view) : m_view(view), m_turn(*view.Source, view.Angle), m_box(BoxOf(m_turn, view)) {}
    const QRgb* Line(int y, int first, int last)
    {
        if (y < m_top || y >= m_top + m_band.height() || first != m_first || last != m_last) fill(y, first, last);
        return reinterpret_cast<const QRgb*>(m_band.constScanLine(y - m_top));
    }

private:
    void fill(int y, int first, int last)
    {
        constexpr int kBand = 64;
        const int count = std::min(kBand, m_box.height() - y);
        std::vector<int> cols = Run(first, last - first + 1), rows = Run(y, count);
        for (int& x : cols) x = m_box.left() + (m_view.MirrorH ? m_box.width() - 1 - x : x);
        for (int& r : rows) r = m_box.top() + (m_view.MirrorV ? m_box.height() - 1 - r : r);
        if (m_band.width() != int(cols.size()) || m_band.height() != count)
            m_band = QImage(int(cols.size()), count, QImage::Format_RGB32);
        FillTurned(m_turn, cols, rows, m_band, QPoint(0, 0), false, 0xFFFFFFFFu, m_reuse);
        m_top = y;
        m_first = first;
        m_last = last;
    }
    const TTurnedView& m_view;
    const TTurn m_turn;
    const QRect m_box;
    QImage m_band;
    int m_top = 0, m_first = -1, m_last = -1;
    TTurnBuffers m_reuse;
};

} // namespace

QImage RotateBitmap(const QImage& source, double theta, TColor fill)
{
    const TShownPicture s = ShownPicture(source, source.size(), source.size());
    const TTurn turn(s, theta);
    QImage dst(turn.Size(), QImage::Format_RGB32);
    TTurnBuffers reuse;
    FillTurned(turn, Run(0, dst.width()), Run(0, dst.height()), dst, QPoint(0, 0), false, ToPixel(fill), reuse);
    return dst;
}

void DrawTurnedPart(QImage& into, QPoint at, const TTurnedView& view, QSize shown, QRect area, bool seeThrough,
                    TTurnBuffers& reuse)
{
    if (!view.Source || shown.width() == 0 || shown.height() == 0) return;
    QRect part = area.intersected(QRect(0, 0, std::abs(shown.width()), std::abs(shown.height())));
    part = part.intersected(into.rect().translated(area.topLeft() - at));
    if (part.isEmpty()) return;
    const QPoint to = at + (part.topLeft() - area.topLeft());
    const TTurn turn(*view.Source, view.Angle);
    const QRect box = BoxOf(turn, view);
    // The turned picture's columns and rows under the part.
    reuse.Columns = StretchIndices(box.width(), std::abs(shown.width()), part.left(), part.width(),
                                   (shown.width() < 0) != view.MirrorH);
    reuse.Rows = StretchIndices(box.height(), std::abs(shown.height()), part.top(), part.height(),
                                (shown.height() < 0) != view.MirrorV);
    for (int& x : reuse.Columns) x += box.left();
    for (int& y : reuse.Rows) y += box.top();
    FillTurned(turn, reuse.Columns, reuse.Rows, into, to, seeThrough, 0xFFFFFFFFu, reuse);
}

QSize TurnedSize(const TTurnedView& view)
{
    if (!view.Box.isEmpty()) return view.Box.size();
    if (!view.Source) return QSize(1, 1);
    return RotatedSize(view.Source->Size, view.Angle).expandedTo(QSize(1, 1));
}

QImage MakeTurned(const TTurnedView& view)
{
    if (!view.Source) return QImage();
    const QSize whole = TurnedSize(view);
    const qint64 limit = std::max(kTurnedPixels, qint64(view.Source->Picture.width()) * view.Source->Picture.height());
    const QSize size = qint64(whole.width()) * whole.height() <= limit ? whole : RotationSourceSize(whole, limit);
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return out;
    TTurnBuffers reuse;
    DrawTurnedPart(out, QPoint(0, 0), view, size, out.rect(), false, reuse);
    return out;
}

QImage StretchTurnedPart(const TTurnedView& view, QSize size, QRect part, bool halftone)
{
    if (!view.Source) return QImage();
    const QSize turned = TurnedSize(view);
    // A halftone of the whole of a picture that may be made is the platform's, as for any picture.
    if (halftone && part == QRect(QPoint(0, 0), size) && qint64(turned.width()) * turned.height() <= kTurnedPixels)
        return StretchPicture(MakeTurned(view), size, true);
    TTurnedRows rows(view);
    return StretchRowsPart([&rows](int y, int first, int last) { return rows.Line(y, first, last); }, turned, turned,
                           size, part, halftone);
}

QRect TurnedBox(const TShownPicture& source, double theta, TColor transparent)
{
    const TTurn turn(source, theta);
    const QImage& pic = source.Picture;
    const QRgb key = ToPixel(transparent) | 0xFF000000u;
    // The run of shown columns and rows each column and row of the picture covers (empty when it
    // does not show).
    std::vector<int> x0(size_t(pic.width()), INT_MAX), x1(size_t(pic.width()), INT_MIN);
    std::vector<int> y0(size_t(pic.height()), INT_MAX), y1(size_t(pic.height()), INT_MIN);
    for (int x = 0; x < source.Size.width(); ++x) {
        const size_t k = size_t(source.Cols[size_t(x)]);
        x0[k] = std::min(x0[k], x);
        x1[k] = std::max(x1[k], x + 1);
    }
    for (int y = 0; y < source.Size.height(); ++y) {
        const size_t k = size_t(source.Rows[size_t(y)]);
        y0[k] = std::min(y0[k], y);
        y1[k] = std::max(y1[k], y + 1);
    }
    // Where the turned picture can show anything: the turned corners of the shown blocks of its
    // pixels that are not see-through. Along one row of the picture the blocks lie in order, so
    // only the first and last of each row can reach furthest.
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    const auto reachOf = [&](int px, int py) {
        for (double x : {double(x0[size_t(px)]), double(x1[size_t(px)])})
            for (double y : {double(y0[size_t(py)]), double(y1[size_t(py)])}) {
                const QPointF t = turn.Turned(x, y);
                left = std::min(left, t.x());
                right = std::max(right, t.x());
                top = std::min(top, t.y());
                bottom = std::max(bottom, t.y());
            }
    };
    const auto shows = [&](const QRgb* line, int px) { return x0[size_t(px)] < x1[size_t(px)] && (line[px] | 0xFF000000u) != key; };
    for (int py = 0; py < pic.height(); ++py) {
        if (y0[size_t(py)] >= y1[size_t(py)]) continue;
        const QRgb* line = reinterpret_cast<const QRgb*>(pic.constScanLine(py));
        int a = 0;
        while (a < pic.width() && !shows(line, a)) ++a;
        if (a == pic.width()) continue;
        int b = pic.width() - 1;
        while (!shows(line, b)) --b;
        reachOf(a, py);
        reachOf(b, py);
    }
    if (left > right) return QRect();
    // Every pixel that shows lies within that reach; the exact edges are the first rows and columns
    // inward from it that hold one.
    const QSize t = turn.Size();
    const int l0 = std::clamp(int(std::floor(left)) - 2, 0, t.width() - 1), r0 = std::clamp(int(std::ceil(right)) + 2, 0, t.width() - 1);
    const int t0 = std::clamp(int(std::floor(top)) - 2, 0, t.height() - 1), b0 = std::clamp(int(std::ceil(bottom)) + 2, 0, t.height() - 1);
    const auto found = [&](qint64 sx, qint64 sy, qint64 dx, qint64 dy, int from, int to) {
        for (int k = from; k <= to; ++k, sx += dx, sy += dy) {
            const QRgb p = turn.At(sx, sy);
            if (p && p != key) return true;
        }
        return false;
    };
    const auto rowShows = [&](int ty) {
        const auto [first, last] = turn.RowReach(ty);
        const int a = std::max(first, l0), b = std::min(last, r0);
        return found(turn.RowX(ty) + turn.ColX(a), turn.RowY(ty) + turn.ColY(a), turn.StepX(), turn.StepY(), a, b);
    };
    int ty0 = t0;
    while (ty0 <= b0 && !rowShows(ty0)) ++ty0;
    if (ty0 > b0) return QRect();
    int ty1 = b0;
    while (!rowShows(ty1)) --ty1;
    const auto columnShows = [&](int tx) {
        const auto [first, last] = turn.ColumnReach(tx);
        const int a = std::max(first, ty0), b = std::min(last, ty1);
        return found(turn.RowX(a) + turn.ColX(tx), turn.RowY(a) + turn.ColY(tx), -turn.StepY(), turn.StepX(), a, b);
    };
    int tx0 = l0;
    while (!columnShows(tx0)) ++tx0;
    int tx1 = r0;
    while (!columnShows(tx1)) --tx1;
    return QRect(QPoint(tx0, ty0), QPoint(tx1, ty1));
}

QSize RotationSourceSize(QSize shown, qint64 pixels)
{
    const QSize s(std::max(1, std::abs(shown.width())), std::max(1, std::abs(shown.height())));
    const double k = std::sqrt(double(std::max<qint64>(1, pixels)) / (double(s.width()) * s.height()));
    return QSize(std::clamp(int(s.width() * k), 1, s.width()), std::clamp(int(s.height() * k), 1, s.height()));
}

void TakeRotationSource(TFloatingImage& c)
{
    // Exactly what the image shows: its picture stretched to its size, at no cost but a number a
    // column and a row. Only a huge picture at a high zoom, whose picture as shown would hold more
    // than a few copies of it, is taken with as many pixels as it has, in the shape shown, standing
    // for the picture as shown. A picture that is itself a turn is made first (see MakeTurned).
    const QImage pic = c.Picture();
    const QSize shown(std::max(1, std::abs(c.Width())), std::max(1, std::abs(c.Height())));
    const qint64 pixels = qint64(pic.width()) * pic.height();
    QSize grid = shown;
    if (qint64(shown.width()) * shown.height() > std::max(kTurnedPixels, 4 * pixels)) grid = RotationSourceSize(shown, pixels);
    grid = QSize(c.Width() < 0 ? -grid.width() : grid.width(), c.Height() < 0 ? -grid.height() : grid.height());
    c.RotationSource = std::make_shared<const TShownPicture>(ShownPicture(pic, c.PictureSize(), grid));
    c.RotationShownSize = shown;
    c.Angle = 0;
}

void ShowTurned(TFloatingImage& c, QPoint centre)
{
    if (!c.RotationSource) return;
    c.SetRotating(true);
    c.ShowTurned(QRect());
    // At the turned size of the picture as shown, a screen pixel a pixel.
    const QSize size = RotatedSize(c.RotationShownSize, c.Angle).expandedTo(QSize(1, 1));
    c.SetBounds({centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()});
}

void FinishTurn(TFloatingImage& c, TColor transparent)
{
    if (!c.RotationSource) return;
    const QRect box = TurnedBox(*c.RotationSource, c.Angle, transparent);
    const QSize t = RotatedSize(c.RotationSource->Size, c.Angle).expandedTo(QSize(1, 1));
    TBounds b = c.Bounds();
    if (!box.isEmpty()) {
        // What the rotation left empty round the picture goes; the image moves by what went. A
        // source with as many pixels as the image shows needs no scale.
        const double sx = double(b.Width) / t.width(), sy = double(b.Height) / t.height();
        b = {b.Left + int(box.left() * sx), b.Top + int(box.top() * sy), std::max(1, Round(box.width() * sx)),
             std::max(1, Round(box.height() * sy))};
    }
    c.ShowTurned(box);
    c.SetRotating(false);
    c.SetBounds(b);
}

QRect OpaqueBounds(const QImage& picture, TColor transparent)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = ToPixel(transparent);
    int l = img.width(), t = img.height(), r = -1, b = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key) continue;
            l = std::min(l, x);
            r = std::max(r, x);
            t = std::min(t, y);
            b = std::max(b, y);
        }
    }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

QImage FlipBitmap(const QImage& picture, int tag)
{
    return picture.mirrored(tag == 0, tag != 0);
}

QImage FrameBitmap(int tag, QSize imageSize)
{
    QImage f(std::max(1, imageSize.width() + 6), std::max(1, imageSize.height() + 6), QImage::Format_RGB32);
    f.fill(ToPixel(clWhite));
    DrawFramePart(f, QPoint(0, 0), tag, imageSize);
    return f;
}

void DrawFramePart(QImage& part, QPoint origin, int tag, QSize imageSize)
{
    const int W = imageSize.width() + 6, H = imageSize.height() + 6;
    const QRect shown = QRect(origin, part.size()).intersected(QRect(0, 0, std::max(1, W), std::max(1, H)));
    if (shown.isEmpty()) return;
    if (tag == 1) {
        // Dashes 2 pixels thick and 4 long every 12 pixels along each edge, and one at each
        // right-hand corner; only those that reach the part are drawn.
        const QRgb red = ToPixel(clRed);
        auto fill = [&](int x, int y, int w, int h) {
            const QRect r = QRect(x, y, w, h).intersected(shown).translated(-origin);
            for (int yy = r.top(); yy <= r.bottom(); ++yy)
                std::fill_n(reinterpret_cast<QRgb*>(part.scanLine(yy)) + r.left(), r.width(), red);
        };
        const auto firstDash = [](int from) { return std::max(0, (from - 3) / 12 * 12); };
        for (int x = firstDash(shown.left()); x < W && x <= shown.right(); x += 12) {
            fill(x, 1, 4, 2);
            fill(x, H - 3, 4, 2);
        }
        for (int y = firstDash(shown.top()); y < H && y <= shown.bottom(); y += 12) {
            fill(1, y, 2, 4);
            fill(W - 3, y, 2, 4);
        }
        fill(W - 4, 1, 4, 2);
        fill(W - 4, H - 3, 4, 2);
        return;
    }
    const TGeoPen pen{3, clRed, gpsSolid};
    const int ox = origin.x(), oy = origin.y();
    const TFlatPath frame = tag == 0 ? RectanglePath(1 - ox, 1 - oy, W - ox, H - oy)
                                     : RectanglePath(2 - ox, 2 - oy, W - 1 - ox, H - 1 - oy);
    StrokePath(part, frame, pen, TPenMode::pmCopy);
}

int ArrowStep(const TViewScale& scale)
{
    for (int n = 1; n < 100000; ++n)
        if (scale.ToView(scale.ToCanvas(n)) >= 1) return n;
    return 1;
}

QImage ComposeOverWhite(const QImage& picture)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(ToPixel(clWhite));
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

QSize TextPictureSize(const QStringList& lines, const TFont& font, int spacing)
{
    TBitmap measure(1, 1);
    measure.Canvas().Font = font;
    qint64 width = 0, height = 0;
    for (const QString& line : lines) {
        width = std::max<qint64>(width, measure.Canvas().TextWidth(line));
        height += measure.Canvas().TextHeight(line) + spacing;
    }
    height -= spacing;
    constexpr qint64 kLimit = 1 << 20;
    return QSize(int(std::clamp<qint64>(width, 1, kLimit)), int(std::clamp<qint64>(height, 1, kLimit)));
}

QImage TextPicture(const QStringList& lines, const TFont& font, int spacing)
{
    const QSize size = TextPictureSize(lines, font, spacing);
    TBitmap pic(size.width(), size.height());
    TCanvas& c = pic.Canvas();
    c.Font = font;
    c.Brush.Color = clWhite;
    c.Brush.Style = TBrushStyle::bsSolid;
    c.FillRect(0, 0, pic.Width(), pic.Height());
    int y = 0;
    for (const QString& line : lines) {
        c.TextOut(0, y, line);
        y += c.TextHeight(line) + spacing;
    }
    return pic.Image();
}
