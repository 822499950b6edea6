/*
 * Runs the soccer match window: it builds the field paint box, a row of settings controls and a
 * tick timer, and wires them to the engine (m_engine), which holds the match state, and to the
 * view (m_view), which renders that state into a back buffer. The engine reaches back into the
 * form only through the services set in installServices: sound, redraw, the penalty kick dialog,
 * the cursor and held scene clicks. Each timer tick calls m_engine.Tick, hands on input held
 * during the tick, then lets syncTimer copy the engine's interval and run state to the timer and
 * close the form with the engine's result once the match is over. Mouse, key and settings handlers
 * branch on the past replay time mode, where clicks and arrows pick goal scenes instead of
 * playing. While a tick pumps the event queue, eventFilter holds user input in m_held, so the
 * engine can take only left presses on the field.
 */
#include "UnitSoccer.h"

#include "Dialogs.h"
#include "GameHost.h"
#include "MyFileDialogs.h"
#include "SheetLoader.h"
#include "SoccerReplaySave.h"
#include "Sound.h"
#include "UnitPK.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

using namespace soccer;

// The destructor clears this pointer only when it still points at the form being destroyed.
TFormSoccer* FormSoccer = nullptr;

namespace {

// Input, and the close box, that wait while a tick runs.
bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

// Two stacked arrow buttons, each 20 by 13. OnClick receives true for up and false for down, and
// clicks do nothing while OnClick is unset.
TUpDownButtons::TUpDownButtons(QWidget* parent) : QWidget(parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    Up = new QToolButton(this);
    Down = new QToolButton(this);
    Up->setArrowType(Qt::UpArrow);
    Down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {Up, Down}) {
        b->setFixedSize(20, 13);
        // Clicking these buttons leaves keyboard focus where it was, so Space and the F keys keep
        // reaching the combo lists.
        b->setFocusPolicy(Qt::NoFocus);
        box->addWidget(b);
    }
    connect(Up, &QToolButton::clicked, this, [this] {
        if (OnClick) OnClick(true);
    });
    connect(Down, &QToolButton::clicked, this, [this] {
        if (OnClick) OnClick(false);
    });
    // Zero margins and spacing put the two 13-pixel buttons at exactly 26 pixels high.
    setFixedSize(20, 26);
}

TFormSoccer::TFormSoccer(QWidget* owner) : TGameForm(owner), m_files(ReplayFolderOf(GameHost().DataDir()))
{
    GameHost().SetRandomBlock(60);
    // The folder must exist before ReadIndex reads the replay index further down.
    m_files.CreateFolder();
    setMinimumSize(kClientWidth, kClientHeight);
    // The width is fixed while the height may grow below the settings row.
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    Font.Name = GameHost().FontName();
    Font.PixelHeight = 14;
    ApplyFont();

    imOmote = new TPaintBox(this, kW, kH);
    imOmote->SetBounds(0, 0, kW, kH);
    imOmote->setMouseTracking(true);
    imOmote->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { imOmoteMouseDown(b, s, x, y); };
    imOmote->OnMouseMove = [this](TShiftState s, int x, int y) { imOmoteMouseMove(s, x, y); };
    imOmote->OnPaint = [this] { imOmotePaint(); };
    // Interval 107 is also the normal replay speed used by cbReplaySpeedClick; syncTimer decides
    // later whether the timer runs.
    Timer1 = new GameTimer(this, 107, false);
    Timer1->OnTimer = [this] { Timer1Timer(); };

    m_files.ReadIndex();
    m_view.SetFontName(GameHost().FontName());
    // The board colour is picked at random each time the form is built.
    m_view.SetBoardColour(RandomInt(3));
    m_engine.FSoundOn = FSoundOn;
    m_engine.FCheerOn = FCheerOn;

    MyOpenDialog1 = std::make_unique<TMyOpenDialog>(this);
    MySaveDialog1 = std::make_unique<TMySaveDialog>(this);
    // Both dialogs must exist before this call, and installServices needs MySaveDialog1 for
    // InstallReplayLinks.
    SetUpReplayDialogs(*MyOpenDialog1, *MySaveDialog1, m_files);
    buildSettingsRow();
    // Runs after buildSettingsRow because the OpeningHeld service reads cobTime and cobSousa.
    installServices();
    m_engine.FCanSaveReplay = false;
}

