/*
 * Puts the floating pictures, their frames and their handles over the canvas view. The mouse
 * overlays pass press, move and release to their callbacks, with the pointer's screen position. A
 * frame image draws its frame onto white and turns pure white see-through. A floating image holds
 * either a plain picture with the size it stands for, or, after ShowTurned, a turned view of its
 * rotation source that is built only for the part being drawn. Each paint draws only the exposed
 * rectangle, and while a rotation lasts it reuses the turn buffers.
 */
#include "FloatingImage.h"
#include "EditorGdi.h"
#include "FloatingTransform.h"
#include "PaintBox.h"
#include "PixelStretch.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// An unset callback gets nothing. On a release, Qt's buttons() no longer includes the button let
// go, so that button is passed on its own.
void Report(const TOverlayMouse& handler, QMouseEvent* e, bool release)
{
    if (!handler) return;
    // A release reports the button let go; a move the buttons held.
    const TShiftState shift = ShiftStateOf(e->modifiers(), release ? Qt::MouseButtons(e->button()) : e->buttons());
    handler(MouseButtonOf(e->button()), shift, e->globalPosition().toPoint());
}

} // namespace

void TMouseOverlay::mousePressEvent(QMouseEvent* e)
{
    Report(OnMouseDown, e, false);
}

void TMouseOverlay::mouseMoveEvent(QMouseEvent* e)
{
    Report(OnMouseMove, e, false);
}

void TMouseOverlay::mouseReleaseEvent(QMouseEvent* e)
{
    Report(OnMouseUp, e, true);
}

