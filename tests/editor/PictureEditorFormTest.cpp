// The editor's main form on the offscreen platform: start-up, drawing by mouse, zoom, keys, wheel,
// undo and redo, auto-scroll, menus and the question on close.
#include "EditorFormFixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

// At the start-up zoom of 600 the view is six times the 140 by 70 canvas, which gives the 840 by
// 420 size checked below.
TEST_F(EditorForm, StartsWithItsCanvasColoursAndCaption)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("ピクモ"));
    EXPECT_EQ(form->Engine.Canvas.Width(), 140);
    EXPECT_EQ(form->Engine.Canvas.Height(), 70);
    EXPECT_EQ(form->udWidth->value(), 140);
    EXPECT_EQ(form->udHeight->value(), 70);
    // The engine's white and marker colour are two different exact values, and palette entry 1
    // holds the same value as the engine's white.
    EXPECT_EQ(form->Engine.OpaqueWhite, TColor(0x00FFFEFF));
    EXPECT_EQ(form->Engine.MarkerColor, TColor(0x00FEFEFF));
    EXPECT_EQ(form->UpDown1->value(), 600);
    EXPECT_EQ(form->Image1->size(), QSize(840, 420));
    // Nineteen palette buttons are expected, and entries 2 and 3 carry text labels, so tests that
    // index the palette depend on this order.
    ASSERT_EQ(form->Palette.size(), 19u);
    EXPECT_EQ(form->Palette[1]->Color(), TColor(0x00FFFEFF));
    EXPECT_EQ(form->Palette[16]->Color(), TColor(0xB4D2F1));
    EXPECT_EQ(form->Palette[2]->text(), QStringLiteral("ｽﾎﾟ"));
    EXPECT_EQ(form->Palette[3]->text(), QStringLiteral("消"));
    EXPECT_EQ(form->SelectedPalette, 0);
    EXPECT_EQ(form->Engine.ToolKind, skPen);
    EXPECT_TRUE(form->sbPen->isChecked());
    EXPECT_FALSE(form->sbUndo->isEnabled());
    EXPECT_FALSE(form->sbRedo->isEnabled());
    // The player picture folder is made with its parents.
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/bin/画像と音声/ゲームの選手画像")).exists());
    EXPECT_EQ(form->MySavePictureDialog2->Title, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(form->MyOpenPictureDialog3->FilterIndex, 3);
    // Cursors 2 to 8 from the program's own pictures.
    ASSERT_EQ(form->Cursors.size(), 7u);
    // Cursors is keyed by cursor number, and the number goes into the failure message so a missing
    // picture names its cursor.
    for (const auto& [number, cursor] : form->Cursors) EXPECT_FALSE(cursor.pixmap().isNull()) << number;
    EXPECT_EQ(form->Cursors[4].hotSpot(), QPoint(1, 30));
    // The window has one size, at least 1024 wide.
    EXPECT_GE(form->frameGeometry().width(), 1024);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
}

TEST_F(EditorForm, CaptionsAndTextColours)
{
    // Only the file name of the path reaches the caption, after the ～ separator.
    form->UpdateCaption(QStringLiteral("/data/sheets/チーム.bmp"));
    EXPECT_EQ(form->Caption(), QStringLiteral("ピクモ ～ チーム.bmp"));
    form->PaletteCount = 256;
    // Called without a path after PaletteCount is set, the caption drops the earlier file name and
    // shows the colour count instead.
    form->UpdateCaption();
    EXPECT_EQ(form->Caption(), QStringLiteral("ピクモ (256色)"));
    EXPECT_EQ(TFormPictureEditor::ContrastTextColor(0x000000), clWhite);
    EXPECT_EQ(TFormPictureEditor::ContrastTextColor(0xFFFFFF), clBlack);
    EXPECT_EQ(TFormPictureEditor::ContrastTextColor(0x0000FF), clBlack); // red: r + g = 255 > 254
    // This case and the next differ only in blue, 64 against 65, with red at 200, so together they
    // pin where the result flips.
    EXPECT_EQ(TFormPictureEditor::ContrastTextColor(0x4000C8), clBlack); // r 200 with b 64
    EXPECT_EQ(TFormPictureEditor::ContrastTextColor(0x4100C8), clWhite); // b 65
    EXPECT_EQ(TFormPictureEditor::ContrastTextColor(0x800000), clWhite); // dark blue
}

