// The picture import dialog: opening a picture, the zoomed view and its outline, cutting out and
// erasing, the dialog's undo, keys, wheel and auto-scroll, and OK.
#include "UnitPictureSelect.h"

#include "CanvasView.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Paths.h"
#include "PictureSelectView.h"
#include "SheetFile.h"
#include "UnitCryptAccess.h"
#include "UnitPicEffect.h"
#include "UnitSelectWidth.h"
#include "ZonedWheel.h"
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QWheelEvent>

// The view is given pointers to Working and Outline rather than copies, so every later edit to
// those two members shows on its next paint. The pointer position and both colour pickers are held
// as callables, and the rest of the dialog reads them only through these members.
TFormPictureSelect::TFormPictureSelect(QWidget* owner, TFormSelectWidth* widthDialog, const QString& pictureFolder,
                                       TColor opaqueWhite)
    : Form(owner), FormSelectWidth(widthDialog), m_opaqueWhite(opaqueWhite)
{
    setObjectName(QStringLiteral("FormPictureSelect"));
    SetCaption(QStringLiteral("画像の取り込み"));
    Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    Font.SetSize(9);
    ApplyFont();
    PointerPos = [] { return QCursor::pos(); };
    // The colour is changed in place only when the dialog returns a valid colour. On cancel it
    // returns false and leaves the colour as it was, so callers store the result only after a true
    // return.
    auto colourDialog = [this](TColor& colour) {
        const QColor c = QColorDialog::getColor(ToQColor(colour), this);
        if (!c.isValid()) return false;
        colour = FromQColor(c);
        return true;
    };
    cdBackColorExecute = colourDialog;
    cdSelectColorExecute = colourDialog;

    buildUi();
    // The zoom is read from the spin box before anything is painted, so the first RepaintView
    // already uses the box's starting value.
    m_zoom.Zoom = UpDown1->value();
    Image1->move(0, 0);
    Image1->Picture = &Working;
    Image1->Outline = &Outline;

    MyOpenPictureDialog1 = new TMyOpenPictureDialog(this);
    MyOpenPictureDialog1->Title = QStringLiteral("画像を開く");
    MyOpenPictureDialog1->InitialDir = pictureFolder;
    MyOpenPictureDialog1->Filter =
        QStringLiteral("BMP ﾌｧｲﾙ (*.bmp)|*.bmp|JPEG ﾌｧｲﾙ (*.jpg)|*.jpg|全種類 (*.bmp, *.jpg)|*.bmp;*.jpg");
    MyOpenPictureDialog1->DefaultExt = QStringLiteral("bmp");
    // This picks the third filter pair, the one that lists both kinds of picture.
    MyOpenPictureDialog1->FilterIndex = 3;
    MyOpenPictureDialog1->Options = ofHideReadOnly | ofNoChangeDir | ofFileMustExist | ofEnableSizing;

    FormPicEffect = new TFormPicEffect(this);
    // The timer drives AppIdle, and it is enabled only while an outline is being dragged. Mouse
    // down turns it on; mouse up and closing the dialog turn it off.
    tmAutoScroll = new GameTimer(this, 10, false);
    tmAutoScroll->OnTimer = [this] { AppIdle(); };
    // The undo buttons and menu items start out showing whatever the store holds before any
    // picture is opened.
    updateUndoButtons();
    RepaintView();
    resize(860, 640);
}

TFormPictureSelect::~TFormPictureSelect()
{
    // The view keeps raw pointers to this form's members, so they are cleared before those members
    // are destroyed.
    Image1->Picture = nullptr;
    Image1->Outline = nullptr;
}

void TFormPictureSelect::FormShow()
{
    pnImage->setFocus();
}

void TFormPictureSelect::FormClose(TCloseAction&)
{
    // Closed in the middle of a drag (Esc), the outline ends where it is.
    Dragging = false;
    // Stopping the timer here keeps AppIdle from scrolling after the dialog has closed.
    tmAutoScroll->SetEnabled(false);
}

void TFormPictureSelect::UpdateCaption()
{
    const QString title = QStringLiteral("画像の取り込み");
    // The path is shown relative to the program folder, and only while the file still exists. For
    // example, a file at the program folder's pics/a.bmp shows as "pics/a.bmp ～ " followed by the
    // title. Otherwise only the title is shown.
    if (!FileName.isEmpty() && FileExists(FileName))
        SetCaption(QDir(ProgramDir()).relativeFilePath(FileName) + QStringLiteral(" ～ ") + title);
    else
        SetCaption(title);
}

