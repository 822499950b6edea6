#pragma once
// The pictures that lie over the canvas view: the sample underlay (imMihon), the floating copy
// (imPaste) and the imported picture (imFace), each with the frame drawn round it, and the sixteen
// handles that stretch, rotate and flip the current one. All of them sit in the scroll box's client
// area and scroll with the canvas, as children of a scroll box do.
#include "Color.h"
#include "Keys.h"
#include "PixelStretch.h"
#include <QImage>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// A rectangle of the scroll box's client area whose width and height may be negative while a side
// is dragged past the opposite one.
struct TBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TBounds&) const = default;
};

// A widget over the canvas that moves with the scroll bars.
class TOverlay : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// The mouse as the floating images and handles report it: the pointer on the screen.
using TOverlayMouse = std::function<void(TMouseButton, TShiftState, QPoint screen)>;

// An overlay that reports the mouse pressed, moved and let go over it.
class TMouseOverlay : public TOverlay {
    Q_OBJECT
public:
    using TOverlay::TOverlay;
    TOverlayMouse OnMouseDown, OnMouseMove, OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The frame image of a floating image: 6 pixels wider and higher than it, placed 3 pixels up and
// left of it, with pure white (its transparent colour) showing what lies under it. Only the part
// that shows is ever drawn, so a frame round a picture zoomed far past the view costs what shows.
class TFrameImage : public TOverlay {
    Q_OBJECT
public:
    explicit TFrameImage(QWidget* parent, const QString& name);
    // The frame of a floating image of the given tag and size; sizes the frame image to match.
    void SetFrame(int tag, QSize imageSize);
    // What the frame image shows of `area` (its own coordinates), pure white see-through.
    QImage Shown(const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_tag = 0;
    QSize m_imageSize;
};

// What the steps of a rotation by the handles reuse from one to the next. The rotation holds them
// while it lasts, and its end frees them.
struct TTurnBuffers {
    QImage Part;
    std::vector<int> Columns, Rows;
    std::vector<qint64> TermX, TermY;
};

// A picture as the image showed it when a rotation took it (Source), turned by an angle about its
// centre (as RotateBitmap turns it), cut to a box of the turned picture (all of it when the box is
// empty) and mirrored as asked; never made whole unless asked for.
struct TTurnedView {
    std::shared_ptr<const TShownPicture> Source;
    double Angle = 0;
    QRect Box;
    bool MirrorH = false, MirrorV = false;
};

class TFloatingImage : public TMouseOverlay {
    Q_OBJECT
public:
    // tag: 0 sample, 1 copy, 2 import.
    TFloatingImage(QWidget* parent, const QString& name, int tag, TFrameImage* frame);
    const int Tag;
    TFrameImage* const Frame;

    // The picture, shown stretched over the image. It may stand for a larger picture (one imported
    // at a zoom that shows it larger than it is): shown as though stretched to that size first.
    // After a rotation it is its rotation source turned, which is made only when it is asked for
    // here (in fewer pixels, standing for it, when it would be far larger than the source's
    // picture): showing it, stretching, flipping and drawing it into the cell need only what shows.
    QImage Picture() const;
    QSize PictureSize() const;
    // `part` of the picture stretched to `size` as a commit stretches it, read where it is.
    QImage StretchedPart(QSize size, QRect part, bool halftone) const;
    void SetPicture(const QImage& picture, QSize standsFor = QSize());
    // The picture mirrored left to right (tag 0) or top to bottom (tag 1).
    void Flip(int tag);
    // Pure white shows what lies under the image; off only for the commit's flash.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);
    // The red flash of a commit: opaque, red where the picture shows, of `over` shown over the
    // image when given, else of the image's own picture; off shows the picture again.
    void Flash(bool on, const QImage& over = QImage());

    // Place and size in the scroll box's client area; a negative size shows the picture mirrored.
    TBounds Bounds() const;
    void SetBounds(const TBounds& b);
    int Left() const { return Bounds().Left; }
    int Top() const { return Bounds().Top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void MoveTo(int left, int top) { SetBounds({left, top, m_width, m_height}); }

    // The picture becomes the rotation source turned by Angle and cut to `box` of the turned
    // picture (all of it when empty).
    void ShowTurned(const QRect& box);
    bool Turned() const { return m_turned; }
    // While the rotation handles turn it, its steps reuse what they draw with; the rotation's end
    // frees that.
    void SetRotating(bool on);
    // What the image shows of `area` (its own coordinates), see-through where it is transparent.
    QImage Shown(const QRect& area);

    // The canvas place and size the zoom re-layout places the image from.
    QPoint StoredPos;
    QSize StoredSize;
    // 0 none since the last tool change or import, 2 stretched, 3 rotated, 4 flipped, 5 re-laid out.
    int LastTransform = 0;
    // Rotation since the rotation source was taken, in radians.
    double Angle = 0;
    std::shared_ptr<const TShownPicture> RotationSource;
    QSize RotationShownSize; // the screen size the rotation source stands for

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void drawPart(QImage& into, const QRect& area);
    TTurnedView turnedView() const;
    QImage m_picture, m_flashPicture;
    QSize m_standsFor;
    bool m_transparent = true, m_rotating = false, m_flash = false;
    bool m_turned = false;
    QRect m_box;
    bool m_mirrorH = false, m_mirrorV = false;
    int m_width = 0, m_height = 0;
    TTurnBuffers m_turnBuffers;
};

// A handle of the current floating image: a red square.
class THandle : public TMouseOverlay {
    Q_OBJECT
public:
    enum TKind { Stretch, Rotate, Flip };
    THandle(QWidget* parent, const QString& name, TKind kind, int tag);
    const TKind Kind;
    const int Tag;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The canvas view's scroll box: its overlays move with the content when the bars move.
class TScrollBox : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

protected:
    void scrollContentsBy(int dx, int dy) override;
};