TEST_F(EditorForm, EveryControlHasItsHint)
{
    // Each control's status tip is matched only by its leading label, so the text after the label
    // can change without breaking this table.
    const std::pair<QWidget*, const char*> hints[] = {
        {form->sbRange, "範囲 … "},       {form->Image1, "キャンバス … "}, {form->UpDown1, "表示倍率 … "},
        {form->cbIncrement, "倍率増分 … "}, {form->bt100, "100％ … "},    {form->sbUndo, "元に戻す … "},
        {form->sbRedo, "先に戻す … "},    {form->sbSpoit, "スポイト … "},  {form->sbPen, "ペン … "},
        {form->sbCircle, "面 … "},        {form->udPen, "変形（線幅） … "}, {form->udLine, "変形（曲率） … "},
        {form->pnLastReform, "変形 … "},  {form->sbMoji, "文字 … "},      {form->udChara, "プレイヤー画像選択 … "},
        {form->sbFromBegin, "最初に戻す … "}, {form->scbChara, "全プレイヤー画像 … "}, {form->udWidth, "キャンバスの横幅 … "},
    };
    for (auto [w, label] : hints) EXPECT_TRUE(w->statusTip().startsWith(QString::fromUtf8(label))) << label;
    // The pop-up text item shares the text tool button's tip exactly.
    EXPECT_EQ(form->pmMojiByouga->statusTip(), form->sbMoji->statusTip());
    EXPECT_TRUE(form->sbCharaAdd->statusTip().endsWith(QStringLiteral("　※この操作を行うと，［元に戻す］はできなくなります。")));
    EXPECT_EQ(form->sbUndo->statusTip(), QStringLiteral("元に戻す … 最後に実行した操作を取り消します。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>+<Z>"));
}