TFrameImage::TFrameImage(QWidget* parent, const QString& name) : TOverlay(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TFrameImage::SetFrame(int tag, QSize imageSize)
{
    m_tag = tag;
    m_imageSize = imageSize;
    // Three pixels of frame on each side, so the frame is 6 wider and 6 higher than the image.
    resize(imageSize + QSize(6, 6));
    update();
}

QImage TFrameImage::Shown(const QRect& area) const
{
    QImage part(area.size(), QImage::Format_RGB32);
    part.fill(ToPixel(clWhite));
    DrawFramePart(part, area.topLeft(), m_tag, m_imageSize);
    // Pure white shows what lies under the frame.
    QImage shown(area.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(0);
    // Pixels left pure white, whatever their alpha byte, stay fully transparent (0). Every other
    // pixel is copied with its alpha forced to opaque.
    for (int y = 0; y < part.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((s[x] | 0xFF000000u) != 0xFFFFFFFFu) d[x] = s[x] | 0xFF000000u;
    }
    return shown;
}

void TFrameImage::paintEvent(QPaintEvent* e)
{
    const QRect r = e->rect();
    QPainter(this).drawImage(r.topLeft(), Shown(r));
}

TFloatingImage::TFloatingImage(QWidget* parent, const QString& name, int tag, TFrameImage* frame)
    : TMouseOverlay(parent), Tag(tag), Frame(frame)
{
    setObjectName(name);
    hide();
}

void TFloatingImage::SetPicture(const QImage& picture, QSize standsFor)
{
    // The drawing code reads 32-bit pixels, so other formats are converted once here.
    m_picture = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // With no valid size given, the picture stands for itself.
    m_standsFor = standsFor.isValid() ? standsFor : m_picture.size();
    m_turned = false;
    update();
}

TTurnedView TFloatingImage::turnedView() const
{
    return {RotationSource, Angle, m_box, m_mirrorH, m_mirrorV};
}

QImage TFloatingImage::Picture() const
{
    return m_turned ? MakeTurned(turnedView()) : m_picture;
}

QSize TFloatingImage::PictureSize() const
{
    return m_turned ? TurnedSize(turnedView()) : m_standsFor;
}

QImage TFloatingImage::StretchedPart(QSize size, QRect part, bool halftone) const
{
    if (m_turned) return StretchTurnedPart(turnedView(), size, part, halftone);
    return StretchPicturePart(m_picture, m_standsFor, size, part, halftone);
}

void TFloatingImage::Flip(int tag)
{
    // A turned picture is only toggled in its mirror flag, so no pixels are made. A plain picture
    // is flipped in its pixels.
    if (m_turned) (tag == 0 ? m_mirrorH : m_mirrorV) = !(tag == 0 ? m_mirrorH : m_mirrorV);
    else m_picture = FlipBitmap(m_picture, tag);
    update();
}

void TFloatingImage::ShowTurned(const QRect& box)
{
    m_turned = true;
    m_box = box;
    m_mirrorH = m_mirrorV = false;
    // The plain picture is dropped. From now on Picture() and PictureSize() are derived from
    // turnedView().
    m_picture = QImage();
    m_standsFor = QSize();
    update();
}

void TFloatingImage::SetTransparent(bool on)
{
    m_transparent = on;
    update();
}

void TFloatingImage::Flash(bool on, const QImage& over)
{
    m_flash = on;
    m_flashPicture = on ? over : QImage();
    update();
}

void TFloatingImage::SetRotating(bool on)
{
    m_rotating = on;
    // Assigning empty buffers frees what the rotation's steps kept.
    if (!on) m_turnBuffers = TTurnBuffers();
}

// Example: the widget at x = 100 with m_width = -30 gives Left = 130, the dragged side's start;
// SetBounds reverses this.
TBounds TFloatingImage::Bounds() const
{
    // The widget covers the rectangle made positive; its left edge is the right one while the
    // width is negative.
    return {m_width < 0 ? x() - m_width : x(), m_height < 0 ? y() - m_height : y(), m_width, m_height};
}

void TFloatingImage::SetBounds(const TBounds& b)
{
    m_width = b.Width;
    m_height = b.Height;
    // Example: Left 130 with Width -30 gives geometry left 100 and width 30.
    const int l = b.Width < 0 ? b.Left + b.Width : b.Left, t = b.Height < 0 ? b.Top + b.Height : b.Top;
    setGeometry(l, t, std::abs(b.Width), std::abs(b.Height));
    update();
}

void TFloatingImage::drawPart(QImage& into, const QRect& area)
{
    // Mirrored while a side is dragged past the other.
    const QSize shown(m_width, m_height);
    // The flash is always drawn opaque, so white stays visible in it.
    const bool seeThrough = m_transparent && !m_flash;
    if (m_flash && !m_flashPicture.isNull())
        DrawShownPart(into, QPoint(0, 0), m_flashPicture, m_flashPicture.size(), shown, area, false);
    else if (m_turned)
        DrawTurnedPart(into, QPoint(0, 0), turnedView(), shown, area, seeThrough, m_turnBuffers);
    else
        DrawShownPart(into, QPoint(0, 0), m_picture, m_standsFor, shown, area, seeThrough);
    if (!m_flash) return;
    // Only the red of what was drawn shows.
    const QRect drawn = QRect(QPoint(0, 0), area.size()).intersected(into.rect());
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(into.scanLine(y));
        // Keeps only the alpha and red bytes of each pixel.
        for (int x = drawn.left(); x <= drawn.right(); ++x) line[x] &= 0xFFFF0000u;
    }
}

QImage TFloatingImage::Shown(const QRect& area)
{
    QImage part(area.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(0);
    drawPart(part, area);
    return part;
}

void TFloatingImage::paintEvent(QPaintEvent* e)
{
    // Only the part that shows is drawn: a picture zoomed far past the view costs what shows.
    const QRect r = e->rect();
    QPainter p(this);
    if (!m_rotating) {
        p.drawImage(r.topLeft(), Shown(r));
        return;
    }
    // A rotation's steps draw into the part they keep.
    QImage& part = m_turnBuffers.Part;
    // The buffer only grows, taking the larger of each side. Example: a 200x100 buffer with a
    // 150x300 area becomes 200x300.
    if (part.width() < r.width() || part.height() < r.height())
        part = QImage(r.size().expandedTo(part.size()), QImage::Format_ARGB32_Premultiplied);
    // Only the area-sized top-left corner is cleared, because drawPart writes there and drawImage
    // reads only that corner.
    for (int y = 0; y < r.height(); ++y) std::fill_n(reinterpret_cast<QRgb*>(part.scanLine(y)), r.width(), 0u);
    drawPart(part, r);
    p.drawImage(r.topLeft(), part, QRect(QPoint(0, 0), r.size()));
}

THandle::THandle(QWidget* parent, const QString& name, TKind kind, int tag) : TMouseOverlay(parent), Kind(kind), Tag(tag)
{
    setObjectName(name);
    resize(7, 7);
    hide();
}

void THandle::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(255, 0, 0));
}

void TScrollBox::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Each overlay child of the viewport is shifted by the scroll delta; dx = -20 moves it 20
    // pixels left, along with the content.
    for (QObject* o : viewport()->children())
        if (auto* w = qobject_cast<TOverlay*>(o)) w->move(w->pos() + QPoint(dx, dy));
}
