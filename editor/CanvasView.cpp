/*
 * Holds the editor's custom widgets. The canvas view keeps an off-screen RGB32 surface: Invalidate
 * only marks it dirty and schedules a paint, and the next paint event runs OnPaint once to redraw
 * the surface before copying the exposed rectangle to the screen, so anything drawn straight onto
 * the surface in between shows only until that redraw. Mouse events are handed to the
 * std::function callbacks, with positions cut to whole pixels. The ghost and strip widgets draw
 * only the exposed part of their picture. The up-down is a spin box whose look comes from one
 * shared proxy style, and whose number is mirrored into a buddy edit box.
 */
#include "CanvasView.h"

#include "ClipboardCache.h"
#include "Color.h"
#include "EditorGeometry.h"
#include "PaintBox.h"
#include "PixelStretch.h"
#include <algorithm>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOptionSpinBox>

TCanvasView::TCanvasView(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers every pixel of the exposed rectangle from the surface, so Qt need not
    // clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, OnMouseMove would fire only while a button is held.
    setMouseTracking(true);
    SetViewSize(140, 70);
}

void TCanvasView::SetViewSize(int w, int h)
{
    w = std::max(1, w);
    h = std::max(1, h);
    // The surface is only reallocated when the size changes, which drops its picture and starts it
    // white; the same size keeps what was drawn.
    if (m_surface.size() != QSize(w, h)) {
        m_surface = QImage(w, h, QImage::Format_RGB32);
        m_surface.fill(ToPixel(clWhite));
    }
    resize(w, h);
    Invalidate();
}

void TCanvasView::Invalidate()
{
    m_dirty = true;
    update();
}

void TCanvasView::RepaintNow()
{
    // The flag is cleared before OnPaint, so the paint event that update() schedules only copies
    // the surface and does not call OnPaint a second time.
    m_dirty = false;
    if (OnPaint) OnPaint();
    update();
}

void TCanvasView::paintEvent(QPaintEvent* e)
{
    // However many Invalidate calls came before, the full redraw through OnPaint runs once, here;
    // without the flag set, only the surface is copied, so previews drawn onto it stay visible.
    if (m_dirty) {
        m_dirty = false;
        if (OnPaint) OnPaint();
    }
    QPainter p(this);
    const QRect r = e->rect();
    // The surface is the widget's size, so the exposed rectangle is copied from the same
    // coordinates.
    p.drawImage(r.topLeft(), m_surface, r);
}

void TCanvasView::mousePressEvent(QMouseEvent* e)
{
    if (OnMouseDown)
        OnMouseDown(MouseButtonOf(e->button()), ShiftStateOf(e->modifiers(), e->buttons()), int(e->position().x()),
                    int(e->position().y()));
}

void TCanvasView::mouseMoveEvent(QMouseEvent* e)
{
    if (OnMouseMove) OnMouseMove(ShiftStateOf(e->modifiers(), e->buttons()), int(e->position().x()), int(e->position().y()));
}

void TCanvasView::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnMouseUp)
        OnMouseUp(MouseButtonOf(e->button()), ShiftStateOf(e->modifiers(), e->buttons()), int(e->position().x()),
                  int(e->position().y()));
}

void TCanvasView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends press, release, double-click, release for a quick second click, so without this the
    // second press would never reach OnMouseDown.
    mousePressEvent(e);
}

