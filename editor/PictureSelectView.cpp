/*
 * Draws the import dialog's view as a widget. Render builds an RGB32 tile for a requested area in
 * three layers: a background or flash fill, the picture stretched to the widget's size by
 * StretchIndex with pure white left showing the fill, and the cut outline and dot drawn in
 * not-xor. paintEvent blits that tile. The mouse and leave events only pass on to the optional
 * callbacks, with positions truncated to whole view pixels.
 */
#include "PictureSelectView.h"

#include "EditorGdi.h"
#include "PaintBox.h"
#include "PixelStretch.h"
#include <QMouseEvent>
#include <QPainter>
#include <vector>

TPictureSelectView::TPictureSelectView(QWidget* parent) : QWidget(parent)
{
    // Render fills every pixel of the area, so Qt need not clear behind the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a pressed button also reach OnMouseMove.
    setMouseTracking(true);
    resize(0, 0);
}

QImage TPictureSelectView::Render(const QRect& wanted) const
{
    const QRect area = wanted.intersected(rect());
    QImage tile(area.size(), QImage::Format_RGB32);
    // An empty area or a failed allocation gives a null tile, which paints nothing.
    if (tile.isNull()) return tile;
    const QRgb back = ToPixel(BackColor), flashMask = ToPixel(OutlineColor);
    tile.fill(Flash ? flashMask : back);
    const QImage* pic = Picture;
    if (pic && !pic->isNull() && width() > 0 && height() > 0) {
        // Stretched as the editor stretches every picture; only the part asked for is read.
        const std::vector<int> column = StretchIndices(pic->width(), width(), area.left(), area.width());
        const QRgb white = ToPixel(clWhite);
        for (int y = 0; y < area.height(); ++y) {
            // Picture row for this view row; for a picture 50 tall in a widget 100 tall, view row
            // 7 reads 7 x 50 / 100 = 3.
            const int py = StretchIndex(pic->height(), height(), area.top() + y);
            const QRgb* s = reinterpret_cast<const QRgb*>(pic->constScanLine(py));
            QRgb* d = reinterpret_cast<QRgb*>(tile.scanLine(y));
            for (int x = 0; x < area.width(); ++x) {
                // Alpha is forced on, so the compare with white and the written pixel ignore the
                // picture's alpha bits.
                const QRgb c = s[column[size_t(x)]] | 0xFF000000u;
                // While flashing, every pixel, white included, is masked by the outline colour;
                // otherwise pure white is skipped so the fill stays.
                if (Flash) d[x] = c & flashMask;
                else if (c != white) d[x] = c;
            }
        }
    }
    // A not-xor pen keeps the outline visible over any colour; its width is at least 1.
    const TPen pen{OutlineColor, std::max(1, OutlineWidth), TPenStyle::psSolid, TPenMode::pmNotXor};
    if (Outline && !Outline->Empty()) {
        TCutOutline shown = *Outline;
        // Outline points are picture pixels, so they go to view coordinates here, and the offset
        // then moves them into the tile; the clear brush and open line draw only the edge.
        for (QPoint& p : shown.Points) p = Zoom.PictureToScreenPoint(p);
        DrawOutline(tile, shown, pen, TBrush{clWhite, TBrushStyle::bsClear}, false, -area.topLeft());
    }
    if (DotShown)
        StrokeDot(tile, Zoom.PictureToScreenPoint(Dot) - area.topLeft(), TGeoPen{pen.Width, OutlineColor, gpsSolid},
                  TPenMode::pmNotXor);
    return tile;
}

void TPictureSelectView::paintEvent(QPaintEvent* e)
{
    const QRect area = e->rect().intersected(rect());
    if (area.isEmpty()) return;
    QPainter(this).drawImage(area.topLeft(), Render(area));
}

void TPictureSelectView::mousePressEvent(QMouseEvent* e)
{
    if (OnMouseDown)
        OnMouseDown(MouseButtonOf(e->button()), ShiftStateOf(e->modifiers(), e->buttons()), int(e->position().x()),
                    int(e->position().y()));
}

void TPictureSelectView::mouseMoveEvent(QMouseEvent* e)
{
    if (OnMouseMove)
        OnMouseMove(ShiftStateOf(e->modifiers(), e->buttons()), int(e->position().x()), int(e->position().y()));
}

void TPictureSelectView::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnMouseUp)
        OnMouseUp(MouseButtonOf(e->button()), ShiftStateOf(e->modifiers(), e->buttons()), int(e->position().x()),
                  int(e->position().y()));
}

void TPictureSelectView::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    if (OnLeave) OnLeave();
}
