// ピクモ's main form: new, open, save and save-as of player picture sheets, the save question,
// the player strip (selecting, adding, deleting, moving and reverting cells), the motion check, and
// the sheet path sent to a running game program.
#include "UnitPictureEditor.h"

#include "CanvasView.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Paths.h"
#include "SheetFile.h"
#include "SheetLink.h"
#include "UnitCryptAccess.h"
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Breaks the lines of a message in the warning and overwrite dialogs.
const QString kCrLf = QStringLiteral("\r\n");

// Filter index 2 means JPEG, and every other index, 1 included, means BMP. SaveAs and the
// overwrite check both use it, so the question is about the same name that is then written.
TSheetFormat FormatOfFilter(int filterIndex)
{
    return filterIndex == 2 ? TSheetFormat::Jpeg : TSheetFormat::Bmp;
}

} // namespace

// A file whose content is refused. (A file that could not be read or written at all gets the file
// error report of both programs instead, ShowFileAccessError.)
void TFormPictureEditor::reportFileError(const QString& path, const QString& reason)
{
    MessageBeep(MB_ICONASTERISK);
    // Only the file's name is shown, in quotes, with the reason on the next line, for example
    // "walk.bmp" and then the reason text.
    MessageDlg(QLatin1Char('"') + ExtractFileName(path) + QLatin1Char('"') + kCrLf + reason, TMsgDlgType::mtWarning,
               TMsgButtons::OK, this);
}

// Passes the engine's OpaqueWhite colour to the free function of the same name, so callers never
// pick the colour themselves.
void TFormPictureEditor::MakeInnerWhiteOpaque(QImage& picture) const
{
    ::MakeInnerWhiteOpaque(picture, Engine.OpaqueWhite);
}

int TFormPictureEditor::CellCount() const
{
    // The count comes from the sheet image's width and the cell width set in udWidth. The cell
    // height plays no part.
    return SheetCellCount(Sheet.Image(), udWidth->value());
}

// ---------------------------------------------------------------------------------------------
// The save question, new, open and save

bool TFormPictureEditor::ConfirmSaveChanges(bool ask)
{
    // When SheetChanged is false and SavedState(true) also reports false, there is nothing to keep
    // and the caller may go on.
    if (!SheetChanged && !Engine.SavedState(true)) return true;
    // Without the question the answer counts as Yes, so ask == false goes straight to save-as.
    int answer = idYes;
    if (ask) {
        MessageBeep(MB_ICONEXCLAMATION);
        answer = MessageDlg(QStringLiteral("ファイルが変更されています。保存しますか。"), TMsgDlgType::mtInformation,
                            TMsgButtons::YesNoCancel, this);
    }
    // Yes passes on the result of SaveAs, so a cancelled or failed save stops the caller. No lets
    // it go on. Cancel returns false.
    if (answer == idYes) return SaveAs();
    return answer == idNo;
}

// freeBase drops the base picture. clearCanvas clears the canvas and arms the guide. resetUndo
// empties the undo ring and marks the state saved; otherwise the clear becomes one undo step.
void TFormPictureEditor::ResetEditing(bool freeBase, bool clearCanvas, bool resetUndo)
{
    Engine.ClearSelection();
    PlaceTransformHandles();
    if (freeBase) Engine.BasePicture.reset();
    if (clearCanvas) {
        Engine.ClearCanvas();
        Engine.GuideArmed = true;
    }
    repaintView();
    Engine.FreeShapeList();
    Engine.FreeMoveCopies();
    // A base picture kept through a clear that can be undone lies under one cover of pure white:
    // every redraw then shows the cell clear, and undo, which restores the shapes, shows it again.
    if (clearCanvas && !freeBase && !resetUndo && Engine.BasePicture && !Engine.BasePicture->Empty()) {
        // The cover is exactly the canvas size, in a format without alpha, so it hides the whole
        // base picture.
        QImage cover(Engine.Canvas.Width(), Engine.Canvas.Height(), QImage::Format_RGB32);
        cover.fill(ToPixel(Engine.EraserColor));
        Engine.AddPictureRecord(QPoint(0, 0), cover, QString(), Engine.EraserColor);
    }
    if (resetUndo) {
        Engine.ClearUndo();
        Engine.SavedState(false);
    } else {
        Engine.PushUndo();
    }
    // The cleared canvas is then copied back into the sheet at CellRect, so the strip shows the
    // change at once.
    Engine.InProgress.clear();
    WriteBackCanvas();
}