TEST_F(EditorForm, AStrokeDrawnUndoneAndRedoneThroughTheKeys)
{
    // At zoom 600 the view points land near canvas (10,10), (33,10) and (50,20); (20,10) lies on
    // the first segment and (45,17) on the second.
    Stroke({QPoint(60, 60), QPoint(200, 60), QPoint(300, 120)});
    ASSERT_EQ(form->Engine.Shapes.size(), 1u);
    EXPECT_EQ(CanvasAt(20, 10), clBlack);
    EXPECT_EQ(CanvasAt(45, 17), clBlack);
    EXPECT_TRUE(form->sbUndo->isEnabled());
    // This is the reform light's colour after a stroke; after an undo it takes the other colour
    // checked below, which the reshape test also sees after a click.
    EXPECT_EQ(form->pnLastReform->Color(), TColor(0x7FFFBF));
    // The strip shows the cell with the stroke.
    EXPECT_EQ(form->Sheet.Canvas().Pixel(20, 10), clBlack);

    // Ctrl+Z on the canvas undoes and Ctrl+Shift+Z redoes; redo is enabled only after an undo and
    // disabled again once nothing is left to redo.
    QTest::keyClick(form->Image1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(form->Engine.Shapes.empty());
    EXPECT_EQ(CanvasAt(20, 10), clWhite);
    EXPECT_TRUE(form->sbRedo->isEnabled());
    EXPECT_EQ(form->pnLastReform->Color(), TColor(0xCFCFFF));

    QTest::keyClick(form->Image1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->Engine.Shapes.size(), 1u);
    EXPECT_EQ(CanvasAt(20, 10), clBlack);
    EXPECT_FALSE(form->sbRedo->isEnabled());
}

TEST_F(EditorForm, TheViewShowsTheCanvasZoomed)
{
    Stroke({QPoint(60, 60), QPoint(200, 60)});
    // View (100,60) is about canvas (16,10), on the stroke; the surface is read after RepaintNow,
    // and grab checks that the painted widget shows the same pixel.
    form->Image1->RepaintNow();
    EXPECT_EQ(FromPixel(form->Image1->Surface().pixel(100, 60)), clBlack);
    const QImage shot = form->Image1->grab().toImage();
    EXPECT_EQ(FromPixel(shot.pixel(100, 60)), clBlack);
}

TEST_F(EditorForm, ZoomInAndOut)
{
    QScrollBar* h = form->ScrollBox1->horizontalScrollBar();
    StepZoomTo(975);
    // At 975 the view is 140 × 9.75 = 1365 wide and 70 × 9.75 = 682.5, cut to 682, high; ToCanvas
    // maps the full width back to 140.
    EXPECT_EQ(form->Image1->size(), QSize(1365, 682));
    EXPECT_EQ(form->Engine.ToCanvas(1365), 140);
    StepZoomTo(300);
    EXPECT_EQ(form->Image1->size(), QSize(420, 210));
    EXPECT_EQ(h->value(), 0);
    // Scrolled: each position moves by half the change of the view's size.
    StepZoomTo(975);
    h->setValue(100);
    StepZoomTo(950);
    EXPECT_EQ(form->Image1->width(), 1330);
    // From 1365 to 1330 the width shrinks by 35, and integer division gives -17, so the bar moves
    // from 100 to 83.
    EXPECT_EQ(h->value(), 100 + (1330 - 1365) / 2);
    // At the top-left it stays there.
    h->setValue(0);
    StepZoomTo(975);
    EXPECT_EQ(h->value(), 0);
    // The up-down keeps the zoom in range; 100 % and the step switch.
    StepZoomTo(2000);
    EXPECT_EQ(form->UpDown1->value(), 975);
    form->bt100Click();
    EXPECT_EQ(form->UpDown1->value(), 100);
    // The increment switch sets the up-down's step and its caption together: checked gives ±50,
    // and unchecked returns the step to 25.
    form->cbIncrement->setChecked(true);
    EXPECT_EQ(form->UpDown1->singleStep(), 50);
    EXPECT_EQ(form->cbIncrement->text(), QStringLiteral("±50"));
    form->cbIncrement->setChecked(false);
    EXPECT_EQ(form->UpDown1->singleStep(), 25);
}

TEST_F(EditorForm, WheelZones)
{
    const QRect box = form->ScrollBox1->geometry();
    const QPoint centre = box.center();
    StepZoomTo(950);
    // A turn up over the centre zooms in one step of 25; at 975 a further turn changes nothing.
    form->CMMouseWheel(centre, 120);
    EXPECT_EQ(form->UpDown1->value(), 975);
    form->CMMouseWheel(centre, 120);
    EXPECT_EQ(form->UpDown1->value(), 975);
    form->CMMouseWheel(centre, -120);
    EXPECT_EQ(form->UpDown1->value(), 950);
    // Left band: wheel down scrolls right by the bar's step.
    QScrollBar* h = form->ScrollBox1->horizontalScrollBar();
    QScrollBar* v = form->ScrollBox1->verticalScrollBar();
    ASSERT_GT(h->maximum(), 100);
    // A turn down in the left band moves the horizontal bar by its single step of 50, here from 0.
    form->CMMouseWheel(QPoint(box.left() + 2, centre.y()), -120);
    EXPECT_EQ(h->value(), 50);
    // Top-left corner: wheel up needs room up and left.
    v->setValue(0);
    // With the vertical bar at 0 there is no room upward, so the corner turn leaves the horizontal
    // bar at 50.
    form->CMMouseWheel(QPoint(box.left() + 2, box.top() + 2), 120);
    EXPECT_EQ(h->value(), 50);
    // Outside the scroll box nothing happens.
    EXPECT_FALSE(form->CMMouseWheel(QPoint(box.right() + 50, box.bottom() + 50), 120));
    // A real wheel turn over the middle of the canvas zooms.
    QWidget* vp = form->ScrollBox1->viewport();
    const QPoint at = vp->rect().center();
    // This event goes through the viewport's own handling instead of a direct CMMouseWheel call;
    // the turn down from 950 zooms out one step to 925.
    QWheelEvent wheel(at, vp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vp, &wheel);
    EXPECT_EQ(form->UpDown1->value(), 925);
}

TEST_F(EditorForm, ArrowKeysScrollTheView)
{
    StepZoomTo(975);
    QScrollBar* h = form->ScrollBox1->horizontalScrollBar();
    QTest::keyClick(form->Image1, Qt::Key_Right);
    EXPECT_EQ(h->value(), 50);
    QTest::keyClick(form->Image1, Qt::Key_Left);
    EXPECT_EQ(h->value(), 0);
}

TEST_F(EditorForm, AutoScrollWhileADragLeavesTheView)
{
    StepZoomTo(975);
    QScrollBar* h = form->ScrollBox1->horizontalScrollBar();
    h->setValue(40);
    QWidget* vp = form->ScrollBox1->viewport();
    QPoint pointer = vp->mapToGlobal(QPoint(100, 100));
    // PointerPos is replaced so the auto-scroll reads the pointer from the local variable, and
    // moving it later needs no real mouse.
    form->PointerPos = [&] { return pointer; };
    const QPoint start = form->Image1->mapFrom(vp, QPoint(100, 100));
    QTest::mousePress(form->Image1, Qt::LeftButton, {}, start);
    ASSERT_TRUE(form->tmAutoScroll->Enabled());
    // The fixture's clock drives the timer, so each Advance runs it for the given milliseconds.
    clock.Advance(50);
    EXPECT_EQ(h->value(), 40); // inside the view nothing scrolls
    // With the pointer 20 pixels left of the viewport, the 10 ms timer runs five times in 50 ms,
    // one pixel each, so 40 becomes 35.
    pointer = vp->mapToGlobal(QPoint(-20, 100));
    clock.Advance(50);
    EXPECT_EQ(h->value(), 35); // one pixel for each call of the 10 ms timer
    // Releasing the button stops the timer, so the further 100 ms leaves the bar at 35.
    QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, form->Image1->mapFrom(vp, QPoint(0, 100)));
    EXPECT_FALSE(form->tmAutoScroll->Enabled());
    clock.Advance(100);
    EXPECT_EQ(h->value(), 35);
}

