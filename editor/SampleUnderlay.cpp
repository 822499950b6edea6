/*
 * Makes and draws the sample underlay. FadedSample blends the sample into a white picture of its
 * size with FadeSampleImage. DrawUnderlay stretches that pale copy over a view rectangle through
 * DrawShownPart. ReadSamplePicture loads the file through the sheet reader.
 */
#include "SampleUnderlay.h"

#include "PixelStretch.h"
#include "SheetFile.h"
#include <algorithm>

void FadeSampleImage(QImage& target, QPoint offset, TColor skip, TColor fade, const QImage& source)
{
    const QRect overlap = source.rect().translated(offset).intersected(target.rect());
    if (overlap.isEmpty()) return;
    if (target.format() != QImage::Format_RGB32) target = target.convertToFormat(QImage::Format_RGB32);
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    // Only RGB is compared, so the alpha bits never decide what is skipped.
    const QRgb skipped = ToPixel(skip) & 0xFFFFFFu;
    const int fr = GetRValue(fade), fg = GetGValue(fade), fb = GetBValue(fade);
    // Integer blend per channel; over white with F 179 and a black sample: (179 x 255 + 76 x 0) /
    // 255 = 179.
    auto blend = [](int f, int t, int s) { return (f * t + (255 - f) * s) / 255; };
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        QRgb* d = reinterpret_cast<QRgb*>(target.scanLine(y));
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y - offset.y()));
        for (int x = overlap.left(); x <= overlap.right(); ++x) {
            const QRgb p = s[x - offset.x()];
            if ((p & 0xFFFFFFu) == skipped) continue;
            const QRgb t = d[x];
            d[x] = qRgb(blend(fr, qRed(t), qRed(p)), blend(fg, qGreen(t), qGreen(p)), blend(fb, qBlue(t), qBlue(p)));
        }
    }
}

QImage FadedSample(const QImage& sample)
{
    QImage faded(sample.size(), QImage::Format_RGB32);
    if (faded.isNull()) return faded;
    faded.fill(ToPixel(clWhite));
    FadeSampleImage(faded, QPoint(0, 0), clWhite, kSampleFadeColor, sample);
    return faded;
}

void DrawUnderlay(QImage& view, const QImage& faded, const QRect& at)
{
    if (faded.isNull() || at.width() < 1 || at.height() < 1) return;
    const QRect shown = at.intersected(view.rect());
    if (shown.isEmpty()) return;
    // The area is given relative to `at`, so the faded picture is stretched over at.size() and
    // only the visible part is read.
    DrawShownPart(view, shown.topLeft(), faded, faded.size(), at.size(), shown.translated(-at.topLeft()), false);
}

bool ReadSamplePicture(const QString& path, QImage& out, QString& error, int& fileError)
{
    // Read as a sheet of one-pixel cells: the same formats, checks and caps, any size.
    QImage picture;
    // One-pixel cells accept any size; `out` is set only on success, so a refusal leaves it
    // unchanged.
    if (!ReadSheetFile(path, picture, error, 1, 1, &fileError)) return false;
    out = picture;
    return true;
}