void TFormPictureSelect::reportRefusal(const QString& text)
{
    // Refusals share one pattern: a beep followed by a modal warning.
    MessageBeep(MB_ICONASTERISK);
    MessageDlg(text, TMsgDlgType::mtWarning, TMsgButtons::OK, this);
}

// ---------------------------------------------------------------------------------------------
// Opening

void TFormPictureSelect::sbOpenClick()
{
    // The open dialog starts at the file that is currently loaded.
    MyOpenPictureDialog1->FileName = FileName;
    if (!MyOpenPictureDialog1->Execute()) return;
    const QString path = MyOpenPictureDialog1->FileName;
    // The picture is read whole before anything of the one being cut is let go.
    QImage picture;
    QString error;
    int fileError = 0;
    // A failed read reports one of two things: a file access error code, shown by the shared
    // file-error dialog, or a text reason, shown under the file name. In both cases FileName,
    // Opened and Working stay as they were.
    if (!ReadImportPicture(path, picture, error, &fileError)) {
        if (fileError != 0) ShowFileAccessError(path, 0, fileError, this);
        else reportRefusal(QLatin1Char('"') + ExtractFileName(path) + QStringLiteral("\"\r\n") + error);
        return;
    }
    // The white conversion is applied before the picture is stored as Opened, so reopening brings
    // back the converted picture.
    if (cbChangeWhite->isChecked()) MakeInnerWhiteOpaque(picture, m_opaqueWhite);
    FileName = path;
    // Opened stays untouched as the source for sbReOpenClick, and every cut or erase acts on the
    // copy in Working.
    Opened = picture;
    Working = Opened;
    UpdateCaption();
    // The view is refitted to the new picture's size first. ResetUndo then makes this picture the
    // base state and drops any old outline.
    UpDown1Click();
    ResetUndo();
    RepaintView();
}

void TFormPictureSelect::sbReOpenClick()
{
    // Reopening returns to the picture as it was when opened. It discards every cut and the whole
    // undo history, but it does not read the file again.
    if (Opened.isNull()) return;
    Working = Opened;
    hideDot();
    UpDown1Click();
    ResetUndo();
    RepaintView();
}

// ---------------------------------------------------------------------------------------------
// The view and its zoom

void TFormPictureSelect::RepaintView()
{
    // Only the dialog's settings are copied into the view here and a paint is scheduled. The
    // view's size is set only by UpDown1Click.
    Image1->Zoom = m_zoom;
    Image1->BackColor = BackColor;
    Image1->OutlineColor = SelectColor;
    Image1->OutlineWidth = SelectWidth;
    Image1->update();
}

// The view is resized to the picture's size at the new zoom, and the scroll position is shifted by
// half the growth so the same middle stays in view. For example, a width going from 400 to 800
// with the scroll bar at 100 moves the bar to 300. A scroll bar at 0 stays at 0.
void TFormPictureSelect::UpDown1Click()
{
    m_zoom.Zoom = UpDown1->value();
    RepaintView();
    // With no picture, only the zoom setting is updated and the view keeps its size.
    if (Working.isNull() || Working.width() == 0) return;
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    const int keptH = h->value(), keptV = v->value();
    const QSize old = Image1->size();
    const QSize now(m_zoom.ViewLength(Working.width()), m_zoom.ViewLength(Working.height()));
    Image1->resize(now);
    // Zoomed about the middle of what shows, unless the view is at its start.
    if (keptH > 0) h->setValue(keptH + (now.width() - old.width()) / 2);
    if (keptV > 0) v->setValue(keptV + (now.height() - old.height()) / 2);
}

void TFormPictureSelect::bt100Click()
{
    // When the box already shows 100, setting it again would change nothing, so the zoom is
    // reapplied directly.
    if (UpDown1->value() == 100) UpDown1Click();
    else UpDown1->setValue(100);
}

void TFormPictureSelect::cbIncrementClick()
{
    // The same step also scales zoom changes made with the wheel in CMMouseWheel.
    const bool tens = cbIncrement->isChecked();
    UpDown1->setSingleStep(tens ? 10 : 1);
    cbIncrement->setText(tens ? QStringLiteral("±10") : QStringLiteral("±1"));
}