TFormSoccer::~TFormSoccer()
{
    // The timer stops first so that no tick reaches the engine while the form is torn down.
    Timer1->SetEnabled(false);
    RemoveReplayLinks();
    if (FormSoccer == this) FormSoccer = nullptr;
}

void TFormSoccer::buildSettingsRow()
{
    // The row sits 8 pixels below the field. place moves a widget to the running x, sizes it to
    // its content and advances x by its width plus the gap; for example, a 56-pixel label at x = 8
    // with gap 4 puts the next control at 68.
    const int y = kH + 8;
    int x = 8;
    auto place = [&](QWidget* w, int dy = 0, int gap = 10) {
        w->move(x, y + dy);
        w->adjustSize();
        x += w->width() + gap;
    };
    Label1 = new QLabel(QStringLiteral("試合時間"), this);
    place(Label1, 5, 4);
    cobTime = new TOptionCombo(this);
    cobTime->addItems({QStringLiteral("前半から"), QStringLiteral("後半から"), QStringLiteral("サドンデス"), QStringLiteral("過去リプレイ")});
    place(cobTime);
    // Both a mouse choice and an arrow-key choice lead to cobTimeClick, which undoes the choice
    // outside the opening.
    connect(cobTime, &QComboBox::activated, this, [this](int) { cobTimeClick(); });
    cobTime->OnArrowChoice = [this] { cobTimeClick(); };
    Label3 = new QLabel(QStringLiteral("操作方法"), this);
    place(Label3, 5, 4);
    cobSousa = new TOptionCombo(this);
    cobSousa->addItems({QStringLiteral("マウス"), QStringLiteral("キーボード"), QStringLiteral("ときどき選択"), QStringLiteral("自動進行")});
    place(cobSousa);
    connect(cobSousa, &QComboBox::activated, this, [this](int) { cobSousaChange(); });
    cobSousa->OnArrowChoice = [this] { cobSousaChange(); };

    cbReplay = new QCheckBox(QStringLiteral("ﾘﾌﾟﾚｲ"), this);
    // Replay and players start checked; shot trace and normal speed start unchecked.
    cbReplay->setChecked(true);
    place(cbReplay, 3, 6);
    connect(cbReplay, &QCheckBox::clicked, this, [this] { cbReplayClick(); });
    cbKiseki = new QCheckBox(QStringLiteral("ｼｭｰﾄ軌跡"), this);
    place(cbKiseki, 3, 6);
    cbPlayer = new QCheckBox(QStringLiteral("選手"), this);
    cbPlayer->setChecked(true);
    place(cbPlayer, 3, 6);
    cbReplaySpeed = new QCheckBox(QStringLiteral("通常速度"), this);
    place(cbReplaySpeed, 3, 6);
    connect(cbReplaySpeed, &QCheckBox::clicked, this, [this] { cbReplaySpeedClick(); });
    bbtOpenGoalFile = new QPushButton(QStringLiteral("ファイル"), this);
    bbtOpenGoalFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    place(bbtOpenGoalFile, 0, 2);
    connect(bbtOpenGoalFile, &QPushButton::clicked, this, [this] { bbtOpenGoalFileClick(); });
    udOpenGoalFile = new TUpDownButtons(this);
    place(udOpenGoalFile, 1);
    udOpenGoalFile->OnClick = [this](bool up) { udOpenGoalFileClick(up); };
    // The boxes that change only what is drawn show it at once.
    for (QCheckBox* b : {cbKiseki, cbPlayer})
        connect(b, &QCheckBox::toggled, this, [this] {
            // A toggle made before the form is shown does not draw; FormShow draws once it has set
            // everything up.
            if (isVisible()) DrawScene();
        });
    // The past replay's controls wait for its time mode.
    for (QWidget* w : std::initializer_list<QWidget*>{bbtOpenGoalFile, udOpenGoalFile, cbReplaySpeed}) w->setEnabled(false);
}

