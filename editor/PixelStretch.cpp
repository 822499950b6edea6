/*
 * Helpers for the stretch rule. StretchIndices lists the source pixel of each target pixel in a
 * run. ShownIndices chains two such stretches, so a picture standing for a larger one is never
 * enlarged. DrawShownPart copies a clipped area into an image through those index lists, and
 * StretchByRule and ShownPicture build on it or on the lists for a whole picture.
 */
#include "PixelStretch.h"

#include <algorithm>
#include <cstdlib>

std::vector<int> StretchIndices(int from, int to, int first, int count, bool mirrored)
{
    // A negative count gives an empty list.
    std::vector<int> picks(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // 64-bit so first + i cannot overflow; from 3 over 7 gives 0, 0, 0, 1, 1, 2, 2.
        const int k = StretchIndex(from, to, qint64(first) + i);
        picks[size_t(i)] = mirrored ? from - 1 - k : k;
    }
    return picks;
}

std::vector<int> ShownIndices(int pixels, int standsFor, int shown, int first, int count)
{
    // First the stretch of standsFor over |shown|, then each index is taken down to the real
    // picture; pixels 2, standsFor 4, shown 8: target 5 goes to 5 x 4 / 8 = 2, then 2 x 2 / 4 = 1.
    std::vector<int> picks = StretchIndices(standsFor, std::abs(shown), first, count, shown < 0);
    if (standsFor != pixels)
        for (int& k : picks) k = StretchIndex(pixels, standsFor, k);
    return picks;
}

void DrawShownPart(QImage& into, QPoint at, const QImage& picture, QSize standsFor, QSize shown, QRect area,
                   bool seeThrough)
{
    if (picture.isNull() || standsFor.isEmpty() || shown.width() == 0 || shown.height() == 0) return;
    // Only what lies on the shown picture and on the target is drawn.
    QRect part = area.intersected(QRect(0, 0, std::abs(shown.width()), std::abs(shown.height())));
    // The target's rectangle, moved into area coordinates, clips the part to what lands inside
    // `into`.
    part = part.intersected(into.rect().translated(area.topLeft() - at));
    if (part.isEmpty()) return;
    const QPoint to = at + (part.topLeft() - area.topLeft());
    const std::vector<int> cols = ShownIndices(picture.width(), standsFor.width(), shown.width(), part.left(), part.width());
    const std::vector<int> rows = ShownIndices(picture.height(), standsFor.height(), shown.height(), part.top(), part.height());
    // Converted so each row reads as 32-bit QRgb values.
    const QImage src = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < part.height(); ++i) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(rows[size_t(i)]));
        QRgb* d = reinterpret_cast<QRgb*>(into.scanLine(to.y() + i)) + to.x();
        for (size_t j = 0; j < cols.size(); ++j) {
            // With seeThrough, pure white (alpha forced on) leaves the target pixel as it is.
            const QRgb p = s[cols[j]] | 0xFF000000u;
            if (!seeThrough || p != 0xFFFFFFFFu) d[j] = p;
        }
    }
}

QImage StretchByRule(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty()) return QImage();
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return out;
    DrawShownPart(out, QPoint(0, 0), picture, picture.size(), size, out.rect(), false);
    return out;
}

TShownPicture ShownPicture(const QImage& picture, QSize standsFor, QSize shown)
{
    TShownPicture s;
    s.Picture = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // Sides made positive and at least 1, so a zero side still shows one pixel.
    s.Size = QSize(std::max(1, std::abs(shown.width())), std::max(1, std::abs(shown.height())));
    if (s.Picture.isNull() || standsFor.isEmpty()) {
        // Nothing to show: one pure white pixel.
        s.Picture = QImage(1, 1, QImage::Format_RGB32);
        s.Picture.fill(0xFFFFFFFFu);
        standsFor = QSize(1, 1);
    }
    // The signs come back so a negative side still mirrors the lists.
    const QSize to(shown.width() < 0 ? -s.Size.width() : s.Size.width(), shown.height() < 0 ? -s.Size.height() : s.Size.height());
    s.Cols = ShownIndices(s.Picture.width(), standsFor.width(), to.width(), 0, s.Size.width());
    s.Rows = ShownIndices(s.Picture.height(), standsFor.height(), to.height(), 0, s.Size.height());
    return s;
}