TGhostImage::TGhostImage(QWidget* parent, const QImage& img, QSize standsFor)
    : QWidget(parent), m_img(img.convertToFormat(QImage::Format_RGB32)), m_standsFor(standsFor)
{
    // Mouse events pass through to the widget beneath, so a drag keeps reaching the canvas while
    // the ghost follows the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage TGhostImage::Shown(const QRect& area) const
{
    // A premultiplied pixel of 0 is fully transparent, so whatever DrawShownPart leaves untouched
    // lets the view show through.
    QImage part(area.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(0);
    DrawShownPart(part, QPoint(0, 0), m_img, m_standsFor, size(), area, true);
    return part;
}

void TGhostImage::paintEvent(QPaintEvent* e)
{
    // Only the part that shows is drawn: a ghost may stretch far past the view.
    const QRect r = e->rect();
    QPainter(this).drawImage(r.topLeft(), Shown(r));
}

TStripView::TStripView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStripView::SetPicture(const QImage* sheet, const QRect& cell)
{
    m_sheet = sheet;
    m_cell = cell;
    // The widget takes the sheet's size; with a null sheet it keeps its old size and paints only
    // the window colour.
    if (m_sheet) resize(m_sheet->size());
    update();
}

void TStripView::DrawCellFrame(QImage& img, const QRect& cell)
{
    const QRgb red = ToPixel(clRed);
    auto fill = [&](int x, int y, int w, int h) {
        // Each bar is clipped to the image, so a cell reaching past the edge draws only its part
        // inside. For a cell at (10,0) of 32×48, the bars are rows 0–1 and 46–47 and columns 10–11
        // and 40–41.
        const QRect r = QRect(x, y, w, h).intersected(img.rect());
        for (int yy = r.top(); yy <= r.bottom(); ++yy) {
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
            std::fill(line + r.left(), line + r.right() + 1, red);
        }
    };
    fill(cell.left(), cell.top(), cell.width(), 2);
    fill(cell.left(), cell.bottom() - 1, cell.width(), 2);
    fill(cell.left(), cell.top(), 2, cell.height());
    fill(cell.right() - 1, cell.top(), 2, cell.height());
}

void TStripView::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect r = e->rect();
    p.fillRect(r, palette().color(QPalette::Window));
    if (!m_sheet) return;
    p.drawImage(r.topLeft(), *m_sheet, r);
    // Only the frame's part of the strip is drawn again, with the frame on it.
    const QRect f = m_cell.intersected(r);
    if (f.isEmpty()) return;
    // The frame goes onto a copy, so the caller's sheet is never written; the painter clips the
    // whole cell to the update region.
    QImage cell = m_sheet->copy(m_cell);
    DrawCellFrame(cell, QRect(QPoint(0, 0), m_cell.size()));
    p.drawImage(m_cell.topLeft(), cell);
}

void TStripView::mousePressEvent(QMouseEvent* e)
{
    if (OnMouseDown) OnMouseDown(int(e->position().x()), int(e->position().y()));
}

namespace {

// The up-down's look on any platform style: its two arrow buttons share the whole control, one
// above the other, and there is no edit field beside them.
class TUpDownStyle : public QProxyStyle {
public:
    // The proxy wraps a fresh instance of the application's current style, so bevels and arrows
    // keep the platform look.
    TUpDownStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc, const QWidget* w) const override
    {
        if (cc != CC_SpinBox) return QProxyStyle::subControlRect(cc, opt, sc, w);
        const QRect r = opt->rect;
        // For a control 21 pixels high, half is 10: the up button gets the top 10 rows and the
        // down button the remaining 11.
        const int half = r.height() / 2;
        switch (sc) {
        case SC_SpinBoxUp: return QRect(r.left(), r.top(), r.width(), half);
        case SC_SpinBoxDown: return QRect(r.left(), r.top() + half, r.width(), r.height() - half);
        case SC_SpinBoxFrame: return r;
        // The edit field and every other part get an empty rectangle, so the spin box's line edit
        // is laid out with no room.
        default: return QRect();
        }
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionSpinBox*>(opt);
        if (cc != CC_SpinBox || !box) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        for (const SubControl sc : {SC_SpinBoxUp, SC_SpinBoxDown}) {
            const bool up = sc == SC_SpinBoxUp;
            QStyleOptionButton button;
            // Copying the whole-control option carries its palette, direction and state over to
            // the button.
            button.QStyleOption::operator=(*opt);
            button.rect = subControlRect(cc, opt, sc, w);
            // Focus and press are cleared from the shared state, so only the arrow that is
            // actually held is drawn pressed.
            button.state &= ~(State_Sunken | State_HasFocus);
            // An arrow that cannot step, at the end of the range, is drawn disabled and without
            // hover.
            if (!(box->stepEnabled & (up ? QAbstractSpinBox::StepUpEnabled : QAbstractSpinBox::StepDownEnabled)))
                button.state &= ~(State_Enabled | State_MouseOver);
            else if (box->activeSubControls == sc && (opt->state & State_Sunken))
                button.state |= State_Sunken;
            else
                button.state |= State_Raised;
            drawPrimitive(PE_PanelButtonBevel, &button, p, w);
            QStyleOption arrow = button;
            // The arrow sits 2 pixels in from the bevel's sides and 1 from its top and bottom.
            arrow.rect = button.rect.adjusted(2, 1, -2, -1);
            drawPrimitive(up ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, &arrow, p, w);
        }
    }
};

QStyle* UpDownStyle()
{
    // Shared by every up-down for the whole run; a widget never owns its style.
    static QStyle* style = new TUpDownStyle;
    return style;
}

} // namespace