void TFormSoccer::installServices()
{
    // A reference into the engine, so every assignment below changes the services the engine
    // calls.
    TSoccerServices& s = m_engine.Svc;
    ShareServices(s);
    s.Play = [this](TSoccerSound snd, bool noStop) { return playSound(snd, noStop); };
    s.SoundPlaying = [] { return Sound().Playing(); };
    s.StopSound = [] { Sound().Stop(); };
    s.Redraw = [this] { DrawScene(); };
    s.PenaltyKick = [this](const TPKRequest& r) { return playPenaltyKick(r); };
    // The opening is held while either list is dropped down.
    s.OpeningHeld = [this] { return cobTime->DroppedDown() || cobSousa->DroppedDown(); };
    s.OpeningEnded = [this] {
        // When the opening ends, the cursor's current place on the field is fed in as a hover, so
        // the engine knows where the mouse is before it next moves.
        const QPoint p = imOmote->mapFromGlobal(QCursor::pos());
        if (imOmote->rect().contains(p)) m_engine.UserHover(p);
    };
    s.UpdateCursor = [this](int hot) { UpdateCursor(hot); };
    s.LabelSize = [this](const QString& label) { return m_view.LabelSize(label); };
    // The lambda reads FPlayerName each time it is called, so a later name change is seen by the
    // replay services.
    const auto playerName = [this] { return FPlayerName; };
    InstallReplayServices(m_engine, m_files, playerName);
    s.TakeSceneClick = [this](QPoint& p) { return takeSceneClick(p); };
    InstallReplayLinks(m_engine, *MySaveDialog1, playerName);
}

bool TFormSoccer::playSound(TSoccerSound s, bool noStop)
{
    // The engine has applied the two switches already. The music of the past replay loops.
    unsigned flags = SndAsync;
    if (noStop) flags |= SndNoStop;
    if (s == TSoccerSound::GoalFileBgm) flags |= SndLoop;
    // The sound name is converted from Latin-1 text before it is played.
    return PlaySound(QString::fromLatin1(SoundName(s)), flags);
}

TPKOutcome TFormSoccer::playPenaltyKick(const TPKRequest& r)
{
    // No tick runs while the kick is shown.
    Timer1->SetEnabled(false);
    // The kick dialog lives on the stack and runs modally. Nothing here turns the timer back on;
    // the next syncTimer does.
    TFormPK pk(this);
    pk.SetCaption(QStringLiteral("ＰＫ"));
    pk.FSoccerMode = true;
    pk.FKickSide = r.KickSide;
    pk.FMySide = r.KickSide;
    pk.FMyPlayerIndex = r.MyPlayerIndex;
    pk.FAitePlayerIndex = r.AitePlayerIndex;
    // Kick side 1 aligns the dialog to the form's right edge and lets it stick out 20 pixels; for
    // example, left 100, width 640 and dialog width 300 give 460. Any other side places it 20
    // pixels left of the form.
    pk.SetLeft(r.KickSide == 1 ? Left() + width() - pk.width() + 20 : Left() - 20);
    const int result = pk.ShowModal();
    TPKOutcome o;
    o.KickDir = pk.FKickDir;
    o.AimDir = pk.FAimDir;
    o.KeeperDir = pk.FKeeperDir;
    // Only mrYes counts as a goal; any other modal result is a miss.
    o.Scored = result == mrYes;
    return o;
}

void TFormSoccer::makeTeamImages()
{
    TBitmap sheets[2];
    GameHost().LoadTeamPictures(sheets[0], sheets[1]);
    int shown[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        // The frame count is capped at 14, and half of it, at least 1, goes to ShuffledPlayers;
        // for example, a sheet 10 frames wide gives 5 players.
        const int frames = std::min(sheets[t].Width() / kFrameSize, 14);
        const std::vector<int> order = ShuffledPlayers(std::max(frames / 2, 1));
        // The first and last entries of the order are read, so the order needs at least one entry.
        // The first one is the player shown in the result.
        shown[t] = order.front();
        m_engine.FirstShuffled[t] = order.front();
        m_engine.LastShuffled[t] = order.back();
        m_view.MakeTeamImages(t, sheets[t], order);
    }
    GameHost().SetResultPlayers(shown[0], shown[1]);
}