TEST_F(EditorForm, ReshapeThroughTheUpDown)
{
    // View y 210 is canvas row 35 at zoom 600, so a one-pixel line misses row 33, while a width of
    // 5 around row 35 reaches it.
    Stroke({QPoint(60, 210), QPoint(780, 210)});
    EXPECT_EQ(CanvasAt(70, 33), clWhite);
    // Changing udPen while the light shows its after-stroke colour reshapes the last shape and
    // redraws the canvas.
    form->udPen->setValue(5);
    EXPECT_EQ(CanvasAt(70, 33), clBlack);
    EXPECT_EQ(form->Engine.Shapes.back().Width, 5);
    // The light clicked to red: the next change leaves the stroke alone.
    form->pnLastReformClick();
    EXPECT_EQ(form->pnLastReform->Color(), TColor(0xCFCFFF));
    form->udPen->setValue(9);
    EXPECT_EQ(form->Engine.Shapes.back().Width, 5);
}

TEST_F(EditorForm, MarkerGapsShowTransparentInTheMotionCheck)
{
    TShapeEngine& e = form->Engine;
    e.ToolKind = e.SavedToolKind = skRectangle;
    e.PenStyle = 1;
    e.StartPoint = QPoint(60, 60);
    e.CurrentPoint = QPoint(360, 360);
    // The rectangle is built and recorded straight through the engine, without mouse events, and
    // PushUndo follows as after a drawn step.
    e.AddShapeRecord(e.BuildShape(clBlack));
    e.PushUndo();
    int marker = 0;
    // This loop counts pixels of the strip's canvas that hold the marker colour where the
    // rectangle lies.
    for (int y = 10; y <= 60; ++y)
        for (int x = 10; x <= 60; ++x) marker += form->Sheet.Canvas().Pixel(x, y) == e.MarkerColor;
    EXPECT_GT(marker, 0);
    // No pixel of the preview's 70 by 70 area may hold the marker colour, so each marker pixel
    // must appear there as something else.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x) ASSERT_NE(form->Preview.Canvas().Pixel(x, y), e.MarkerColor);
}

