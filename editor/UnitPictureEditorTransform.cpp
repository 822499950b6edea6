// ピクモ's main form: the floating images under the mouse — moving them in whole canvas pixels
// (Shift keeps one axis), stretching by the eight stretch handles, rotating about the centre by the
// four rotation handles, and flipping by the four flip handles.
#include "UnitPictureEditor.h"

#include "FloatingTransform.h"
#include "MathUtil.h"
#include <QScrollArea>
#include <QToolButton>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// With Shift held, the first move that goes farther along one axis than the other picks that axis
// (1 keeps x, 2 keeps y), and the other coordinate is then pinned to the anchor; a tie leaves the
// pointer free until one axis leads. Example: anchor (100,100) and pointer (110,104) give axis 1
// and return (110,100).
QPoint TFormPictureEditor::lockedPointer(QPoint screen)
{
    if (!Engine.ShiftHeld) return screen;
    if (m_shiftAxis == 0) {
        const int ox = std::abs(screen.x() - m_shiftAnchor.x()), oy = std::abs(screen.y() - m_shiftAnchor.y());
        if (ox > oy) m_shiftAxis = 1;
        else if (oy > ox) m_shiftAxis = 2;
        else return screen;
    }
    if (m_shiftAxis == 1) screen.setY(m_shiftAnchor.y());
    else screen.setX(m_shiftAnchor.x());
    return screen;
}

// ---------------------------------------------------------------------------------------------
// Moving

void TFormPictureEditor::floatMouseDown(TFloatingImage* f, TMouseButton button, TShiftState shift, QPoint screen)
{
    // The press tells whether Shift and Ctrl are down, also when their keys went to another window.
    Engine.ShiftHeld = shift.testFlag(ShiftFlag::Shift);
    Engine.CtrlCopy = shift.testFlag(ShiftFlag::Ctrl);
    CurrentFloating = f;
    // The imported picture has its own set of transform buttons; every other floating image shares
    // the range set.
    const bool face = f == imFace;
    // Pressing the image while one of its transform buttons is down leaves that mode by choosing
    // the current tool again.
    for (QToolButton* b : {face ? sbFaceReform : sbRgReform, face ? sbFaceRotate : sbRgRotate,
                           face ? sbFaceReverse : sbRgReverse})
        if (b->isChecked()) {
            ReselectToolButton();
            break;
        }
    // Other buttons still make this the current image and record Shift and Ctrl, but start no
    // drag.
    if (button != TMouseButton::mbLeft) return;
    Engine.ClearSelection();
    // The tool is off during the drag; floatMouseUp restores the saved kind.
    Engine.ToolKind = skNone;
    SetToolCursor(0);
    m_drag.PointerStart = screen;
    m_drag.Start = f->Bounds();
    m_drag.Moving = true;
    // Each press starts a fresh axis choice for Shift.
    m_shiftAnchor = screen;
    m_shiftAxis = 0;
    PlaceTransformHandles();
    repaintView();
}

void TFormPictureEditor::floatMouseMove(TFloatingImage* f, TShiftState shift, QPoint screen)
{
    if (!m_drag.Moving || !shift.testFlag(ShiftFlag::Left)) return;
    const QPoint d = lockedPointer(screen) - m_drag.PointerStart;
    // Whole canvas pixels only, so that a commit lands where the image shows.
    const QPoint start = contentOf(QPoint(m_drag.Start.Left, m_drag.Start.Top));
    // The start and the offset are each turned into canvas units before adding, so the image steps
    // in whole canvas pixels.
    placeFloating(f, QPoint(viewStart(Engine.ToCanvas(start.x()) + Engine.ToCanvas(d.x())),
                            viewStart(Engine.ToCanvas(start.y()) + Engine.ToCanvas(d.y()))));
}

void TFormPictureEditor::floatMouseUp(TFloatingImage* f)
{
    if (!m_drag.Moving) return;
    m_drag.Moving = false;
    // The stored place is what later re-layouts put the image back to.
    storeFloatingPlace(f);
    PlaceTransformHandles();
    repaintView();
    SetToolCursorForTool();
    Engine.ToolKind = Engine.SavedToolKind;
}

// ---------------------------------------------------------------------------------------------
// Handles