void TFormSoccer::FormShow()
{
    // Hint keeps the caption as the title that DrawScene draws, because pauseOrResume later
    // changes the caption.
    Hint = Caption();
    makeTeamImages();
    GameHost().AdjustFormTop(this);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The form is centred across the primary screen; with no screen found the left edge goes to 0.
    SetLeft(((screen ? screen->geometry().width() : width()) - width()) / 2);
    // Tag holds the last accepted time item, and cobTimeClick restores it when a change is
    // refused.
    cobTime->SetItemIndex(tmSecondHalf);
    cobTime->Tag = tmSecondHalf;
    // An index of -1 (no item) becomes the first mode.
    m_engine.FOperation = std::max(cobSousa->ItemIndex(), 0);
    m_engine.FShowReplay = cbReplay->isChecked();
    m_engine.FReplayNormalSpeed = cbReplaySpeed->isChecked();
    m_engine.Show();
    // cobTimeClick applies the time mode and the control states only while m_engine.FOpening is
    // set; otherwise it restores Tag and warns.
    cobTimeClick();
    syncTimer();
    DrawScene();
    if (FSetUpOpenStart) dropDown(cobTime);
}

void TFormSoccer::dropDown(TOptionCombo* combo)
{
    // Focus goes to the list first so that Space in FormKeyDown finds it. The call toggles, so an
    // open list closes.
    combo->setFocus();
    combo->SetDroppedDown(!combo->DroppedDown());
}

void TFormSoccer::Timer1Timer()
{
    // While a replay file is opened or stepped, ticks are skipped rather than queued.
    if (m_loading) return;
    m_engine.Tick();
    // Input held during the tick is handed on only after the tick is over.
    releaseHeldInput();
    syncTimer();
}

void TFormSoccer::syncTimer()
{
    Timer1->SetInterval(m_engine.TimerInterval);
    // The timer runs only when the engine wants it, the game is not paused and the match is not
    // over.
    Timer1->SetEnabled(m_engine.TimerEnabled && !m_paused && !m_engine.MatchOver);
    // The form takes the engine's result once, and only for mrYes or mrNo; any other result leaves
    // the form open.
    if (m_engine.MatchOver && (m_engine.ModalResult == mrYes || m_engine.ModalResult == mrNo) && ModalResult() == mrNone)
        SetModalResult(m_engine.ModalResult);
}

void TFormSoccer::DrawScene()
{
    TSoccerViewOptions o;
    o.Title = Hint;
    o.ShowPlayers = cbPlayer->isChecked();
    // The trace is drawn only while its box is both enabled, which follows the replay box, and
    // checked.
    o.ShowTrace = cbKiseki->isEnabled() && cbKiseki->isChecked();
    o.ReplayChosen = !m_files.FReplayFile.isEmpty();
    o.ReplaySlot = m_files.FReplaySlot;
    o.LatestSlotText = m_files.FLatestSlotText;
    // The replay label is built only in past replay mode with a file chosen.
    if (o.ReplayChosen && m_engine.FTimeMode == tmPastReplay) o.ReplayLabel = m_files.MakeReplayLabel();
    m_view.Draw(m_engine, o);
    // Paints at once, so the field never shows an older buffer than the engine state.
    imOmotePaint();
}

void TFormSoccer::imOmotePaint()
{
    ShowOnField(m_view.BackBuffer());
}

// ---- Mouse ----------------------------------------------------------------------------------------

void TFormSoccer::imOmoteMouseDown(TMouseButton button, TShiftState, int x, int y)
{
    // Only the left button acts; other buttons are ignored.
    if (button != TMouseButton::mbLeft) return;
    if (m_engine.FTimeMode == tmPastReplay) {
        // In past replay mode a click picks a goal scene, and the timer is resynced only when a
        // scene was picked.
        if (m_engine.PickGoalScene({x, y})) syncTimer();
        return;
    }
    m_engine.UserClick({x, y});
    if (isVisible()) DrawScene();
}