bool TMemo::canInsertFromMimeData(const QMimeData* source) const
{
    // When ModeOf yields a mode, the cache's answer for that mode decides; any other source, or
    // none, must carry text itself.
    if (const auto mode = TClipboardCache::ModeOf(source)) return TClipboardCache::Of().HasText(*mode);
    return source && source->hasText();
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source)) return;
    const auto mode = TClipboardCache::ModeOf(source);
    insertPlainText(mode ? TClipboardCache::Of().Text(*mode) : source->text());
}

TUpDown::TUpDown(QWidget* parent) : QSpinBox(parent)
{
    setStyle(UpDownStyle());
    // The line edit is kept but cannot be typed into or focused, and textFromValue gives empty
    // text, so the number shows only where the form or the buddy shows it.
    lineEdit()->setReadOnly(true);
    lineEdit()->setFocusPolicy(Qt::NoFocus);
    setFixedWidth(17);
}

void TUpDown::Associate(QLineEdit* edit)
{
    m_buddy = edit;
    connect(this, &QSpinBox::valueChanged, edit, [edit](int v) {
        // Text that already reads as the value is left alone, so typing " 5" is not rewritten
        // under the cursor.
        if (edit->text().trimmed() != QString::number(v)) edit->setText(QString::number(v));
    });
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        // setValue holds the number to the range, while the blocker keeps valueChanged from
        // writing the clamped number back into the box mid-typing; typing 120 against a maximum of
        // 100 sets 100 but leaves 120 shown. Other valueChanged listeners miss this change as
        // well. Text that is no number leaves the value as it was.
        const QSignalBlocker block(this);
        if (ok) setValue(v);
    });
    edit->installEventFilter(this);
}

bool TUpDown::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_buddy && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // stepBy keeps to the range and emits valueChanged, which writes the new number into
            // the buddy.
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed so the line edit does not also move its cursor.
            return true;
        }
    }
    return QSpinBox::eventFilter(o, e);
}

QString CssColor(TColor c)
{
    // Each channel is two lower-case hex digits padded with '0': red 255, green 8, blue 0 gives
    // "#ff0800".
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
        .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
        .arg(GetBValue(c), 2, 16, QLatin1Char('0'));
}

TColorPanel::TColorPanel(QWidget* parent, const QString& name, int tag) : QLabel(parent), Tag(tag)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    // The style sheet is applied at once, so a new panel shows white with a black caption and a
    // thin grey border.
    restyle();
}

void TColorPanel::SetColor(TColor c)
{
    m_color = c;
    restyle();
}

void TColorPanel::SetCaptionColor(TColor c)
{
    m_caption = c;
    restyle();
}

void TColorPanel::SetBorder(bool on)
{
    m_border = on;
    restyle();
}

void TColorPanel::restyle()
{
    // The selected panel's border stands out against its own colour.
    const QString border = m_border ? QStringLiteral("3px solid %1").arg(CssColor(ContrastTextColor(m_color)))
                                    : QStringLiteral("1px solid #a0a0a0");
    // Every setter rebuilds the whole style sheet from the three fields.
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: %3; }").arg(CssColor(m_color), CssColor(m_caption), border));
}

void TColorPanel::mousePressEvent(QMouseEvent* e)
{
    // The raw event is passed on, so the handler reads the button and the position itself.
    if (OnMouseDown) OnMouseDown(e);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnMouseUp) OnMouseUp(e);
}
