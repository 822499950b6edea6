// ピクモ's main form: the floating copy (clipboard picture or typed text) and the imported picture
// over the canvas — showing and hiding them, drawing them into the cell, the move to the view's
// origin, their frames and handles, the transform modes, the arrow-key moves and the re-layout
// that follows a zoom change.
#include "UnitPictureEditor.h"

#include "ClipboardCache.h"
#include "Clock.h"
#include "Dialogs.h"
#include "EditorGdi.h"
#include "FloatingTransform.h"
#include "PictureFile.h"
#include "PixelStretch.h"
#include "UnitMoji.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>

namespace {

// The handle pictures are 7 pixels wide; zoomed, they stay between 6 and 12 pixels.
constexpr int kHandleBitmapWidth = 7;

// Beeps, then shows a warning box owned by parent.
void Refuse(QWidget* parent, const QString& text)
{
    MessageBeep(MB_ICONASTERISK);
    MessageDlg(text, TMsgDlgType::mtWarning, TMsgButtons::OK, parent);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Places

QPoint TFormPictureEditor::contentOf(QPoint client) const
{
    // Subtracting the canvas view's position gives coordinates relative to the view's top-left.
    return client - Image1->pos();
}

// Returns the view pixel where canvas pixel k starts, with the magnitude rounded up and the sign
// mirrored. For example, at zoom 150, k=3 gives 5 and k=-3 gives -5. The 64-bit product keeps
// large k times zoom from overflowing.
int TFormPictureEditor::viewStart(int k) const
{
    const qint64 z = Engine.Scale.Zoom;
    const qint64 a = std::abs(qint64(k)) * z;
    const int v = int((a + 99) / 100);
    return k < 0 ? -v : v;
}

void TFormPictureEditor::placeFloating(TFloatingImage* f, QPoint content)
{
    // The content point is snapped, then turned back into the client coordinates that MoveTo
    // takes.
    const QPoint client = QPoint(snapContent(content.x()), snapContent(content.y())) + Image1->pos();
    f->MoveTo(client.x(), client.y());
    // The frame sits 3 pixels outside the image and follows it only while it is shown.
    if (f->Frame->isVisible()) f->Frame->move(f->geometry().topLeft() - QPoint(3, 3));
}

void TFormPictureEditor::storeFloatingPlace(TFloatingImage* f)
{
    // The place is kept in canvas pixels, so a later zoom change can put the image back on the
    // same canvas pixel.
    f->StoredPos = Engine.ToCanvasPoint(contentOf(QPoint(f->Left(), f->Top())));
}

QSize TFormPictureEditor::commitSize(const TFloatingImage* f) const
{
    // Shown at its stored size, the image stands for exactly that many canvas pixels, also where
    // the zoom cannot show every size.
    const int w = std::abs(f->Width()), h = std::abs(f->Height());
    const QSize s = f->StoredSize;
    // At low zoom several canvas sizes can map to one view size. When the shown size still matches
    // StoredSize, that exact size is kept; once the image has been resized, the size is worked out
    // from the view instead.
    if (s.isValid() && std::max(1, Engine.ToView(s.width())) == w && std::max(1, Engine.ToView(s.height())) == h) return s;
    return QSize(std::max(1, Engine.ToCanvas(w)), std::max(1, Engine.ToCanvas(h)));
}

void TFormPictureEditor::relayoutImage(TFloatingImage* f, bool keepPlace)
{
    // The view size comes from the canvas size at the current zoom and is never below 1 by 1.
    const QSize size(std::max(1, Engine.ToView(f->StoredSize.width())), std::max(1, Engine.ToView(f->StoredSize.height())));
    const TBounds b = f->Bounds();
    f->SetBounds({b.Left, b.Top, size.width(), size.height()});
    // Unless told to keep its place, the image goes to the view start of its stored canvas
    // position.
    if (!keepPlace) placeFloating(f, QPoint(viewStart(f->StoredPos.x()), viewStart(f->StoredPos.y())));
    DrawFloatingFrame(f);
}

void TFormPictureEditor::relayoutFloating()
{
    // Does nothing until the floating widgets exist.
    if (!imPaste) return;
    if (imMihon->isVisible()) relayoutImage(imMihon, false);
    relayoutImage(imPaste, false);
    imPaste->LastTransform = 5;
    // With this option checked the imported picture scales with the zoom; otherwise it keeps
    // ImportDisplaySize in screen pixels.
    if (rbBairituHendou->isChecked()) {
        relayoutImage(imFace, false);
    } else {
        const TBounds b = imFace->Bounds();
        imFace->SetBounds({b.Left, b.Top, ImportDisplaySize.width(), ImportDisplaySize.height()});
        DrawFloatingFrame(imFace);
    }
    imFace->LastTransform = 5;
    // The handles are placed last because they are laid out from the new geometry.
    PlaceTransformHandles();
}

// ---------------------------------------------------------------------------------------------
// Frames and handles

void TFormPictureEditor::DrawFloatingFrame(TFloatingImage* f)
{
    // A hidden image's frame is left as it is.
    if (!f->isVisible()) return;
    f->Frame->SetFrame(f->Tag, f->size());
    f->Frame->move(f->geometry().topLeft() - QPoint(3, 3));
    f->Frame->show();
    // The frame is kept under the image, so it shows only as a border around it.
    f->Frame->stackUnder(f);
}

void TFormPictureEditor::HideFloatingFrame(TFloatingImage* f)
{
    f->Frame->hide();
}

void TFormPictureEditor::PlaceTransformHandles()
{
    // Every handle is hidden first; only the set that matches the current mode is shown again.
    for (THandle* h : Handles) h->hide();
    TFloatingImage* c = CurrentFloating;
    // No handles are shown while the image is being moved or while the move button is checked.
    if (!c || !c->isVisible() || m_drag.Moving || sbPicMove->isChecked()) return;
    const bool face = c == imFace;
    THandle::TKind set;
    if ((face ? sbFaceReform : sbRgReform)->isChecked()) set = THandle::Stretch;
    else if ((face ? sbFaceRotate : sbRgRotate)->isChecked()) set = THandle::Rotate;
    else if ((face ? sbFaceReverse : sbRgReverse)->isChecked()) set = THandle::Flip;
    else return;
    // Handle size follows the zoom of the 7-pixel handle picture.
    const std::vector<QRect> rects = HandleRects(set, c->geometry(), Engine.ToView(kHandleBitmapWidth));
    size_t i = 0;
    for (THandle* h : Handles) {
        // Handles of the chosen kind take the rectangles in order; any left over stay hidden.
        if (h->Kind != set || i >= rects.size()) continue;
        h->setGeometry(rects[i++]);
        h->show();
        h->raise();
    }
}

// ---------------------------------------------------------------------------------------------
// The floating copy

bool TFormPictureEditor::takeClipboardPicture(QImage& picture)
{
    const QImage img = TClipboardCache::Of().Picture();
    if (img.isNull() || img.width() < 1 || img.height() < 1) {
        Refuse(this, QStringLiteral("コピーされた画像がありません。"));
        return false;
    }
    // The pixel count is taken in 64 bits so that large sides cannot overflow before the limit
    // check.
    if (qint64(img.width()) * img.height() > kMaxPicturePixels) {
        Refuse(this, PictureTooLargeText());
        return false;
    }
    // See-through parts of a picture from elsewhere come in as pure white, that is transparent.
    picture = img.hasAlphaChannel() ? ComposeOverWhite(img) : img.convertToFormat(QImage::Format_RGB32);
    return true;
}

void TFormPictureEditor::sbPasteShowClick()
{
    if (imPaste->isVisible()) {
        imPaste->hide();
        HideFloatingFrame(imPaste);
        // When the copy is hidden, the imported picture becomes current if it is shown.
        CurrentFloating = imFace->isVisible() ? imFace : nullptr;
        PlaceTransformHandles();
        // Its transform mode ends with it: the canvas draws again.
        if (sbRgReform->isChecked() || sbRgRotate->isChecked() || sbRgReverse->isChecked()) ReselectToolButton();
        sbPasteShow->setText(QStringLiteral("表示"));
    } else {
        QImage picture;
        // TextMode is true only while sbMojiClick calls this, and then the picture comes from the
        // typed text instead of the clipboard.
        if (TextMode) {
            const TFormMoji* moji = MojiDialog();
            const QSize size = TextPictureSize(moji->Lines(), moji->TextFont, moji->LineSpacing);
            // The size is checked before the text is drawn, so an oversized picture is never
            // built.
            if (qint64(size.width()) * size.height() > kMaxPicturePixels)
                Refuse(this, PictureTooLargeText());
            else
                picture = TextPicture(moji->Lines(), moji->TextFont, moji->LineSpacing);
        } else {
            takeClipboardPicture(picture);
        }
        // A refused or empty picture unchecks the button and leaves nothing shown.
        if (picture.isNull()) {
            sbPasteShow->setChecked(false);
            Engine.PopupFlag = false;
            return;
        }
        imPaste->SetPicture(picture);
        imPaste->SetTransparent(true);
        // StoredSize is in canvas pixels, one for each picture pixel.
        imPaste->StoredSize = picture.size();
        imPaste->SetBounds({0, 0, std::max(1, Engine.ToView(picture.width())), std::max(1, Engine.ToView(picture.height()))});
        // The image is placed at PastePosition and its snapped place is stored back as canvas
        // pixels.
        placeFloating(imPaste, PastePosition);
        storeFloatingPlace(imPaste);
        imPaste->Angle = 0;
        imPaste->LastTransform = 0;
        imPaste->RotationSource.reset();
        CurrentFloating = imPaste;
        imPaste->show();
        imPaste->raise();
        DrawFloatingFrame(imPaste);
        PlaceTransformHandles();
        sbPasteShow->setText(QStringLiteral("隠す"));
    }
    // Keeps the button's checked state equal to whether the copy is shown.
    sbPasteShow->setChecked(imPaste->isVisible());
    SetToolCursorForTool();
    Engine.PopupFlag = false;
}

void TFormPictureEditor::sbPasteByougaClick()
{
    CurrentFloating = imPaste;
    CommitFloatingImage(imPaste);
}

void TFormPictureEditor::sbMojiClick()
{
    Engine.PopupFlag = false;
    // Showing is a toggle, so a copy already shown would be hidden instead of replaced.
    if (imPaste->isVisible()) {
        Refuse(this, QStringLiteral("［表示］している画像を隠してから実行して下さい。"));
        return;
    }
    if (MojiDialog()->ShowModal() != mrOk) return;
    TextMode = true;
    sbPasteShowClick();
    TextMode = false;
}

// ---------------------------------------------------------------------------------------------
// The imported picture

void TFormPictureEditor::ShowImportedPicture(const QImage& picture, int w, int h, const QString& fileName)
{
    w = std::max(1, w);
    h = std::max(1, h);
    // Held with no more pixels than the picture has: shown larger than it is, it stands for the
    // larger picture, which is never made.
    const QImage opaque = picture.hasAlphaChannel() ? ComposeOverWhite(picture) : picture;
    // The held image never has more pixels than the source. For example, a 100x80 picture shown at
    // 200x40 is held at 100x40.
    const QSize held(std::min(w, opaque.width()), std::min(h, opaque.height()));
    QImage pic = held == opaque.size() ? opaque.convertToFormat(QImage::Format_RGB32) : StretchByRule(opaque, held);
    if (cbChangeWhite->isChecked()) MakeInnerWhiteOpaque(pic);
    ImportFileName = fileName;
    imFace->SetPicture(pic, QSize(w, h));
    // The canvas size the picture stands for, taken from its display size at the current zoom.
    imFace->StoredSize = QSize(std::max(1, Engine.ToCanvas(w)), std::max(1, Engine.ToCanvas(h)));
    ImportDisplaySize = QSize(w, h);
    const QSize shown(std::max(1, Engine.ToView(imFace->StoredSize.width())),
                      std::max(1, Engine.ToView(imFace->StoredSize.height())));
    imFace->SetBounds({0, 0, shown.width(), shown.height()});
    // Centred in the visible viewport, then turned into content coordinates for placing.
    const QPoint centred((ScrollBox1->viewport()->width() - shown.width()) / 2,
                         (ScrollBox1->viewport()->height() - shown.height()) / 2);
    placeFloating(imFace, contentOf(centred));
    storeFloatingPlace(imFace);
    CurrentFloating = imFace;
    imFace->Angle = 0;
    imFace->RotationSource.reset();
    imFace->SetTransparent(true);
    imFace->show();
    imFace->raise();
    sbFaceShow->setChecked(true);
    // Tag 1 marks that a picture has been imported; sbFaceShowClick refuses to toggle while the
    // Tag is 0.
    sbFaceShow->setProperty("Tag", 1);
    sbPicMove->setChecked(true);
    imFace->LastTransform = 0;
    UpDown1Click();
    DrawFloatingFrame(imFace);
    ReselectToolButton();
    sbFaceShow->setText(QStringLiteral("隠す"));
}

void TFormPictureEditor::sbFaceShowClick()
{
    Engine.PopupFlag = false;
    // Nothing has been imported, so the button stays unchecked.
    if (sbFaceShow->property("Tag").toInt() == 0) {
        sbFaceShow->setChecked(false);
        return;
    }
    if (imFace->isVisible()) {
        imFace->hide();
        HideFloatingFrame(imFace);
        PlaceTransformHandles();
        CurrentFloating = imPaste->isVisible() ? imPaste : nullptr;
        ReselectToolButton();
        sbFaceShow->setText(QStringLiteral("表示"));
    } else {
        CurrentFloating = imFace;
        imFace->show();
        imFace->raise();
        DrawFloatingFrame(imFace);
        PlaceTransformHandles();
        sbFaceShow->setText(QStringLiteral("隠す"));
    }
    sbFaceShow->setChecked(imFace->isVisible());
}

void TFormPictureEditor::sbFaceByougaClick()
{
    CurrentFloating = imFace;
    CommitFloatingImage(imFace);
}

// ---------------------------------------------------------------------------------------------
// Drawing a floating image into the cell

void TFormPictureEditor::CommitFloatingImage(TFloatingImage* f)
{
    Engine.PopupFlag = false;
    if (!f->isVisible()) return;
    Engine.ClearSelection();
    Engine.SelectShapesAt(QPoint(0, 0));
    Engine.ClearSelection();
    Engine.ToolKind = skPicture;
    // The draw position is read from where the image is shown now, in canvas pixels, and kept as
    // its stored place.
    const QPoint at = Engine.ToCanvasPoint(contentOf(QPoint(f->Left(), f->Top())));
    f->StoredPos = at;
    const QSize size = commitSize(f);
    // A picture drawn larger than any the editor reads is drawn only where it covers the canvas.
    QRect part(QPoint(0, 0), size);
    // When the picture is oversized, only the part that overlaps the canvas is drawn, moved into
    // the image's own coordinates. If there is no overlap, a 1x1 part is still drawn.
    if (qint64(size.width()) * size.height() > kMaxPicturePixels) {
        part = part.intersected(Engine.Canvas.Image().rect().translated(-at));
        if (part.isEmpty()) part = QRect(0, 0, 1, 1);
    }
    const QImage work = f->StretchedPart(size, part, cbHalfTone->isChecked());
    // The record is placed at the drawn part's own corner, not at the image's corner.
    Engine.AddPictureRecord(at + part.topLeft(), work, ImportFileName, Engine.DrawColor);
    repaintView();
    // The undo step is pushed after the record is added, so the step includes it.
    Engine.PushUndo();
    // A red flash of what was drawn, where it was drawn.
    f->Flash(true, part.size() == size ? work : QImage());
    f->repaint();
    // Blocks for 300 ms so the flash can be seen.
    Sleep(300);
    f->Flash(false);
    f->SetTransparent(true);
    repaintView();
}

void TFormPictureEditor::sbGentenClick()
{
    Engine.PopupFlag = false;
    TFloatingImage* f = CurrentFloating;
    if (!f) return;
    // The first whole canvas pixel at the view's visible top-left.
    const QPoint origin = contentOf(QPoint(0, 0));
    // If canvas pixel k starts before view pixel c, the next canvas pixel is taken, so the image
    // starts on a whole pixel at or after c.
    auto firstWhole = [this](int c) {
        int k = Engine.ToCanvas(c);
        if (viewStart(k) < c) ++k;
        return viewStart(k);
    };
    placeFloating(f, QPoint(firstWhole(origin.x()), firstWhole(origin.y())));
    DrawFloatingFrame(f);
    PlaceTransformHandles();
}

bool TFormPictureEditor::moveFloatingByArrow(int dx, int dy)
{
    TFloatingImage* f = CurrentFloating;
    if (!f || !f->isVisible()) return false;
    // One step is the fewest screen pixels that make a canvas pixel; the image stays on whole
    // canvas pixels.
    const int step = std::max(1, Engine.ToCanvas(ArrowStep(Engine.Scale)));
    const QPoint c = contentOf(QPoint(f->Left(), f->Top()));
    // Moves by whole canvas pixels counted from the image's current canvas position.
    placeFloating(f, QPoint(viewStart(Engine.ToCanvas(c.x()) + dx * step), viewStart(Engine.ToCanvas(c.y()) + dy * step)));
    PlaceTransformHandles();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Transform modes

TFloatingImage* TFormPictureEditor::floatingOf(QToolButton* b) const
{
    // Every other button belongs to the floating copy.
    return b == sbFaceReform || b == sbFaceRotate || b == sbFaceReverse ? imFace : imPaste;
}

void TFormPictureEditor::TransformModeClick(QToolButton* button)
{
    Engine.PopupFlag = false;
    TFloatingImage* f = floatingOf(button);
    // A hidden image cannot enter a transform mode, so the previous tool button is selected again.
    if (!f->isVisible()) {
        ReselectToolButton();
        return;
    }
    button->setChecked(true);
    Engine.ClearSelection();
    // Both the tool and the saved tool are cleared, so the canvas takes no drawing while the
    // transform mode is on.
    Engine.ToolKind = Engine.SavedToolKind = skNone;
    CurrentFloating = f;
    PlaceTransformHandles();
    UpdateModeLabels();
}

void TFormPictureEditor::pmReformClick()
{
    // Acts only when one of the two floating images is current, and picks that image's button.
    if (CurrentFloating == imFace || CurrentFloating == imPaste)
        TransformModeClick(CurrentFloating == imFace ? sbFaceReform : sbRgReform);
}

void TFormPictureEditor::pmRotateClick()
{
    if (CurrentFloating == imFace || CurrentFloating == imPaste)
        TransformModeClick(CurrentFloating == imFace ? sbFaceRotate : sbRgRotate);
}

void TFormPictureEditor::pmReverseClick()
{
    if (CurrentFloating == imFace || CurrentFloating == imPaste)
        TransformModeClick(CurrentFloating == imFace ? sbFaceReverse : sbRgReverse);
}
