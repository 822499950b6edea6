// The user's operation of his team (team 0): clicks on the scene become shots, passes, dribbles and
// the raised defence line; the pointer lights the buttons of his side and the choices of a question;
// the number keys click where the mouse would.
#include "SoccerEngine.h"

#include <algorithm>

namespace soccer {

namespace {

const TRect& LoopButton() { return OperationRt[1][0]; }
const TRect& DefenceButton() { return OperationRt[1][1]; }

} // namespace

// Each of the 14 players is coded as team * 7 + player and sorted by y with a stable sort. Higher
// y comes later, and equal y keeps team 0 before team 1.
std::array<int, 14> DrawingOrder(const TSoccerState& s)
{
    std::array<int, 14> order{};
    for (int i = 0; i < 14; ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&s](int a, int b) { return s.FPlayers[a / 7][a % 7].Y < s.FPlayers[b / 7][b % 7].Y; });
    return order;
}

int TSoccerEngine::UserPlayerAt(QPoint p) const
{
    const std::array<int, 14> order = DrawingOrder(*this);
    // The walk goes from the end of the drawing order, so the player drawn on top is found first.
    // Only team 0's players 1 to 6 are taken.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int team = *it / 7, q = *it % 7;
        if (team == 0 && q > 0 && FPlayers[0][q].HeadRt.Contains(p)) return q;
    }
    return -1;
}

void TSoccerEngine::UserClick(QPoint p)
{
    if (FTimeMode == tmPastReplay) return;
    // Clicks count only in operations 0 and 1, or in 2 while a question is pending.
    if (!(FOperation == 0 || FOperation == 1 || (FOperation == 2 && FAskPending))) return;
    FUserShot = false;
    if (KickOffPass || FReplaying || FOpening) return;
    // The defence button toggles even while FAIDecides holds.
    if (DefenceButton().Contains(p)) {
        FTrap[0] = !FTrap[0];
        return;
    }
    if (FAIDecides) return;
    const bool freeKick = FFreeKickTick >= 0 && FSetPiece.team == 0 && FSetPiece.player >= 0;
    if (freeKick) FControlled = FSetPiece.player;
    else if (FControlled < 0) FControlled = Order[0][0];

    const bool loop = FLoopHover || LoopButton().Contains(p);
    // A click on the opponents' goal means shot kind 6, and the loop button means kind 7. At a
    // free kick the team's actions are cleared and FFreeKickTick jumps to 46.
    if (GoalRt[1].Contains(p) || loop) {
        const int kind = GoalRt[1].Contains(p) ? 6 : 7;
        if (kind == 7) FLoopShot[0] = true;
        FUserShot = true;
        FClickStreak = 0;
        if (!freeKick) {
            SetAction(2, 0, kind, 0, acShoot, FControlled);
        } else {
            const int kicker = FSetPiece.player;
            ClearAction(0, -1);
            SetAction(2, 0, kind, 0, acShoot, kicker);
            FFreeKickTick = 46;
        }
        ClearQuestion();
        return;
    }

    const int b = UserPlayerAt(p);
    if (b < 0) return;
    if (b == FControlled) {
        FLofted = false;
        FHeadTarget.Clear();
        SetAction(2, 0, -1, -1, acDribble, b);
        // Repeated clicks on the same player raise the streak 1, 2, 3. A click on another player
        // restarts it at 1.
        FClickStreak = FClickedPlayer == b ? FClickStreak + 1 : 1;
        FClickedPlayer = b;
    } else {
        if (freeKick) {
            SetAction(2, 0, 0, b, acPass, FSetPiece.player);
            FFreeKickTick = 46;
        } else if (!(FLofted && Possesses(0))) {
            SetAction(2, 0, 0, b, acPass, FControlled);
            FControlled = b;
        } else {
            FHeadTarget = {0, b};
            SetAction(2, 0, 0, b, acHeadPass, FControlled);
        }
        FClickedPlayer = b;
        FClickStreak = 0;
    }
    ClearQuestion();
}

void TSoccerEngine::UserHover(QPoint p)
{
    // RunPlay replays this stored pointer through UserHover once play resumes.
    FPointer = p;
    const bool defenceHoverBefore = FDefenceHover;
    FLoopHover = FDefenceHover = false;
    FHoverChoice = -1;
    if (FTimeMode == tmPastReplay || FFinalWhistle || KickOffPass || FReplaying || FOperation == 3) {
        ButtonHover[0] = ButtonHover[1] = false;
        return;
    }
    FLoopHover = LoopButton().Contains(p);
    FDefenceHover = DefenceButton().Contains(p);
    // Over the defence button the pointer speaks for the team without the ball.
    ButtonHover[0] = ButtonHover[1] = FDefenceHover;
    // The cursor is refreshed only when the defence hover changes.
    if (FDefenceHover != defenceHoverBefore && FHolder.team >= 0 && Svc.UpdateCursor)
        Svc.UpdateCursor(FDefenceHover ? 1 - FHolder.team : FHolder.team);
    // While a question is pending, the hover choice is 7 for the loop button, 0 for the goal, or
    // otherwise the player under the pointer (-1 for none).
    if (FOperation == 2 && FAskPending) {
        if (FLoopHover) FHoverChoice = 7;
        else if (GoalRt[1].Contains(p)) FHoverChoice = 0;
        else FHoverChoice = UserPlayerAt(p);
    }
}

bool TSoccerEngine::CursorForbidden(int hot) const
{
    if (hot < 0) return false;
    // Team 1's hot state is always forbidden. Team 0's is allowed only in operation 0, or in 2
    // while a question is pending.
    return hot != 0 || !(FOperation == 0 || (FOperation == 2 && FAskPending));
}

void TSoccerEngine::ResetOperationState()
{
    FUserShot = false;
    FLoopHover = FDefenceHover = false;
    ButtonHover[0] = ButtonHover[1] = false;
    FClickedPlayer = -1;
    FClickStreak = 0;
    ClearQuestion();
}

// The keys map to points the mouse could click. 1 to 6 give 15 px above that player. 0 gives the
// defence button while team 1 holds the ball, and the goal otherwise. 7 gives the loop button
// while team 0 has the ball. On false, p is left unchanged.
bool TSoccerEngine::KeyClickPoint(int digit, QPoint& p) const
{
    if (FTimeMode == tmPastReplay || FOpening) return false;
    if (digit >= 1 && digit <= 6) {
        if (FOperation > 2) return false;
        const TSoccerPlayer& pl = FPlayers[0][digit];
        p = {pl.X, pl.Y - 15};
        return true;
    }
    if (digit == 0) {
        const TRect& r = FHolder.team == 1 ? DefenceButton() : GoalRt[1];
        p = {r.Left, r.Top};
        return true;
    }
    if (digit == 7 && Possesses(0)) {
        p = {LoopButton().Left, LoopButton().Top};
        return true;
    }
    return false;
}

} // namespace soccer