// With CheckBox1 checked, the result takes the size PictureToScreen gives for each side; otherwise
// it keeps the picture's own pixel size. No picture gives 0×0, which btOKClick refuses.
QSize TFormPictureSelect::ResultSize() const
{
    if (Working.isNull()) return QSize(0, 0);
    if (!CheckBox1->isChecked()) return Working.size();
    return QSize(PictureToScreen(Working.width()), PictureToScreen(Working.height()));
}

void TFormPictureSelect::hideDot()
{
    // The early return avoids a repaint when the dot is already hidden.
    if (!Image1->DotShown) return;
    Image1->DotShown = false;
    Image1->update();
}

// Rectangle is the fallback whenever neither of the other two shape buttons is checked.
TCutShape TFormPictureSelect::shapeChosen() const
{
    if (sbSelect2->isChecked()) return TCutShape::Ellipse;
    if (sbSelect3->isChecked()) return TCutShape::FreeHand;
    return TCutShape::Rectangle;
}

// ---------------------------------------------------------------------------------------------
// Drawing the outline

void TFormPictureSelect::Image1MouseDown(TMouseButton button, TShiftState, int x, int y)
{
    // Only the left button starts an outline, and a second press during a drag is ignored.
    if (button != TMouseButton::mbLeft || Dragging) return;
    pnImage->setFocus();
    Image1->DotShown = false;
    // The outline is kept in picture pixels, so it stays valid when the zoom changes.
    Outline.Start(shapeChosen(), ScreenToPicturePoint(QPoint(x, y)));
    Dragging = true;
    tmAutoScroll->SetEnabled(true);
    Image1->update();
}

void TFormPictureSelect::Image1MouseMove(TShiftState shift, int x, int y)
{
    // Outside a drag, the pointer only moves the dot. Nothing is repainted while it stays on the
    // same picture pixel.
    const QPoint p = ScreenToPicturePoint(QPoint(x, y));
    if (!Dragging) {
        if (Image1->DotShown && Image1->Dot == p) return;
        Image1->Dot = p;
        Image1->DotShown = true;
        Image1->update();
        return;
    }
    // A free outline gains a point only where the pointer reaches another picture pixel.
    if (Outline.Shape == TCutShape::FreeHand && !Outline.Empty() && Outline.Points.back() == p) return;
    // The Shift state is passed through to Extend unchanged.
    Outline.Extend(p, shift.testFlag(ShiftFlag::Shift));
    Image1->update();
}

void TFormPictureSelect::Image1MouseUp(TMouseButton button)
{
    // Releasing the button ends the drag but keeps the outline, ready for the cut and erase
    // buttons.
    if (button != TMouseButton::mbLeft || !Dragging) return;
    Dragging = false;
    tmAutoScroll->SetEnabled(false);
    hideDot();
}

// On each timer tick during a drag, a pointer beyond an edge of the viewport scrolls toward it by
// 1 pixel at zoom 100 or below, and by 2 above. For example, at zoom 200 with the pointer left of
// the viewport, the horizontal bar drops by 2.
void TFormPictureSelect::AppIdle()
{
    if (!Dragging) return;
    QWidget* vp = ScrollBox1->viewport();
    const QPoint c = vp->mapFromGlobal(PointerPos());
    const int step = m_zoom.Zoom <= 100 ? 1 : 2;
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    const int oldH = h->value(), oldV = v->value();
    if (c.x() < 0) h->setValue(oldH - step);
    else if (c.x() > vp->width()) h->setValue(oldH + step);
    if (c.y() < 0) v->setValue(oldV - step);
    else if (c.y() > vp->height()) v->setValue(oldV + step);
    // At the end of its range a scroll bar's value does not change, and then the outline is left
    // alone.
    if (h->value() == oldH && v->value() == oldV) return;
    // The outline follows the pointer over what scrolled into view.
    const QPoint at = Image1->mapFromGlobal(PointerPos());
    // The modifiers are queried directly because this call is not answering a mouse event.
    Image1MouseMove(ShiftStateOf(QGuiApplication::queryKeyboardModifiers()), at.x(), at.y());
}

// ---------------------------------------------------------------------------------------------
// Cutting out and erasing

void TFormPictureSelect::sbSelectClick()
{
    // When the outline is empty or the cut fails, the picture and the undo history stay as they
    // were. After a cut the view is refitted to the picture's new size.
    if (Outline.Empty() || !CutOut(Working, Outline, SelectWidth)) return;
    hideDot();
    UpDown1Click();
    PushUndo();
    RepaintView();
}