void TFormPictureEditor::mmFileNewClick()
{
    // Declining or failing the save question leaves the sheet, the path and the strip untouched.
    if (!ConfirmSaveChanges(true)) return;
    ResetEditing(true, true, true);
    SheetPath.clear();
    UpdateCaption();
    SheetChanged = false;
    // The new sheet is made from the freshly cleared canvas alone.
    Sheet.Assign(Engine.Canvas.Image());
    {
        // The blocker keeps the spinner's change handler from running here. RefreshPlayerStrip
        // calls udCharaClick itself once everything is set.
        const QSignalBlocker block(udChara);
        // std::max keeps the maximum at 0 or more even when the sheet yields no whole cell.
        udChara->setMaximum(std::max(0, CellCount() - 1));
    }
    SelectedCell = 0;
    PlayerOrder.Clear();
    // -1 marks a strip position with no cell in any file. sbFromBeginClick refuses to revert such
    // a position.
    PlayerOrder.Add(-1);
    RefreshPlayerStrip(true);
    Engine.GuideArmed = true;
    repaintView();
}

void TFormPictureEditor::mmPicOpenClick()
{
    if (!ConfirmSaveChanges(true)) return;
    MyOpenPictureDialog2->FileName = SheetPath;
    if (!MyOpenPictureDialog2->Execute()) return;
    const QString path = MyOpenPictureDialog2->FileName;
    // The file is read whole before anything of the sheet being edited is let go.
    QImage picture;
    QString error;
    int fileError = 0;
    // The expected cell width and height are handed to the reader along with the path.
    if (!ReadSheetFile(path, picture, error, udWidth->value(), udHeight->value(), &fileError)) {
        // A nonzero fileError means the file could not be accessed at all; otherwise its content
        // was refused, and the reason goes in a warning.
        if (fileError != 0) ShowFileAccessError(path, 0, fileError, this);
        else reportFileError(path, error);
        return;
    }
    // The reset comes only after a successful read, so a bad file leaves the current sheet as it
    // was.
    ResetEditing(true, true, true);
    SheetPath = path;
    if (cbChangeWhite->isChecked()) MakeInnerWhiteOpaque(picture);
    Sheet.Assign(picture);
    const int max = CellCount() - 1;
    {
        const QSignalBlocker block(udChara);
        udChara->setMaximum(max);
    }
    PlayerOrder.Clear();
    // After opening, strip position i is cell i of the file. For example, a file with 3 cells
    // gives the order 0, 1, 2.
    for (int i = 0; i <= max; ++i) PlayerOrder.Add(i);
    SheetChanged = false;
    SelectedCell = 0;
    RefreshPlayerStrip(true);
    // A running game program is sent the path of the sheet just opened.
    NotifyGameWindow(path);
    UpdateCaption(path);
}