void TFormPictureEditor::handleMouseDown(THandle* h, TMouseButton button, QPoint screen)
{
    TFloatingImage* c = CurrentFloating;
    if (!c) return;
    HideFloatingFrame(c);
    // A flip acts at once on any button press, with no drag, and is remembered as transform 4.
    if (h->Kind == THandle::Flip) {
        c->Flip(h->Tag);
        DrawFloatingFrame(c);
        c->LastTransform = 4;
        return;
    }
    if (button != TMouseButton::mbLeft) {
        DrawFloatingFrame(c);
        return;
    }
    m_drag.PointerStart = m_drag.LastPoint = screen;
    m_drag.Start = c->Bounds();
    m_drag.HandleStart = h->pos();
    if (h->Kind == THandle::Stretch) {
        // Width over height of the starting bounds, 1.0 when the height is zero; a 40×20 image
        // gives 2.0.
        m_drag.Ratio = m_drag.Start.Height != 0 ? double(m_drag.Start.Width) / m_drag.Start.Height : 1.0;
        m_drag.Stretching = true;
    } else {
        // After a rotation (3) the earlier source is kept, so further turns start from the same
        // picture and not from a turned copy.
        if (c->LastTransform != 3) TakeRotationSource(*c);
        m_drag.Centre = QPoint(c->Left() + c->Width() / 2, c->Top() + c->Height() / 2);
        // The centre is moved to screen coordinates to match the pointer positions the handles
        // report.
        m_drag.CentreScreen = ScrollBox1->viewport()->mapToGlobal(m_drag.Centre);
        m_drag.Rotated = false;
        m_drag.Rotating = true;
    }
    for (THandle* other : Handles)
        if (other != h) other->hide();
}

void TFormPictureEditor::handleMouseMove(THandle* h, TShiftState shift, QPoint screen)
{
    TFloatingImage* c = CurrentFloating;
    if (!c || !shift.testFlag(ShiftFlag::Left)) return;
    const QPoint d = screen - m_drag.PointerStart;
    if (m_drag.Stretching) {
        const bool heightLed = c->StoredSize.width() < c->StoredSize.height();
        c->SetBounds(StretchBounds(m_drag.Start, h->Tag, d, m_drag.Ratio, heightLed));
        // The grabbed handle follows the pointer along the edge it moves.
        const bool sideX = h->Tag == stHL || h->Tag == stHR, sideY = h->Tag == stVT || h->Tag == stVB;
        // A side handle moves only across its edge: stHL and stHR keep their y, stVT and stVB keep
        // their x, and corners follow both.
        h->move(m_drag.HandleStart + QPoint(sideY ? 0 : d.x(), sideX ? 0 : d.y()));
        return;
    }
    if (!m_drag.Rotating) return;
    h->move(m_drag.HandleStart + d);
    // The turn is applied only once it reaches 5 degrees; LastPoint moves only then, so small
    // moves add up instead of being lost.
    const double delta = AngleOf(m_drag.CentreScreen, m_drag.LastPoint) - AngleOf(m_drag.CentreScreen, screen);
    if (std::fabs(delta) < 5) return;
    m_drag.LastPoint = screen;
    m_drag.Rotated = true;
    c->Angle += delta * kPi / 180;
    ShowTurned(*c, m_drag.Centre);
}

void TFormPictureEditor::handleMouseUp(THandle*)
{
    TFloatingImage* c = CurrentFloating;
    if (!c) return;
    if (m_drag.Stretching) {
        m_drag.Stretching = false;
        bool flipH = false, flipV = false;
        // Dragging past the opposite edge gives negative sizes; these become positive bounds, and
        // the image is flipped to match.
        TBounds b = PositiveBounds(c->Bounds(), flipH, flipV);
        if (flipH) c->Flip(0);
        if (flipV) c->Flip(1);
        b.Width = std::max(1, b.Width);
        b.Height = std::max(1, b.Height);
        c->SetBounds(b);
        finishTransform(c, 2);
    } else if (m_drag.Rotating) {
        m_drag.Rotating = false;
        // Without a single applied step there is nothing to finish, but the image is still placed
        // and recorded as rotated.
        if (m_drag.Rotated) FinishTurn(*c, Engine.EraserColor);
        finishTransform(c, 3);
    }
}

void TFormPictureEditor::finishTransform(TFloatingImage* c, int transform)
{
    placeFloating(c, contentOf(QPoint(c->Left(), c->Top())));
    // The stored size in canvas pixels is never below 1.
    c->StoredSize = QSize(std::max(1, Engine.ToCanvas(c->Width())), std::max(1, Engine.ToCanvas(c->Height())));
    storeFloatingPlace(c);
    if (c == imFace) ImportDisplaySize = QSize(c->Width(), c->Height());
    c->LastTransform = transform;
    PlaceTransformHandles();
    DrawFloatingFrame(c);
}