void TFormPictureSelect::sbEraseRClick()
{
    if (Outline.Empty() || !EraseInside(Working, Outline, SelectWidth)) return;
    hideDot();
    UpDown1Click();
    PushUndo();
    RepaintView();
}

void TFormPictureSelect::sbEraseLClick()
{
    // Unlike the cut and the inside erase, this only repaints; the view's size is not refitted.
    if (Outline.Empty() || !EraseAlong(Working, Outline, SelectWidth)) return;
    hideDot();
    PushUndo();
    RepaintView();
}

void TFormPictureSelect::sbSelectAllClick()
{
    // Select All needs a picture with a nonzero width.
    if (Working.isNull() || Working.width() == 0) return;
    // The whole picture, whichever shape is chosen.
    Outline = WholePictureOutline(Working.size());
    Image1->Flash = true;
    // repaint paints at once, so the flash shows before Sleep blocks for 300 ms. Afterwards the
    // whole-picture outline is cut like any other.
    Image1->repaint();
    Sleep(300);
    Image1->Flash = false;
    sbSelectClick();
}

// ---------------------------------------------------------------------------------------------
// Undo

void TFormPictureSelect::ResetUndo()
{
    // The store is reset to the current picture, and the outline is cleared because it belonged to
    // the previous picture.
    UndoStore.Reset(Working);
    Outline.Clear();
    updateUndoButtons();
}

void TFormPictureSelect::PushUndo()
{
    // PushUndo is called only after an edit succeeds. It records the edited picture and drops the
    // outline that was just used.
    UndoStore.Push(Working);
    Outline.Clear();
    updateUndoButtons();
}

void TFormPictureSelect::RestoreUndo(const QImage& state)
{
    // A null state from the store is ignored, leaving the picture unchanged.
    if (state.isNull()) return;
    Working = state;
    Outline.Clear();
    Image1->DotShown = false;
    // The restored picture may have a different size, so the view is refitted.
    UpDown1Click();
    RepaintView();
    updateUndoButtons();
}

void TFormPictureSelect::sbUndoClick()
{
    if (UndoStore.CanUndo()) RestoreUndo(UndoStore.Undo());
}

void TFormPictureSelect::sbRedoClick()
{
    if (UndoStore.CanRedo()) RestoreUndo(UndoStore.Redo());
}

void TFormPictureSelect::updateUndoButtons()
{
    // Each toolbar button and its matching menu item are enabled together.
    sbUndo->setEnabled(UndoStore.CanUndo());
    Undo1->setEnabled(UndoStore.CanUndo());
    sbRedo->setEnabled(UndoStore.CanRedo());
    Repeat1->setEnabled(UndoStore.CanRedo());
}

// ---------------------------------------------------------------------------------------------
// Colours and width

void TFormPictureSelect::sbBackColorClick()
{
    // The colour is edited on a copy and stored only when the dialog is confirmed.
    TColor c = BackColor;
    if (!cdBackColorExecute(c)) return;
    BackColor = c;
    refreshGlyphs();
    RepaintView();
}

void TFormPictureSelect::sbSelectColorClick()
{
    TColor c = SelectColor;
    if (!cdSelectColorExecute(c)) return;
    SelectColor = c;
    refreshGlyphs();
    RepaintView();
}

void TFormPictureSelect::sbSelectWidthClick()
{
    // The width dialog is shared and passed in by the constructor. It is preloaded with the
    // current width, and its value is read back only on OK.
    FormSelectWidth->UpDown1->setValue(SelectWidth);
    if (FormSelectWidth->ShowModal() != mrOk) return;
    SelectWidth = FormSelectWidth->UpDown1->value();
    refreshGlyphs();
    RepaintView();
}

void TFormPictureSelect::Effect1Click()
{
    FormPicEffect->ShowModal();
}

// ---------------------------------------------------------------------------------------------
// OK