void TFormSoccer::imOmoteMouseMove(TShiftState, int x, int y)
{
    if (m_engine.FTimeMode == tmPastReplay) {
        const int before = m_engine.FSceneCount;
        m_engine.HoverGoalScene({x, y});
        // Hovering redraws only when it changed the scene count, which avoids a full draw on every
        // mouse move.
        if (m_engine.FSceneCount != before && isVisible()) DrawScene();
        return;
    }
    m_engine.UserHover({x, y});
}

void TFormSoccer::clickAt(QPoint p)
{
    // The hover goes first so that the engine's hover state matches the point before it sees the
    // click.
    imOmoteMouseMove(TShiftState(), p.x(), p.y());
    imOmoteMouseDown(TMouseButton::mbLeft, TShiftState(), p.x(), p.y());
}

void TFormSoccer::UpdateCursor(int hot)
{
    // Past replay mode leaves the cursor as cobTimeClick set it.
    if (m_engine.FTimeMode == tmPastReplay) return;
    const bool forbidden = m_engine.CursorForbidden(hot);
    // m_forbidden caches the shown cursor, so setCursor runs only on a change.
    if (forbidden == m_forbidden) return;
    m_forbidden = forbidden;
    imOmote->setCursor(forbidden ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

// ---- Settings -------------------------------------------------------------------------------------

void TFormSoccer::cobTimeClick()
{
    const int item = cobTime->ItemIndex();
    // Outside the opening the choice is undone: the list returns to Tag, closes, and a warning is
    // shown.
    if (!m_engine.FOpening) {
        cobTime->SetItemIndex(cobTime->Tag);
        cobTime->SetDroppedDown(false);
        MessageBeep(MB_ICONASTERISK);
        MessageDlg(QStringLiteral("試合時間を変更できるのは，オープニングのときだけです。"), TMsgDlgType::mtWarning, TMsgButtons::OK, this);
        return;
    }
    const bool past = item == tmPastReplay;
    if (past) {
        // The cache is reset together with the arrow cursor, so UpdateCursor compares against what
        // is really shown.
        m_forbidden = false;
        imOmote->setCursor(Qt::ArrowCursor);
    }
    if (past && !m_files.IndexAvailable()) {
        // The opening starts over with the list open for another choice. Left on this item, the
        // form shows past replays with no file until one is opened.
        m_engine.FTick = 0;
        Timer1->SetEnabled(false);
        cobTime->SetDroppedDown(false);
        MessageBeep(MB_ICONASTERISK);
        MessageDlg(QStringLiteral("リプレイファイルが見つかりません。"), TMsgDlgType::mtWarning, TMsgButtons::OK, this);
        // After FTick is reset, the timer state is taken from the engine again before the list is
        // reopened.
        syncTimer();
        dropDown(cobTime);
    }
    m_engine.ApplyTimeMode(item);
    bbtOpenGoalFile->setEnabled(past);
    udOpenGoalFile->setEnabled(past);
    cbReplaySpeed->setEnabled(past);
    // The replay box is disabled in past replay mode, and the trace box follows the replay box's
    // check.
    cbReplay->setEnabled(!past);
    cbKiseki->setEnabled(cbReplay->isChecked());
    // Tag records the item just applied, as the fallback for a later refused change.
    cobTime->Tag = item;
}

void TFormSoccer::cobSousaChange()
{
    // Clears every team 0 action and the controlled player, together with any pending question,
    // before the new mode applies.
    m_engine.ClearAction(0, -1);
    m_engine.ClearQuestion();
    m_engine.FOperation = std::max(cobSousa->ItemIndex(), 0);
    // Switching to mode 2 or 3 after the opening turns manual play off.
    if (!m_engine.FOpening && m_engine.FOperation >= 2 && Services().ManualPlay()) Services().SetManualPlay(false);
    UpdateCursor(m_engine.FHolder.team);
}

void TFormSoccer::cbReplayClick()
{
    cbKiseki->setEnabled(cbReplay->isChecked());
    m_engine.FShowReplay = cbReplay->isChecked();
}

void TFormSoccer::cbReplaySpeedClick()
{
    m_engine.FReplayNormalSpeed = cbReplaySpeed->isChecked();
    // 107 is the normal speed; 200 ticks more slowly.
    m_engine.TimerInterval = cbReplaySpeed->isChecked() ? 107 : 200;
    syncTimer();
}

void TFormSoccer::bbtOpenGoalFileClick()
{
    // The guard stops a second open while the first is still running; the rollback resets
    // m_loading on every return, and Timer1Timer skips ticks meanwhile.
    if (m_engine.FTimeMode != tmPastReplay || m_loading) return;
    const QScopedValueRollback loading(m_loading, true);
    m_engine.FOpening = false;
    // The timer's earlier state is restored after the dialog, and syncTimer then corrects it from
    // the engine.
    const bool was = Timer1->Enabled();
    Timer1->SetEnabled(false);
    const bool changed = ChooseReplayFile(*MyOpenDialog1, m_files);
    // Called even when the file did not change, with changed set to false.
    m_engine.OpenPastReplay(changed);
    Timer1->SetEnabled(was);
    syncTimer();
}

void TFormSoccer::udOpenGoalFileClick(bool up)
{
    if (m_engine.FTimeMode != tmPastReplay || m_loading) return;
    const QScopedValueRollback loading(m_loading, true);
    m_engine.FOpening = false;
    const bool was = Timer1->Enabled();
    Timer1->SetEnabled(false);
    // Up steps to the next slot (+1) and down to the previous one (-1).
    StepReplaySlot(m_engine, m_files, up ? 1 : -1);
    Timer1->SetEnabled(was);
    syncTimer();
}

// ---- Closing --------------------------------------------------------------------------------------

void TFormSoccer::FormClose(TCloseAction&)
{
    // The timer stops before the held input is handed on, so no tick adds to the queue while the
    // form closes.
    Timer1->SetEnabled(false);
    releaseHeldInput();
    const int result = m_engine.Close();
    // The modal result is set only when the engine's differs, so it is not written twice.
    if (result != ModalResult()) SetModalResult(result);
}

// ---- Keys -----------------------------------------------------------------------------------------

void TFormSoccer::pauseOrResume()
{
    m_paused = !m_paused;
    SetCaption(PauseCaption(m_paused));
    syncTimer();
}

bool TFormSoccer::arrowKey(Word key, TShiftState shift)
{
    // Returning false lets the focused control take the arrow key.
    if (m_engine.FTimeMode != tmPastReplay || m_engine.FOpening) return false;
    // Left and up step back (-1); right and down step forward (+1).
    const int dir = key == VK_LEFT || key == VK_UP ? -1 : 1;
    if (shift.testFlag(ShiftFlag::Shift)) {
        // Shift with an arrow steps the replay file only while its buttons are enabled.
        if (!udOpenGoalFile->isEnabled()) return false;
        udOpenGoalFileClick(dir > 0);
    } else {
        m_engine.StepGoalScene(dir);
        syncTimer();
        if (isVisible()) DrawScene();
    }
    return true;
}

void TFormSoccer::FormKeyDown(Word& key, TShiftState shift)
{
    const bool shifted = shift.testFlag(ShiftFlag::Shift);
    const bool past = m_engine.FTimeMode == tmPastReplay;
    switch (key) {
    // Setting key to 0 consumes the key; cases that return without it let the focused control have
    // it.
    case VK_ESCAPE: pauseOrResume(); key = 0; return;
    case VK_SPACE:
        // Space toggles any list that has focus or is open, and is passed on otherwise.
        for (TOptionCombo* c : {cobTime, cobSousa})
            if (c->hasFocus() || c->DroppedDown()) {
                c->SetDroppedDown(!c->DroppedDown());
                key = 0;
            }
        return;
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        if (arrowKey(key, shift)) key = 0;
        return;
    case VK_F1:
        // The help window takes the focus, and an open list closes as it loses it.
        cobTime->SetDroppedDown(false);
        cobSousa->SetDroppedDown(false);
        GameHost().ShowHelp(this);
        return;
    case VK_F2: dropDown(cobTime); key = 0; return;
    case VK_F3:
        if (bbtOpenGoalFile->isEnabled()) bbtOpenGoalFileClick();
        return;
    case VK_F4:
        // click() emits clicked, so cbReplaySpeedClick runs. F4 is consumed even when the box is
        // disabled.
        if (cbReplaySpeed->isEnabled()) cbReplaySpeed->click();
        key = 0;
        return;
    case VK_F5:
        // Cycles the modes, wrapping past the last; for example, item 3 of 4 goes to 0.
        cobSousa->SetItemIndex((std::max(cobSousa->ItemIndex(), 0) + 1) % cobSousa->count());
        cobSousaChange();
        return;
    case VK_F6:
        // Shift+F6 toggles too, but goes on to the focused control.
        cbPlayer->setChecked(!cbPlayer->isChecked());
        if (!shifted) key = 0;
        return;
    case VK_F7:
        // click() runs cbReplayClick. For F8 it flips the trace box and its toggled handler
        // redraws.
        if (cbReplay->isEnabled()) cbReplay->click();
        return;
    case VK_F8:
        if (cbKiseki->isEnabled()) cbKiseki->click();
        return;
    default: break;
    }
    int digit = -1;
    // Digits 0 to 7 come from the top row or the keypad, and Enter counts as 0.
    if (key >= '0' && key <= '7') digit = key - '0';
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD7) digit = key - VK_NUMPAD0;
    else if (key == VK_RETURN) digit = 0;
    if (digit < 0) return;
    // In past replay mode, 0 or Enter plays the current scene.
    if (digit == 0 && past) {
        m_engine.PlayCurrentScene();
        syncTimer();
        key = 0;
        return;
    }
    QPoint p;
    // Outside past replay mode the engine maps the digit to a field point, which is then clicked
    // as if by the mouse.
    if (!past && m_engine.KeyClickPoint(digit, p)) clickAt(p);
    // Only 0 and 7 are consumed; 1 to 6 still reach the focused control.
    if (digit == 0 || digit == 7) key = 0;
}

// ---- Input held during a tick ---------------------------------------------------------------------

bool TFormSoccer::takeSceneClick(QPoint& p)
{
    // What waits in the queue is looked at without being handled: the scene's left presses can be
    // taken, everything else is held and handed on after the tick.
    m_holding = true;
    // While m_holding is set, eventFilter stores user input for the form in m_held instead of
    // delivering it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_holding = false;
    // Each call hands out the first left press on the field not yet taken. Marking it taken makes
    // releaseHeldInput skip it.
    for (THeldEvent& h : m_held)
        if (h.sceneClick && !h.taken) {
            h.taken = true;
            p = h.at;
            return true;
        }
    return false;
}

void TFormSoccer::releaseHeldInput()
{
    // Handed on here and now, one at a time: a box that one of them opens has closed again before
    // the next is handled, and none reaches the form while another window is modal (a tick that ran
    // inside a box); those wait for a later tick.
    while (!m_held.empty()) {
        // Stops as soon as another window is modal; the rest of the queue stays for a later call.
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != this) return;
        // The event leaves the queue before it is sent, so a nested call never sends it again.
        THeldEvent h = std::move(m_held.front());
        m_held.pop_front();
        if (h.taken || !h.target) continue;
        QCoreApplication::sendEvent(h.target, h.event.get());
    }
}

bool TFormSoccer::eventFilter(QObject* o, QEvent* e)
{
    const auto* w = qobject_cast<QWidget*>(o);
    // Only events for the form and its child widgets are held.
    const bool ours = w && (w == this || isAncestorOf(w));
    if (m_holding && ours && isUserInput(e->type())) {
        THeldEvent h;
        h.target = o;
        // A clone is stored because the event itself is not kept once the filter returns.
        h.event.reset(e->clone());
        if (e->type() == QEvent::MouseButtonPress && o == imOmote) {
            const auto* me = static_cast<QMouseEvent*>(e);
            // A scene click is a left press on the field, stored in the field's own coordinates as
            // takeSceneClick returns them.
            h.sceneClick = me->button() == Qt::LeftButton;
            h.at = me->position().toPoint();
        }
        m_held.push_back(std::move(h));
        // Returning true swallows the original event; the clone is sent later.
        return true;
    }
    // The wheel does nothing anywhere on the form, so that it never turns a list's choice.
    if (WheelOnForm(o, e)) return true;
    return TGameForm::eventFilter(o, e);
}
