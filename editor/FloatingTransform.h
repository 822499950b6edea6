#pragma once
// The arithmetic of the floating images' transforms: stretching by a handle, where the handles go,
// rotating a picture about its centre and trimming what the rotation left empty, flipping, the
// frames, the arrow-key step, and turning clipboard pictures and typed text into pictures.
#include "Canvas.h"
#include "EditorGeometry.h"
#include "FloatingImage.h"
#include <QStringList>
#include <vector>

// Stretch handle tags: the four sides, then the four corners.
enum TStretchTag { stHL = 0, stHR, stVT, stVB, stLT, stRT, stLB, stRB };

// The image's rectangle while a stretch handle is dragged by d from start. Corners keep the
// aspect ratio (start width / start height): with heightLed the height follows the pointer and the
// width the ratio, else the other way round; the corner opposite the handle stays put.
TBounds StretchBounds(const TBounds& start, int tag, QPoint d, double ratio, bool heightLed);
// The rectangle with a positive size; flipH or flipV tells that a side went past the other.
TBounds PositiveBounds(const TBounds& b, bool& flipH, bool& flipV);

// The handles of a set around an image's rectangle, in their tag order: stretch HL, HR, VT, VB, LT,
// RT, LB, RB; rotation LT, RT, LB, RB; flip HL, HR, VT, VB. size is clamped to 6..12.
std::vector<QRect> HandleRects(THandle::TKind set, const QRect& image, int size);

// The size of a w x h picture turned by theta radians.
QSize RotatedSize(QSize size, double theta);
// The picture turned by theta about its centre (clockwise on the screen for a positive angle),
// nearest pixel; what lies outside the source takes the fill colour.
QImage RotateBitmap(const QImage& source, double theta, TColor fill);
// `area` of a turned view shown over `shown` (negative sides mirror it), drawn into `into` with
// area's top-left at `at`; only those pixels are computed. With `seeThrough` pure white and what
// lies outside the source leave what is under them; without, the outside is pure white.
void DrawTurnedPart(QImage& into, QPoint at, const TTurnedView& view, QSize shown, QRect area, bool seeThrough,
                    TTurnBuffers& reuse);
// The size of the picture a turned view stands for, and that picture made (pure white outside the
// source): whole, unless it would hold more pixels than a few megapixels and than the source's
// picture, when it is made with that many pixels in its shape, standing for it.
QSize TurnedSize(const TTurnedView& view);
QImage MakeTurned(const TTurnedView& view);
// `part` of the picture of a turned view stretched to `size` (EditorGdi's StretchPicturePart),
// reading the turned picture a band of rows at a time where it is needed.
QImage StretchTurnedPart(const TTurnedView& view, QSize size, QRect part, bool halftone);
// The smallest box of the source turned by theta that holds every pixel neither outside the source
// nor the transparent colour; empty when there is none. It is found from where the source's
// picture has such pixels, with only the turned rows and columns at its edges looked at.
QRect TurnedBox(const TShownPicture& source, double theta, TColor transparent);

// A rotation by the handles. At the press a new rotation source: the picture as the image shows it,
// stretched to the image's size, which is kept as the pixel each shown column and row takes, never
// made (a huge picture at a high zoom, as shown in fewer pixels standing for that). Each step only
// places the image, at the turned size, which then shows its source turned (drawing just what
// shows); the release trims from the turned picture what the rotation left empty round it, and
// that becomes the image's picture, made only when its pixels are needed.
// RotationSourceSize: the pixels a picture of `shown` is made in when it may hold `pixels` at most.
QSize RotationSourceSize(QSize shown, qint64 pixels);
void TakeRotationSource(TFloatingImage& image);
void ShowTurned(TFloatingImage& image, QPoint centre);
void FinishTurn(TFloatingImage& image, TColor transparent);
// The smallest rectangle holding every pixel that is not the transparent colour; empty when none.
QRect OpaqueBounds(const QImage& picture, TColor transparent);
// The picture mirrored left to right (tag 0) or top to bottom (tag 1).
QImage FlipBitmap(const QImage& picture, int tag);

// The frame picture of a floating image of the given size: the sample's solid frame (tag 0), the
// copy's dashes (1) or the import's solid frame (2), in red on pure white.
QImage FrameBitmap(int tag, QSize imageSize);
// The red of that frame picture over `part`, whose top-left is `origin` in the frame picture.
void DrawFramePart(QImage& part, QPoint origin, int tag, QSize imageSize);

// The screen pixels an arrow key moves a floating image by: the fewest that make a canvas pixel.
int ArrowStep(const TViewScale& scale);

// A clipboard picture as the editor takes it: see-through parts over pure white, 24-bit colour.
QImage ComposeOverWhite(const QImage& picture);

// The picture of typed lines: each line at x 0, one below the other with the spacing between
// lines; as wide as the widest line, never smaller than one pixel.
QSize TextPictureSize(const QStringList& lines, const TFont& font, int spacing);
QImage TextPicture(const QStringList& lines, const TFont& font, int spacing);