void TFormPictureSelect::btOKClick()
{
    if (Working.isNull() || Working.width() == 0) {
        reportRefusal(QStringLiteral("画像が選択されていません。"));
        return;
    }
    // An outline still lying inside the picture may be cut first if the user agrees. Answering No
    // keeps the picture whole, and in both cases OK goes on.
    if (Outline.EnclosesWithin(Working.size())) {
        MessageBeep(MB_ICONEXCLAMATION);
        if (MessageDlg(QStringLiteral("選択範囲を切り出しますか。"), TMsgDlgType::mtConfirmation, TMsgButtons::YesNo, this) ==
            idYes)
            sbSelectClick();
    }
    // The editor shows the result at the size it has here, however large; it must show at all.
    const QSize s = ResultSize();
    // A side below 1 is refused. For example, this happens when CheckBox1 is checked and
    // PictureToScreen maps a small picture to width 0.
    if (s.width() < 1 || s.height() < 1) {
        reportRefusal(QStringLiteral("取り込む画像が小さすぎます。表示倍率を上げて下さい。"));
        return;
    }
    SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------------------------
// Keys and wheel

void TFormPictureSelect::FormKeyDown(Word& key, TShiftState shift)
{
    // Ctrl+Shift+Z redoes and Ctrl+Z undoes. Setting key to 0 marks the key as handled, and
    // unlisted Ctrl keys return with key unchanged.
    if (shift.testFlag(ShiftFlag::Ctrl)) {
        switch (key) {
        case 'Z': shift.testFlag(ShiftFlag::Shift) ? sbRedoClick() : sbUndoClick(); break;
        case 'K': sbSelectClick(); break;
        case 'H': sbEraseRClick(); break;
        case 'L': sbEraseLClick(); break;
        case 'A': sbSelectAllClick(); break;
        default: return;
        }
        key = 0;
    } else if (key == VK_ESCAPE || key == VK_F4) {
        btCancel->click();
        key = 0;
    } else if (!shift.testFlag(ShiftFlag::Shift)) {
        ArrowKey(key);
    }
}

// Each arrow moves its scroll bar by one single step. The dot is hidden because the pixel under
// the pointer has changed, and key is zeroed only for the four arrows.
void TFormPictureSelect::ArrowKey(Word& key)
{
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    switch (key) {
    case VK_LEFT: h->setValue(h->value() - h->singleStep()); break;
    case VK_RIGHT: h->setValue(h->value() + h->singleStep()); break;
    case VK_UP: v->setValue(v->value() - v->singleStep()); break;
    case VK_DOWN: v->setValue(v->value() + v->singleStep()); break;
    default: return;
    }
    hideDot();
    key = 0;
}

bool TFormPictureSelect::CMMouseWheel(QPoint pos, int delta)
{
    // A wheel turned outside the scroll box returns false, so the event goes on to the base
    // filter.
    if (!ScrollBox1->rect().contains(pos)) return false;
    const QScrollBar* h = ScrollBox1->horizontalScrollBar();
    const QScrollBar* v = ScrollBox1->verticalScrollBar();
    // room records which directions can still scroll: up, down, left and right.
    const TWheelRoom room{v->value() > 0, v->value() < v->maximum(), h->value() > 0, h->value() < h->maximum()};
    // ZonedWheel turns the pointer's zone and the delta into arrow keys and zoom steps. The arrow
    // keys are replayed through ArrowKey.
    const TWheelAction a = ZonedWheel(pos, ScrollBox1->size(), delta, room);
    for (Word k : a.Keys) {
        Word key = k;
        ArrowKey(key);
    }
    // Zoom steps are scaled by the spin box's step. For example, 2 steps at ±10 raise the zoom by
    // 20.
    if (a.ZoomSteps != 0) UpDown1->setValue(UpDown1->value() + a.ZoomSteps * UpDown1->singleStep());
    return true;
}

bool TFormPictureSelect::eventFilter(QObject* o, QEvent* e)
{
    // Only wheel events on the viewport or the picture are handled, and only while the dialog is
    // visible.
    if (e->type() == QEvent::Wheel && isVisible() && (o == ScrollBox1->viewport() || o == Image1)) {
        auto* we = static_cast<QWheelEvent*>(e);
        const QPoint pos = ScrollBox1->mapFromGlobal(we->globalPosition().toPoint());
        // The vertical delta is used unless it is 0, in which case the horizontal delta is used.
        const int delta = we->angleDelta().y() != 0 ? we->angleDelta().y() : we->angleDelta().x();
        if (CMMouseWheel(pos, delta)) return true;
    }
    return Form::eventFilter(o, e);
}

bool TFormPictureSelect::event(QEvent* e)
{
    // Status tips are shown in StatusBar1 and consumed there.
    if (e->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return Form::event(e);
}
