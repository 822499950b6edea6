#include "FloatingTransform.h"

#include "EditorGdi.h"
#include "MathUtil.h"
#include "PixelStretch.h"
#include <QPainter>
#include <algorithm>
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

// A picture turned by an angle about its centre, read a pixel at a time: turned pixel (tx, ty)
// shows the source pixel under (RowX(ty) + ColX(tx), RowY(ty) + ColY(tx)), the point RotateBitmap's
// formula gives, in fixed point with 32 fraction bits. Each term is its start plus a whole number of
// steps, so a row can be walked a step at a time, and a part drawn of the picture and the whole
// made of it reach every pixel by the same sums: they agree pixel for pixel.
class TTurn {
public:
    TTurn(const QImage& source, double theta)
        : m_src(source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32)),
          m_w(m_src.width()), m_h(m_src.height()), m_c(std::cos(theta)), m_s(std::sin(theta))
    {
        const QSize out = RotatedSize(m_src.size(), theta);
        m_size = QSize(std::max(1, out.width()), std::max(1, out.height()));
        m_ox = m_size.width() / 2.0 - 0.5;
        m_oy = m_size.height() / 2.0 - 0.5;
        m_bits = m_src.constBits();
        m_stride = m_src.bytesPerLine();
        m_stepC = Fixed(m_c);
        m_stepS = Fixed(m_s);
        m_colX0 = Fixed(-m_c * m_ox);
        m_colY0 = Fixed(m_s * m_ox);
        m_rowX0 = Fixed(rowX(0));
        m_rowY0 = Fixed(rowY(0));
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
    QRgb At(qint64 sx, qint64 sy) const
    {
        if ((sx | sy) < 0) return 0;
        const qint64 x = sx >> 32, y = sy >> 32;
        if (x >= m_w || y >= m_h) return 0;
        return reinterpret_cast<const QRgb*>(m_bits + m_stride * y)[x] | 0xFF000000u;
    }
    // The columns of row ty that can lie over the source, a pixel wider each way against rounding;
    // first > last when none can.
    std::pair<int, int> Reach(int ty) const
    {
        double lo = -1e300, hi = 1e300;
        // 0 <= base + k u <= limit for u = tx - ox.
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
        within(rowX(ty), m_c, m_w);
        within(rowY(ty), -m_s, m_h);
        if (lo > hi) return {1, 0};
        const double first = std::max(0.0, std::floor(lo + m_ox) - 1);
        const double last = std::min(m_size.width() - 1.0, std::ceil(hi + m_ox) + 1);
        return {int(first), int(last)};
    }

private:
    static qint64 Fixed(double v) { return qint64(std::llround(v * 4294967296.0)); }
    double rowX(int ty) const { return m_w / 2.0 + m_s * (ty - m_oy); }
    double rowY(int ty) const { return m_h / 2.0 + m_c * (ty - m_oy); }
    QImage m_src;
    int m_w, m_h;
    double m_c, m_s, m_ox = 0, m_oy = 0;
    QSize m_size;
    const uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    qint64 m_stepC = 0, m_stepS = 0, m_colX0 = 0, m_colY0 = 0, m_rowX0 = 0, m_rowY0 = 0;
};

// The part of the turned picture from column `left` and row `top` that fills `out` (RGB32), with
// `outside` where no source pixel lies.
void MakeTurnedRows(const TTurn& turn, QImage& out, int left, int top, QRgb outside)
{
    const int w = out.width(), h = out.height();
    const qint64 stepX = turn.StepX(), stepY = turn.StepY();
    // A turned row walks across the source's rows, so the picture is made in tiles whose source
    // pixels stay in the cache. Only the columns that can lie over the source are looked up.
    constexpr int kTile = 64;
    int from[kTile], to[kTile];
    qint64 rowX[kTile], rowY[kTile];
    for (int band = 0; band < h; band += kTile) {
        const int rows = std::min(kTile, h - band);
        for (int i = 0; i < rows; ++i) {
            const auto [first, last] = turn.Reach(top + band + i);
            from[i] = std::clamp(first - left, 0, w);
            to[i] = std::clamp(last - left + 1, from[i], w);
            rowX[i] = turn.RowX(top + band + i);
            rowY[i] = turn.RowY(top + band + i);
            QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(band + i));
            std::fill(d, d + from[i], outside);
            std::fill(d + to[i], d + w, outside);
        }
        for (int tile = 0; tile < w; tile += kTile)
            for (int i = 0; i < rows; ++i) {
                QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(band + i));
                const int a = std::max(tile, from[i]), b = std::min(tile + kTile, to[i]);
                qint64 sx = rowX[i] + turn.ColX(left + a), sy = rowY[i] + turn.ColY(left + a);
                for (int j = a; j < b; ++j, sx += stepX, sy += stepY) {
                    const QRgb p = turn.At(sx, sy);
                    d[j] = p ? p : outside;
                }
            }
    }
}

} // namespace

QImage RotateBitmap(const QImage& source, double theta, TColor fill)
{
    const TTurn turn(source, theta);
    QImage dst(turn.Size(), QImage::Format_RGB32);
    MakeTurnedRows(turn, dst, 0, 0, ToPixel(fill));
    return dst;
}

