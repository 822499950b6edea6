#pragma once
// The one rule by which ピクモ shows a picture at another size: pixel i of a picture `from` pixels
// long stretched over `to` pixels shows source pixel i x from / to (integer division), the source
// pixel under the leading edge of pixel i. Drawn shape records, the ghosts that follow the pointer
// while shapes move, the floating images, the sample under the canvas and the zoomed view all use
// it, so that what follows the pointer is exactly what a release draws. Growing repeats pixels;
// shrinking keeps the first of each group.
#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

inline int StretchIndex(qint64 from, qint64 to, qint64 i)
{
    return to > 0 ? int(i * from / to) : 0;
}

// The source pixels of pixels first .. first + count - 1 of `from` stretched over `to`; mirrored,
// of the picture mirrored first (its pixel k is then the source's from - 1 - k).
std::vector<int> StretchIndices(int from, int to, int first, int count, bool mirrored = false);

// A picture that stands for a larger one: `pixels` wide, shown as though it were first stretched
// by the rule to `standsFor` and then shown over `shown` (mirrored when `shown` is negative). Both
// stretches go by the rule; the larger picture is never made.
std::vector<int> ShownIndices(int pixels, int standsFor, int shown, int first, int count);

// Draws `area` of a picture shown over `shown` (negative sides mirror it), as it stands for a
// picture of `standsFor`, into `into` with area's top-left at `at`. With `seeThrough`, pure white
// leaves what lies under it. `into` is RGB32 or ARGB32 (premultiplied or not); the picture RGB32.
void DrawShownPart(QImage& into, QPoint at, const QImage& picture, QSize standsFor, QSize shown, QRect area,
                   bool seeThrough);

// The whole picture stretched to `size` by the rule.
QImage StretchByRule(const QImage& picture, QSize size);

// A picture as it shows over `Size` pixels, stretched by the rule (standing for a picture of
// another size, mirrored along a negative side, as DrawShownPart shows it): its pixel (x, y) is
// Picture's (Cols[x], Rows[y]). Only the pixel each column and row shows is kept, so the stretched
// picture costs a number a column and a row, whatever the zoom.
struct TShownPicture {
    QImage Picture; // RGB32
    QSize Size;     // positive
    std::vector<int> Cols, Rows;
};
TShownPicture ShownPicture(const QImage& picture, QSize standsFor, QSize shown);