TEST_F(EditorForm, MenusMirrorThePopup)
{
    // The pop-up holds 19 plus 7 actions; mmEditClick fills the edit menu with 26 entries, each
    // caption followed by its shortcut after a tab.
    EXPECT_EQ(form->PopupMenu1->actions().size(), 19 + 7);
    form->mmEditClick();
    const auto items = form->mmEdit->actions();
    ASSERT_EQ(items.size(), 26);
    EXPECT_EQ(items[0]->text(), QStringLiteral("範囲選択モード(&Q)\tCtrl+Q"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("元に戻す(&U)\tCtrl+Z"));
    EXPECT_TRUE(items[2]->isEnabled());
    EXPECT_TRUE(items[0]->isEnabled());
    // Opening the menu counts as the pop-up: the click that closes it does not paint.
    Stroke({QPoint(60, 60), QPoint(200, 60)});
    EXPECT_TRUE(form->Engine.Shapes.empty());
    Stroke({QPoint(60, 60), QPoint(200, 60)});
    ASSERT_EQ(form->Engine.Shapes.size(), 1u);
    // Triggering the mirrored undo entry removes the stroke just as Ctrl+Z does.
    items[2]->trigger();
    EXPECT_TRUE(form->Engine.Shapes.empty());
}

TEST_F(EditorForm, ClosingAfterAChangeAsksToSave)
{
    // The fixture's dialogs record each message box; closing an unchanged form records none.
    form->close();
    EXPECT_TRUE(dialogs.Boxes().empty()); // nothing changed: no question
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Stroke({QPoint(60, 60), QPoint(200, 60)});
    // Cancel in the save question keeps the window open.
    dialogs.answers = {idCancel};
    form->close();
    EXPECT_TRUE(form->isVisible());
    const auto boxes = dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("ファイルが変更されています。保存しますか。"));
    EXPECT_EQ(boxes[0].buttons, TMsgButtons::YesNoCancel);
    EXPECT_EQ(dialogs.BeepCount(MB_ICONEXCLAMATION), 1);
    // Drawing and undoing again is no change.
    QTest::keyClick(form->Image1, Qt::Key_Z, Qt::ControlModifier);
    // Clear drops the recorded box, so the check after the close sees only boxes that this close
    // raised.
    dialogs.Clear();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(EditorForm, CtrlAndShiftKeysSetTheirFlags)
{
    // The engine's flags follow the modifier key itself, on press and on release.
    QTest::keyPress(form->Image1, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(form->Engine.CtrlCopy);
    QTest::keyRelease(form->Image1, Qt::Key_Control);
    EXPECT_FALSE(form->Engine.CtrlCopy);
    QTest::keyPress(form->Image1, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(form->Engine.ShiftHeld);
    QTest::keyRelease(form->Image1, Qt::Key_Shift);
    EXPECT_FALSE(form->Engine.ShiftHeld);
}

TEST_F(EditorForm, GhostsFollowThePointerWhileShapesMove)
{
    // At zoom 600 the stroke runs along canvas row 20, from x 20 to 40.
    Stroke({QPoint(120, 120), QPoint(240, 120)});
    TShapeEngine& e = form->Engine;
    e.ToolKind = skMove;
    // With the move tool, a press on the stroke makes one ghost widget on the canvas, sized by
    // ToView from its canvas size.
    QTest::mousePress(form->Image1, Qt::LeftButton, {}, QPoint(126, 126));
    auto ghosts = form->Image1->findChildren<TGhostImage*>();
    ASSERT_EQ(ghosts.size(), 1);
    const QRect first = ghosts[0]->geometry();
    EXPECT_EQ(first.size(), QSize(e.ToView(e.Ghosts[0].CanvasSize.width()), e.ToView(e.Ghosts[0].CanvasSize.height())));
    // A move of 60 view pixels each way with the left button held shifts the ghost by the same 60
    // pixels.
    QMouseEvent move(QEvent::MouseMove, QPointF(186, 186), form->Image1->mapToGlobal(QPointF(186, 186)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->Image1, &move);
    EXPECT_EQ(ghosts[0]->geometry().topLeft(), first.topLeft() + QPoint(60, 60));
    QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, QPoint(186, 186));
    // Events are processed after the release so that the ghosts are gone before they are counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Image1->findChildren<TGhostImage*>().isEmpty());
    // 60 view pixels are 10 canvas pixels at zoom 600, so the start point moves from (20,20) to
    // (30,30); row 20 is white again and row 30 holds the stroke.
    EXPECT_EQ(e.Shapes[0].A[0], QPoint(30, 30));
    EXPECT_EQ(CanvasAt(40, 30), clBlack);
    EXPECT_EQ(CanvasAt(30, 20), clWhite);
}

// The wheel over any part of the scroll box, its scroll bars too, goes by the zones; a turn in the
// centre re-lays out the view (ending the range) also where the zoom is at its end.
TEST_F(EditorForm, TheWheelGoesByZonesOverTheWholeScrollBox)
{
    // A turn as the window system delivers it, to the widget under the pointer.
    const auto turn = [this](QWidget* over, QPoint at, int delta) {
        // The point is mapped into form coordinates and sent to the window, so Qt routes the wheel
        // to whichever child lies under it, scroll bars included.
        const QPoint p = over->mapTo(form.get(), at);
        QWheelEvent wheel(p, form->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form->windowHandle(), &wheel);
    };
    QWidget* vp = form->ScrollBox1->viewport();
    // At 975 up and at 25 down the zoom cannot move, yet the turn still ends the range; at 600 up
    // gives 625.
    for (auto [zoom, delta] : {std::pair{975, 120}, {25, -120}, {600, 120}}) {
        StepZoomTo(zoom);
        DragRange({10, 10}, {30, 30});
        ASSERT_TRUE(form->Engine.HasRange()) << zoom;
        turn(vp, vp->rect().center(), delta);
        EXPECT_EQ(form->UpDown1->value(), std::clamp(zoom + (delta > 0 ? 25 : -25), 25, 975)) << zoom;
        EXPECT_FALSE(form->Engine.HasRange()) << zoom;
    }
    // Over the scroll bars: the right band's turn down presses Right, the bottom band's presses Down.
    StepZoomTo(975);
    QScrollBar* h = form->ScrollBox1->horizontalScrollBar();
    QScrollBar* v = form->ScrollBox1->verticalScrollBar();
    QCoreApplication::processEvents(); // the bars show once the scroll box has laid itself out
    ASSERT_TRUE(h->isVisible() && v->isVisible());
    // Over the vertical bar a turn down moves the horizontal bar from 200 to 250; over the
    // horizontal bar it moves the vertical bar from 100 to 150.
    for (auto [over, dh, dv] : {std::tuple{v, 50, 0}, {h, 0, 50}}) {
        h->setValue(200);
        v->setValue(100);
        turn(over, over->rect().center(), -120);
        EXPECT_EQ(h->value(), 200 + dh) << (over == v ? "vertical" : "horizontal");
        EXPECT_EQ(v->value(), 100 + dv) << (over == v ? "vertical" : "horizontal");
    }
}