void DrawTurnedPart(QImage& into, QPoint at, const TTurnedView& view, QSize shown, QRect area, bool seeThrough,
                    TTurnBuffers& reuse)
{
    if (view.Source.isNull() || shown.width() == 0 || shown.height() == 0) return;
    QRect part = area.intersected(QRect(0, 0, std::abs(shown.width()), std::abs(shown.height())));
    part = part.intersected(into.rect().translated(area.topLeft() - at));
    if (part.isEmpty()) return;
    const QPoint to = at + (part.topLeft() - area.topLeft());
    const TTurn turn(view.Source, view.Angle);
    const QRect box = view.Box.isEmpty() ? QRect(QPoint(0, 0), turn.Size()) : view.Box;
    // The turned picture's columns under the part, and their terms, once for all its rows.
    reuse.Columns = StretchIndices(box.width(), std::abs(shown.width()), part.left(), part.width(),
                                   (shown.width() < 0) != view.MirrorH);
    reuse.TermX.resize(reuse.Columns.size());
    reuse.TermY.resize(reuse.Columns.size());
    for (size_t j = 0; j < reuse.Columns.size(); ++j) {
        reuse.TermX[j] = turn.ColX(box.left() + reuse.Columns[j]);
        reuse.TermY[j] = turn.ColY(box.left() + reuse.Columns[j]);
    }
    const std::vector<int> rows = StretchIndices(box.height(), std::abs(shown.height()), part.top(), part.height(),
                                                 (shown.height() < 0) != view.MirrorV);
    const qint64* termX = reuse.TermX.data();
    const qint64* termY = reuse.TermY.data();
    const int n = part.width();
    for (int i = 0; i < part.height(); ++i) {
        const int ty = box.top() + rows[size_t(i)];
        const qint64 rx = turn.RowX(ty), ry = turn.RowY(ty);
        QRgb* d = reinterpret_cast<QRgb*>(into.scanLine(to.y() + i)) + to.x();
        for (int j = 0; j < n; ++j) {
            const QRgb p = turn.At(rx + termX[j], ry + termY[j]);
            if (!seeThrough) d[j] = p ? p : 0xFFFFFFFFu;
            else if (p && p != 0xFFFFFFFFu) d[j] = p;
        }
    }
}

QSize TurnedSize(const TTurnedView& view)
{
    if (!view.Box.isEmpty()) return view.Box.size();
    return RotatedSize(view.Source.size(), view.Angle).expandedTo(QSize(1, 1));
}

QImage MakeTurned(const TTurnedView& view)
{
    if (view.Source.isNull()) return QImage();
    const TTurn turn(view.Source, view.Angle);
    const QRect box = view.Box.isEmpty() ? QRect(QPoint(0, 0), turn.Size()) : view.Box;
    QImage out(box.size(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    MakeTurnedRows(turn, out, box.left(), box.top(), 0xFFFFFFFFu);
    return view.MirrorH || view.MirrorV ? out.mirrored(view.MirrorH, view.MirrorV) : out;
}

QRect TurnedBox(const QImage& source, double theta, TColor transparent)
{
    const TTurn turn(source, theta);
    const QSize t = turn.Size();
    const QRgb key = ToPixel(transparent);
    const auto shows = [&](qint64 rx, qint64 ry, int tx) {
        const QRgb p = turn.At(rx + turn.ColX(tx), ry + turn.ColY(tx));
        return p && p != key;
    };
    int left = t.width(), right = -1, top = t.height(), bottom = -1;
    for (int ty = 0; ty < t.height(); ++ty) {
        const auto [first, last] = turn.Reach(ty);
        const qint64 rx = turn.RowX(ty), ry = turn.RowY(ty);
        int a = first;
        while (a <= last && !shows(rx, ry, a)) ++a;
        if (a > last) continue;
        int b = last;
        while (!shows(rx, ry, b)) --b;
        left = std::min(left, a);
        right = std::max(right, b);
        top = std::min(top, ty);
        bottom = ty;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage TurnedAndTrimmed(const QImage& source, double theta, TColor transparent, QRect& box)
{
    box = TurnedBox(source, theta, transparent);
    return MakeTurned({source, theta, box, false, false});
}

QSize RotationSourceSize(QSize shown, qint64 picturePixels)
{
    const QSize s(std::max(1, std::abs(shown.width())), std::max(1, std::abs(shown.height())));
    const double k = std::sqrt(double(std::max<qint64>(1, picturePixels)) / (double(s.width()) * s.height()));
    return QSize(std::max(1, Round(s.width() * k)), std::max(1, Round(s.height() * k)));
}

void TakeRotationSource(TFloatingImage& c)
{
    c.RotationShownSize = QSize(std::max(1, std::abs(c.Width())), std::max(1, std::abs(c.Height())));
    const QImage& pic = c.Picture();
    const QSize size = RotationSourceSize(c.RotationShownSize, qint64(pic.width()) * pic.height());
    if (size == pic.size() && c.PictureSize() == pic.size() && c.Width() > 0 && c.Height() > 0) {
        c.RotationSource = pic;
    } else {
        QImage source(size, QImage::Format_RGB32);
        const QSize shown(c.Width() < 0 ? -size.width() : size.width(), c.Height() < 0 ? -size.height() : size.height());
        DrawShownPart(source, QPoint(0, 0), pic, c.PictureSize(), shown, source.rect(), false);
        c.RotationSource = source;
    }
    c.Angle = 0;
}

void ShowTurned(TFloatingImage& c, QPoint centre)
{
    c.SetRotating(true);
    c.ShowTurned(QRect());
    const QSize size = RotatedSize(c.RotationShownSize, c.Angle);
    c.SetBounds({centre.x() - size.width() / 2, centre.y() - size.height() / 2, std::max(1, size.width()),
                 std::max(1, size.height())});
}

void FinishTurn(TFloatingImage& c, TColor transparent)
{
    const QRect box = TurnedBox(c.RotationSource, c.Angle, transparent);
    const QSize t = RotatedSize(c.RotationSource.size(), c.Angle).expandedTo(QSize(1, 1));
    TBounds b = c.Bounds();
    if (!box.isEmpty()) {
        // What the rotation left empty round the picture goes.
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