void TFormPictureEditor::mmPicSaveClick()
{
    // A sheet that was never saved has no path, so saving goes through the save-as dialog.
    if (SheetPath.isEmpty()) {
        SaveAs();
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    if (MessageDlg(QStringLiteral("上書き保存します。いいですか。"), TMsgDlgType::mtInformation, TMsgButtons::YesCancel, this) !=
        idYes)
        return;
    Engine.ClearSelection();
    Engine.SelectShapesAt(QPoint(0, 0));
    SaveSheet(SheetPath);
}

bool TFormPictureEditor::SaveAs()
{
    // With no shapes and no base picture nothing is written, and false is returned, which also
    // stops ConfirmSaveChanges' caller.
    if (Engine.Shapes.empty() && !Engine.BasePicture) return false;
    TMySavePictureDialog* d = MySavePictureDialog2;
    d->FileName = SheetPath;
    // The filter index is put back on cancel, so a type picked in a cancelled dialog does not
    // carry over to the next one.
    const int keptIndex = d->FilterIndex;
    if (!d->Execute()) {
        d->FilterIndex = keptIndex;
        return false;
    }
    // Only the two sheet formats are written: a name without either extension gets the chosen type's.
    const QString path = CompleteSheetName(d->FileName, FormatOfFilter(d->FilterIndex));
    // A failed write leaves the tool, the selection and the view as they were.
    if (!SaveSheet(path)) return false;
    Engine.ToolKind = Engine.SavedToolKind;
    Engine.ClearSelection();
    Engine.SelectShapesAt(QPoint(0, 0));
    repaintView();
    return true;
}

// On success the path becomes the current one and the strip order is renumbered, because the file
// now holds every cell as it stands.
bool TFormPictureEditor::SaveSheet(const QString& path)
{
    QString error;
    int fileError = 0;
    if (!WriteSheetFile(path, Sheet.Image(), Engine.MarkerColor, error, &fileError)) {
        if (fileError != 0) ShowFileAccessError(path, 0, fileError, this);
        else reportFileError(path, error);
        return false;
    }
    SheetPath = path;
    PlayerOrder.Clear();
    // Any -1 entries from added cells are gone after this, so revert reads these saved pixels.
    for (int i = 0; i < CellCount(); ++i) PlayerOrder.Add(i);
    NotifyGameWindow(path);
    UpdateCaption(path);
    // The shapes stay in the list: the ring starts again from the drawing as saved.
    Engine.ClearUndo(true);
    SheetChanged = false;
    // The state just written is recorded as the saved one, so ConfirmSaveChanges will not ask
    // again until something changes.
    Engine.SavedState(false);
    return true;
}

void TFormPictureEditor::MySavePictureDialog2CanClose(bool& canClose)
{
    const TMySavePictureDialog* d = MySavePictureDialog2;
    const QString path = CompleteSheetName(d->FileName, FormatOfFilter(d->FilterIndex));
    // When the completed name does not exist, canClose is left as the dialog set it.
    if (!QFileInfo::exists(path)) return;
    MessageBeep(MB_ICONEXCLAMATION);
    // Yes keeps the dialog free to close; No keeps it open for another name.
    canClose = MessageDlg(path + kCrLf + QStringLiteral("ファイルはすでに存在します。上書き保存しますか。"),
                          TMsgDlgType::mtConfirmation, TMsgButtons::YesNo, this) == idYes;
}

void TFormPictureEditor::MySavePictureDialog2TypeChange()
{
    TMySavePictureDialog* d = MySavePictureDialog2;
    const int index = d->FilterIndex;
    // Filters other than the two sheet types leave the typed name alone.
    if (index != 1 && index != 2) return;
    const QString ext = index == 1 ? QStringLiteral("bmp") : QStringLiteral("jpg");
    // A name typed without an extension is completed with the chosen type's.
    if (QFileDialog* fd = d->Dialog()) fd->setDefaultSuffix(ext);
    // The folder part is dropped and only the name is rewritten. For example, "walk.bmp" switched
    // to filter 2 becomes "walk.jpg", "a.b.bmp" becomes "a.b.jpg" because only the last dot
    // counts, and "walk" becomes "walk.jpg".
    QString name = ExtractFileName(d->FileNameText());
    if (name.isEmpty()) return;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    d->SetFileNameText(name + QLatin1Char('.') + ext);
}

void TFormPictureEditor::NotifyGameWindow(const QString& path)
{
    // A path that cannot travel whole is not sent at all.
    const QByteArray payload = CopyDataFromPath(path);
    if (payload.isEmpty()) return;
    // Sent to window 0 with the link timeout. The 10 ms pause follows only a successful send.
    if (SendCopyData(0, payload, kSheetLinkTimeoutMs)) Sleep(10);
}

// ---------------------------------------------------------------------------------------------
// Player strip

void TFormPictureEditor::WriteBackCanvas()
{
    // The editing canvas is copied into its cell of the sheet, and the strip and the motion check
    // then show the sheet's pixels.
    Sheet.Canvas().Draw(CellRect.left(), CellRect.top(), Engine.Canvas.Image(), false);
    imChara->SetPicture(&Sheet.Image(), CellRect);
    DrawPreviewFrame();
}

void TFormPictureEditor::RefreshPlayerStrip(bool stop)
{
    // The spinner is enabled only when there is more than one cell.
    udChara->setEnabled(udChara->maximum() > 0);
    {
        const QSignalBlocker block(udChara);
        // The signal is blocked, so udCharaClick runs exactly once, from the last line.
        udChara->setValue(SelectedCell);
    }
    if (stop) {
        // Stopping puts the motion check back on the left pose with its timer off.
        TestFrame = 0;
        setTestRunning(false);
    }
    udCharaClick();
}

void TFormPictureEditor::imCharaMouseDown(int x, int)
{
    const int w = udWidth->value();
    // Guards the division below against a zero cell width and ignores clicks left of the strip.
    if (w <= 0 || x < 0) return;
    // For example, with cells 70 wide, a click at x = 150 picks cell 2.
    const int cell = x / w;
    // The columns past the last whole cell are no player.
    if (cell > udChara->maximum()) return;
    {
        const QSignalBlocker block(udChara);
        udChara->setValue(cell);
    }
    udCharaClick();
}

void TFormPictureEditor::udCharaClick()
{
    SelectedCell = udChara->value();
    // Shown one-based: cell 0 of a three-cell sheet reads "1/3".
    lbChara->setText(QStringLiteral("%1/%2").arg(SelectedCell + 1).arg(udChara->maximum() + 1));
    const int w = udWidth->value(), h = udHeight->value();
    // Cells lie side by side in one row. For example, cell 2 at width 70 starts at x = 140.
    CellRect = QRect(w * SelectedCell, 0, w, h);
    imChara->SetPicture(&Sheet.Image(), CellRect);
    // The selected cell is scrolled into view.
    QScrollBar* bar = scbChara->horizontalScrollBar();
    const int client = scbChara->viewport()->width();
    const int right = CellRect.left() + w;
    // For example, with a viewport 200 wide, scrolled to 0, and cell 3 of width 70, right = 280,
    // so the bar moves to 81.
    if (right > client + bar->value()) bar->setValue(right - client + 1);
    else if (CellRect.left() < bar->value()) bar->setValue(CellRect.left());
    // The shapes of the cell left are in its pixels already.
    if (!Engine.Shapes.empty()) Engine.FreeShapeList();
    // The base picture is a fresh copy of the cell's pixels, and the canvas is drawn from a copy
    // of it.
    Engine.BasePicture = std::make_shared<TBitmap>(w, h);
    Engine.BasePicture->Canvas().CopyRect(QRect(0, 0, w, h), Sheet.Canvas(), CellRect);
    Engine.Canvas = *Engine.BasePicture;
    repaintView();
    UpDown1Click();
    SetupPreview();
    // Edits that could still be undone on the cell just left live only in the sheet now, so the
    // sheet counts as changed. Undo does not reach across cells.
    if (Engine.CanUndo()) SheetChanged = true;
    Engine.ClearUndo();
    Engine.SavedState(false);
}

void TFormPictureEditor::sbCharaAddClick()
{
    QImage img = Sheet.Image();
    // The edit is made on a copy of the image, which then replaces the sheet's image.
    InsertSheetCell(img, SelectedCell, udWidth->value(), udHeight->value());
    Sheet.Assign(img);
    {
        const QSignalBlocker block(udChara);
        udChara->setMaximum(CellCount() - 1);
    }
    // The inserted position has no cell in the file, so it gets -1.
    PlayerOrder.Insert(SelectedCell, -1);
    RefreshPlayerStrip(false);
    SheetChanged = true;
}

void TFormPictureEditor::sbCharaDeleteClick()
{
    // The last remaining cell cannot be deleted.
    if (CellCount() <= 1) return;
    MessageBeep(MB_ICONEXCLAMATION);
    if (MessageDlg(QStringLiteral("選択している画像を削除します。いいですか。"), TMsgDlgType::mtInformation,
                   TMsgButtons::YesCancel, this) != idYes)
        return;
    QImage img = Sheet.Image();
    DeleteSheetCell(img, SelectedCell, udWidth->value());
    Sheet.Assign(img);
    const int max = CellCount() - 1;
    {
        const QSignalBlocker block(udChara);
        udChara->setMaximum(max);
    }
    if (SelectedCell < PlayerOrder.GetCount()) PlayerOrder.Delete(SelectedCell);
    // Keeps the selection inside the shorter strip. For example, deleting cell 2 of 3 leaves a
    // maximum of 1, so cell 1 is selected.
    SelectedCell = std::min(SelectedCell, max);
    RefreshPlayerStrip(false);
    SheetChanged = true;
}

void TFormPictureEditor::sbCharaMoveLClick()
{
    if (SelectedCell <= 0) return;
    const int w = udWidth->value(), h = udHeight->value();
    const int i = SelectedCell;
    // The neighbour's pixels move into this cell's place. The cell itself is then drawn at the
    // neighbour's place from the editing canvas, which may hold edits not yet written back.
    Sheet.Canvas().CopyRect(SheetCellRect(i, w, h), Sheet.Canvas(), SheetCellRect(i - 1, w, h));
    Sheet.Canvas().Draw((i - 1) * w, 0, Engine.Canvas.Image(), false);
    // The order entry moves only when the order has entries that far.
    if (i < PlayerOrder.GetCount()) PlayerOrder.Move(i, i - 1);
    SelectedCell = i - 1;
    // RefreshPlayerStrip runs udCharaClick, which reloads the canvas from the cell at its new
    // place.
    RefreshPlayerStrip(false);
    SheetChanged = true;
}

void TFormPictureEditor::sbCharaMoveRClick()
{
    // The last cell cannot move further right.
    if (SelectedCell >= udChara->maximum()) return;
    const int w = udWidth->value(), h = udHeight->value();
    const int i = SelectedCell;
    Sheet.Canvas().CopyRect(SheetCellRect(i, w, h), Sheet.Canvas(), SheetCellRect(i + 1, w, h));
    Sheet.Canvas().Draw((i + 1) * w, 0, Engine.Canvas.Image(), false);
    if (i + 1 < PlayerOrder.GetCount()) PlayerOrder.Move(i, i + 1);
    SelectedCell = i + 1;
    RefreshPlayerStrip(false);
    SheetChanged = true;
}

void TFormPictureEditor::sbFromBeginClick()
{
    if (PlayerOrder.GetCount() == 0 || !Engine.BasePicture) return;
    if (SelectedCell < 0 || SelectedCell >= PlayerOrder.GetCount()) return;
    // k is this strip position's cell index in the saved file.
    const int k = PlayerOrder.GetValue(SelectedCell);
    if (k == -1) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageDlg(QStringLiteral("新しく追加したプレイヤー画像のため，画像がありません。"), TMsgDlgType::mtWarning,
                   TMsgButtons::OK, this);
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    if (MessageDlg(QStringLiteral("編集中のプレイヤー画像を，最初の画像に戻します。いいですか。"), TMsgDlgType::mtInformation,
                   TMsgButtons::YesCancel, this) != idYes)
        return;
    // The file is read again before the cell is touched; when it cannot be, nothing changes.
    const int w = udWidth->value(), h = udHeight->value();
    QImage file;
    QString error;
    int fileError = 0;
    if (!ReadSheetFile(SheetPath, file, error, w, h, &fileError)) {
        if (fileError != 0) ShowFileAccessError(SheetPath, 0, fileError, this);
        else reportFileError(SheetPath, error);
        return;
    }
    // When the file now holds fewer than k + 1 cells, the cell is left unchanged.
    if (k >= SheetCellCount(file, w)) {
        reportFileError(SheetPath, QStringLiteral("このプレイヤーの画像がファイルにありません。"));
        return;
    }
    ResetEditing(false, true, true);
    if (cbChangeWhite->isChecked()) MakeInnerWhiteOpaque(file);
    const TCanvas source(&file);
    // Cell k of the file is copied over the selected cell. RefreshPlayerStrip then reloads the
    // canvas from it and stops the motion check.
    Sheet.Canvas().CopyRect(CellRect, source, SheetCellRect(k, w, h));
    RefreshPlayerStrip(true);
}

// ---------------------------------------------------------------------------------------------
// Motion check

void TFormPictureEditor::SetupPreview()
{
    // The preview is half a cell wide: one pose, left or right.
    Preview.SetSize(Engine.Canvas.Width() / 2, Engine.Canvas.Height());
    Preview.Transparent = true;
    Preview.TransparentColor = Engine.EraserColor;
    DrawPreviewFrame();
}

void TFormPictureEditor::DrawPreviewFrame()
{
    if (!imTest) return;
    const int half = Engine.Canvas.Width() / 2, h = Engine.Canvas.Height();
    // TestFrame 0 takes the left half and 1 the right. For example, cell 1 at width 140 reads from
    // x = 140 or x = 210.
    const QRect src(CellRect.left() + half * TestFrame, 0, half, h);
    Preview.SetSize(half, h);
    Preview.Canvas().CopyRect(QRect(0, 0, half, h), Sheet.Canvas(), src);
    QImage& p = Preview.Image();
    const QRgb marker = ToPixel(Engine.MarkerColor), white = ToPixel(clWhite);
    for (int y = 0; y < p.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(p.scanLine(y));
        for (int x = 0; x < p.width(); ++x)
            if ((line[x] | 0xFF000000u) == marker) line[x] = white;
    }
    QImage shown(imTest->size(), QImage::Format_RGB32);
    shown.fill(ToPixel(TestBackground));
    TCanvas c(&shown);
    // Centred in the widget: a widget 200 wide and a half 70 wide gives x = 65.
    c.Draw((shown.width() - half) / 2, (shown.height() - h) / 2, Preview.Image(), true, Engine.EraserColor);
    imTest->setPixmap(QPixmap::fromImage(shown));
}

void TFormPictureEditor::tmTestTimer()
{
    // Alternates the frames 0, 1, 0, 1, and so on.
    TestFrame = (TestFrame + 1) % 2;
    DrawPreviewFrame();
}

void TFormPictureEditor::setTestRunning(bool on)
{
    if (tmTest) tmTest->SetEnabled(on);
    // Blocked, so setting udTest here does not run udTestClick.
    const QSignalBlocker block(udTest);
    if (on) {
        sbTest->setText(QStringLiteral("停止"));
        sbTest->setIcon(imTestPause);
        // While running, udTest shows the speed: an interval of 400 reads as 0 and any other
        // interval as 1. While stopped, it shows the frame.
        udTest->setValue(tmTest && tmTest->Interval() == 400 ? 0 : 1);
        lbKirikae->setText(QStringLiteral("速さ"));
    } else {
        sbTest->setText(QStringLiteral("動作確認"));
        sbTest->setIcon(imTestPlay);
        udTest->setValue(TestFrame);
        lbKirikae->setText(QStringLiteral("左右画像"));
    }
}

void TFormPictureEditor::sbTestClick()
{
    setTestRunning(!(tmTest && tmTest->Enabled()));
}

void TFormPictureEditor::showTestFrame(int frame)
{
    TestFrame = frame;
    DrawPreviewFrame();
}

void TFormPictureEditor::udTestClick(bool left)
{
    // While running, left sets the slow 400 ms interval and right the fast 100 ms one. While
    // stopped, left and right pick the pose shown.
    if (tmTest && tmTest->Enabled()) tmTest->SetInterval(left ? 400 : 100);
    else showTestFrame(left ? 0 : 1);
}

void TFormPictureEditor::sbTestColorClick()
{
    TColor c = TestBackground;
    // With no colour callback, or when it is cancelled, the background stays as it was.
    if (!cdPalletExecute || !cdPalletExecute(c)) return;
    TestBackground = c;
    DrawPreviewFrame();
}
