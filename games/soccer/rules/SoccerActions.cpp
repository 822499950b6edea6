// How a player is given an action and carries it out tick by tick: passes, head passes, dribbles and
// the kicks away, and the touch that passes possession. Shots and kick-outs, contests, falls and the
// small pressure tests live beside this file.
#include "SoccerEngine.h"

#include <algorithm>
#include <cmath>

namespace soccer {

namespace {

// A kick under way that no computer order may replace.
bool Kicking(int action)
{
    return action == acPass || action == acHeadPass || action == acShoot || action == acShootMove;
}

} // namespace

// --- Giving and clearing actions ----------------------------------------------------------------

void TSoccerEngine::ClearAction(int team, int player)
{
    // A negative team means both teams, and a negative player means all seven (indices 0 to 6).
    // With -2 TurnSide is kept; with -1 it resets to 1.
    for (int t = 0; t < 2; ++t) {
        if (team >= 0 && team != t) continue;
        for (int p = 0; p < 7; ++p) {
            if (player >= 0 && player != p) continue;
            TSoccerPlayer& pl = FPlayers[t][p];
            // A player in acKokeru keeps his action fields, so a fall is not cut short, but his
            // PassedFrom and TurnSide still reset.
            if (pl.Action != acKokeru) {
                pl.Action = acNone;
                pl.OrderSource = 0;
                pl.ActionWait = 0;
                pl.ActionChoice = 0;
                pl.InContest = false;
            }
            pl.PassedFrom = -1;
            if (player != -2) pl.TurnSide = 1;
        }
    }
    // The controlled player is dropped whenever a whole team is cleared, that is with -1 or -2.
    if (player < 0) FControlled = -1;
}

void TSoccerEngine::ClearQuestion()
{
    FAskPending = false;
    FHoverChoice = -1;
}

void TSoccerEngine::SetAction(int source, int team, int param, int target, int action, int player)
{
    // A team other than 0 or 1 is ignored without clearing anything.
    if (team < 0 || team > 1) return;
    const bool needsTarget = action == acPass || action == acHeadPass || action == acSeriai || action == acKokeru;
    // A bad player index, or a bad target for an action that needs one, clears the whole team
    // instead.
    if (player < 0 || player > 6 || (needsTarget && (target < 0 || target > 6))) {
        ClearAction(team, -1);
        return;
    }
    TSoccerPlayer& pl = FPlayers[team][player];
    const int holderWait = FHolder.Set() ? Player(FHolder).ActionWait : 0;
    // A head pass is refused straight after acSeriai while the holder still waits, and ground
    // kicks are refused while the ball is lofted; only this player is cleared.
    if ((action == acHeadPass && FLastAction == acSeriai && holderWait > 0) ||
        (FLofted && (action == acPass || action == acShoot || action == acShootMove))) {
        ClearAction(team, player);
        return;
    }
    // Once FFinalWinner is set, every order becomes a plain dribble with no target.
    if (FFinalWinner >= 0) {
        action = acDribble;
        param = target = -1;
    }
    // Source 2 is refused only in the two cases listed; any other source is refused while the
    // player is already kicking.
    const bool refused = source == 2 ? (FLofted && pl.Action == acHeadPass) ||
                                           (FFreeKickTick >= 0 && (pl.Action == acPass || pl.Action == acShoot))
                                     : Kicking(pl.Action);
    if (refused) return;
    // When the user is to be asked, the order is not applied; it waits as a pending question.
    if (AsksUser(team, player, target, action)) {
        FAIDecides = false;
        FAskPending = true;
        return;
    }
    pl.OrderSource = quint8(source);
    pl.Action = quint8(action);
    pl.ActionTarget = target;
    pl.ActionParam = param;
    // FLastAction feeds the acSeriai check above on the next order.
    FLastAction = action;
}

// In the "ときどき選択" mode the user answers the shots, head passes and the longer passes of his team.
bool TSoccerEngine::AsksUser(int team, int player, int target, int action) const
{
    // The user is asked only in mode 2, with no question pending, outside the kick-off, while team
    // 0 has the ball and no header is on its way.
    if (FOperation != 2 || FAskPending || KickOffPass || team != 0 || !Possesses(0) || FHeader.Set()) return false;
    // After three or more clicks in a row on the same player, his orders stop asking.
    if (FClickedPlayer == player && FClickStreak >= 3) return false;
    if (action == acHeadPass || action == acShoot || action == acShootMove) return true;
    if (action != acPass) return false;
    // Players 1 to 3 are the back line and 4 to 6 the front.
    const bool fromBack = player >= 1 && player <= 3, toFront = target >= 4, toBack = target >= 1 && target <= 3;
    // Back-to-front passes ask only after more than 80 ticks since the last kick; for example, at
    // FTick 500 with the last kick at 430 the gap is 70, so no question.
    if (fromBack && toFront) return FTick - FLastKickTick > 80;
    if (player >= 4 && toFront) return !FPlayers[0][target].InOwnHalf;
    if (player >= 4 && toBack) return !FPlayers[0][player].InOwnHalf;
    return false;
}

// --- One tick of a player's action --------------------------------------------------------------

void TSoccerEngine::PlayerThink(int team, int player)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    // The dash countdown runs only on the dasher's own turn, and the dash ends when it reaches 0.
    if (FDasher.Is(team, player) && --FDashTicks <= 0) {
        FDasher.Clear();
        FDashTicks = 0;
    }
    const bool inReach = BallInReach(team, player);
    switch (pl.Action) {
    case acPass: ThinkPass(team, player, inReach); break;
    case acDribble: ThinkDribble(team, player, inReach); break;
    case acHeadPass: ThinkHeadPass(team, player, inReach); break;
    case acShoot:
    case acShootMove:
        // A shot is taken only when none is under way (FShotKind is -1).
        if (inReach && FShotKind == -1) ThinkShoot(team, player);
        break;
    case acSeriai:
        if (inReach) Contest(team, player);
        break;
    case acKeridasiP:
    case acKeridasiI:
        if (inReach) KickAway(team, player);
        break;
    case acKokeru: Fall(team, player); break;
    case acDash:
        if (inReach) {
            // A dash starts and the player dribbles in the same tick.
            StartDash(team, player);
            ThinkDribble(team, player, true);
        } else if (!Possesses(team)) {
            // A dasher who cannot reach the ball clears his team only once it has lost possession.
            ClearAction(team, -1);
        }
        break;
    default: break;
    }
    // The ball angle is folded after every handler, whatever it did to the angle.
    Ball.Angle = FoldAngle(Ball.Angle);
}

void TSoccerEngine::ThinkPass(int team, int player, bool inReach)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    if (!inReach) {
        // Out of reach, the player keeps his pass order while his team still has the ball.
        if (!Possesses(team)) ClearAction(team, -1);
        return;
    }
    const int r = pl.ActionTarget;
    // With a bad target or a pending question, the pass becomes a dribble in this same tick.
    if (r < 0 || r > 6 || FAskPending) {
        ClearAction(team, player);
        pl.Action = acDribble;
        pl.ActionTarget = -1;
        ThinkDribble(team, player, true);
        return;
    }
    // A player pressed by the other team only knocks the ball somewhere near him.
    const bool pressed = IsPressed(team, player);
    QPoint aim;
    if (pressed) {
        // Reach is 20 to 39 and the angle -180 to 179 degrees around the passer.
        const int reach = RandomInt(20) + 20;
        const int deg = RandomInt(360) - 180;
        aim = QPoint(pl.X, pl.Y) + PolarPoint(reach, DegToRad(deg));
    } else {
        // Aims 3 units past the receiver in his team's attacking direction.
        aim = {FPlayers[team][r].X + 3 * Forward(team), FPlayers[team][r].Y};
    }
    // The gate runs before the wait, so a gated pass becomes a dribble and is never kicked.
    if (UserPassGate(team, player)) return;
    // Each tick of waiting spends one count; Fumble sets 2.
    if (pl.ActionWait > 0) {
        --pl.ActionWait;
        return;
    }
    if (!KickBall(false, false, acPass, aim, {Ball.X, Ball.Y})) {
        Fumble(team, player);
        return;
    }
    PassMade(team, player, r, pressed);
}

void TSoccerEngine::PassMade(int team, int passer, int r, bool deflected)
{
    TSoccerPlayer& pl = FPlayers[team][passer];
    TSoccerPlayer& rc = FPlayers[team][r];
    MarkForwardRuns(team, passer);
    // A knocked-away pass clears offside instead of judging the receiver.
    if (deflected) ClearOffside();
    else JudgeOffside(team, r);
    if (rc.OffsideFlag) FPauseTick = 0;
    FLastPassTick = FTick;
    rc.PassedFrom = passer;
    // The receiver takes the passer's set of passers plus the passer's own bit; for example,
    // passer 2 holding bit 1 gives bits 1 and 2. This happens only early in a move or when the
    // receiver has none.
    if (FMovePasses <= 1 || rc.Passers == 0) rc.Passers = quint8(pl.Passers | (1u << passer));
    ++FMovePasses;
    // A knocked-away pass has no intended receiver.
    FReceiver = deflected ? TTeamPt{} : TTeamPt{team, r};
    FPassCount = 0;
    Ball.OutFlags = 0;
    Ball.Free = Ball.PostHit = false;
    FShotKind = -1;
    FGoalKind = 0;
    FLastKicker = {team, passer};
    // The first pass ends the kick-off and records when play resumes.
    if (KickOffPass) {
        KickOffPass = false;
        FResumeTick = 15;
        FRestartTick = FTick;
    }
    // The pass is over; the passer waits for the ball like anybody else.
    ClearAction(team, passer);
    UpdateBallRegion();
    if (FSoundOn) Sound(TSoccerSound::Kick);
}

// A kick that the ball's own run refused: it rolls off sideways and the kicker tries again.
void TSoccerEngine::Fumble(int team, int player)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    Ball.Speed = 3;
    // The side is -1 when the player stands left of the ball; the ball turns 90 degrees that way,
    // so -1 turns it by -90.
    pl.ActionChoice = pl.X < Ball.X ? -1 : 1;
    pl.ActionWait = 2;
    Ball.Angle = FoldAngle(Ball.Angle + DegToRad(90 * pl.ActionChoice));
    UpdateBallRegion();
}

// In the modes "マウス" and "キーボード" the user passes for his team: a computer pass becomes a dribble.
bool TSoccerEngine::UserPassGate(int team, int player)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    // The gate never applies to team 1, player 0, the kick-off, a header or orders from source 2.
    if (team != 0 || player == 0 || KickOffPass || FHeader.Set() || pl.OrderSource == 2) return false;
    // Modes above 1 pass freely unless a question is pending, when the pass is also held back.
    if (FOperation > 1 && !FAskPending) return false;
    pl.Action = acDribble;
    pl.ActionTarget = -1;
    // Resetting FLastKickTick restarts the 80-tick checks in AsksUser and TurnBack.
    FLastKickTick = FTick;
    return true;
}

// A lofted ball to a team-mate's head. An order planned ahead or given by the user first stops the
// ball for five ticks.
void TSoccerEngine::ThinkHeadPass(int team, int player, bool inReach)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    if (!inReach) {
        if (!Possesses(team)) {
            ClearAction(team, player);
            FHeader.Clear();
        }
        return;
    }
    const int r = pl.ActionTarget;
    if (r < 0 || r > 6) {
        ClearAction(team, player);
        return;
    }
    // A planned or user order first slows the ball to 3 and turns it aside, then waits 5 ticks.
    // Clearing OrderSource afterwards lets the next tick kick it.
    if (pl.OrderSource != 0) {
        if (pl.ActionChoice == 0) {
            Ball.Speed = 3;
            pl.ActionChoice = pl.X < Ball.X ? -1 : 1;
            pl.ActionWait = 5;
        } else if (--pl.ActionWait <= 0) {
            pl.OrderSource = 0;
        }
        return;
    }
    TSoccerPlayer& rc = FPlayers[team][r];
    // Aims 10 units past the receiver and 73 above him, or 85 above when he is offside.
    QPoint aim(rc.X + 10 * Forward(team), rc.Y - 73);
    MarkForwardRuns(team, player);
    JudgeOffside(team, r);
    if (rc.OffsideFlag) {
        FPauseTick = 0;
        aim.setY(rc.Y - 85);
    }
    if (UserPassGate(team, player)) return;
    if (!KickBall(true, false, acHeadPass, aim, {Ball.X, Ball.Y})) {
        Fumble(team, player);
        return;
    }
    FLastPassTick = FTick;
    rc.PassedFrom = player;
    // FHeader marks the receiver, and ThinkDribble leaves the ball alone for him.
    FHeader = {team, r};
    ++FStats[team][stHeadings];
    FReceiver = {team, r};
    ++FMovePasses;
    // The passer goes on as a dribbler with no target.
    pl.Action = acDribble;
    pl.ActionTarget = -1;
    FPassCount = 0;
    Ball.OutFlags = 0;
    FLofted = false;
    FShotKind = -1;
    FLastKicker = {team, player};
    Touched(team, player);
    if (FSoundOn) Sound(TSoccerSound::Kick);
}

// --- Dribbling ------------------------------------------------------------------------------------

void TSoccerEngine::ThinkDribble(int team, int player, bool inReach)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    // Nothing happens while the ball is in the air, while this player is the header's receiver, or
    // while the ball is out of reach.
    if (Ball.Height > 0 || FHeader.Is(team, player) || !inReach) return;
    TurnBack(team, player);
    if (IsPressed(team, player)) {
        const int deg = RandomInt(360) - 180;
        Ball.Angle = DegToRad(deg);
        // A pressed dribbler sends the ball anywhere between -180 and 179 degrees at speed 6 to
        // 13.
        Ball.Speed = RandomInt(8) + 6;
    } else {
        // ActionTarget is passed as the speed; a value below 1 lets DribbleKick pick 5 or 6.
        DribbleKick(team, player, pl.ActionTarget);
    }
    if (pl.Role >= rlSideBack) pl.PassedFrom = -1;
    // -2 clears the team but keeps the TurnSide that DribbleAngle just set.
    ClearAction(team, -2);
    FReceiver.Clear();
    Ball.Height = 0;
    Touched(team, player);
}

// The dribbler may turn the ball back towards his own goal when he runs into an opponent with
// nobody behind him, and turns it out of a corner; a running turn-back ends when the way is clear.
// Out flags 17 and 18 send the ball right or left on the following touches.
void TSoccerEngine::TurnBack(int team, int player)
{
    const TSoccerPlayer& pl = FPlayers[team][player];
    // Team 0 uses 18 and team 1 uses 17. Flag 18 carries bit 2 and flag 17 bit 1, so DribbleKick
    // sends each team's turn-back towards its own goal.
    const quint8 mine = team == 0 ? 18 : 17;
    const bool foeAhead = OpponentInZone(team, player, false, true, 30, -30, 80, 10);
    const bool foeBehind = OpponentInZone(team, player, true, true, 30, -30, 0, -70);
    // The chance is 1 in (fromLine / 5 + 10), at least 1; for example, 100 units from the line
    // gives 1 in 30, so nearer the line is likelier.
    auto oneIn = [&](int fromLine) { return RandomInt(std::max(1, fromLine / 5 + 10)) == 0; };
    if (FTick - FLastKickTick > 79 && Ball.OutFlags != mine && pl.LaneFlags < 256 && foeAhead && !foeBehind) {
        const int fromLine = team == 0 ? pl.X - CornerRt[0][0].Left : CornerRt[1][0].Right - pl.X;
        if (oneIn(fromLine)) Ball.OutFlags = mine;
    }
    const bool left = CornerRt[0][0].Contains(pl.X, pl.Y) || CornerRt[0][1].Contains(pl.X, pl.Y);
    const bool right = CornerRt[1][0].Contains(pl.X, pl.Y) || CornerRt[1][1].Contains(pl.X, pl.Y);
    if (left || right) {
        // An open team-mate (LaneFlags above 255) makes the corner turn certain.
        const bool mateOpen = FPlayers[team][Order[team][1]].LaneFlags > 255;
        const int fromLine = left ? pl.X - CornerRt[0][0].Left : CornerRt[1][0].Right - pl.X;
        if (mateOpen || oneIn(fromLine)) Ball.OutFlags = left ? 17 : 18;
    }
    // The mask keeps only bits 4 and 8, which 17 and 18 lack (18 & 12 is 0), so the running
    // turn-back ends.
    if (Ball.OutFlags == mine && !(foeAhead && !foeBehind)) Ball.OutFlags &= 12;
}

void TSoccerEngine::DribbleKick(int team, int player, int speed)
{
    const bool anySpeed = speed < 1;
    Ball.Speed = anySpeed ? RandomInt(2) + 5 : speed;
    const quint8 f = Ball.OutFlags;
    int deg;
    // Bit 1 plays the ball at 0 degrees and bit 2 at 180, both at speed 5, keeping it at the
    // player's feet.
    if (f & 1) {
        deg = 0;
        Ball.Speed = 5;
        KeepBallAtFeet(team, player, 1);
    } else if (f & 2) {
        deg = 180;
        Ball.Speed = 5;
        KeepBallAtFeet(team, player, -1);
    } else if (f & 12) {
        // Bits 4 and 8 send the ball at speed 8 to 0 degrees for team 0 and 180 for team 1.
        deg = 180 * team;
        Ball.Speed = 8;
    } else {
        deg = DribbleAngle(team, player, anySpeed);
    }
    // A ball played off a line leaves the line behind; the turn-backs keep their flags.
    if (f != 0 && f < 16) Ball.OutFlags = 0;
    Ball.Angle = FoldAngle(DegToRad(deg));
}

// The touch's direction in degrees: round an opponent ahead, else along the player's lane.
int TSoccerEngine::DribbleAngle(int team, int player, bool anySpeed)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    const quint8 pr = pl.Pressure;
    const bool nearOwnGoal = GoalRt[team].Contains(Ball.X, Ball.Y) || GoalAreaRt[team].Contains(Ball.X, Ball.Y);
    // Pressure bit 1 near the ball makes the player go round, except close to his own goal.
    // TurnSide stops him swapping between sides 2 and 3 from one touch to the next.
    if ((pr & 1) && !nearOwnGoal) {
        if (!(pr & 4) && pl.TurnSide != 2) {
            pl.TurnSide = 3;
            if (anySpeed && (pr & 2)) Ball.Speed = 5;
            // For team 0 this is -60 to -31 degrees; for team 1 it is -149 to -120.
            return team == 0 ? RandomInt(30) - 60 : -(RandomInt(30) + 120);
        }
        if (!(pr & 2) && pl.TurnSide != 3) {
            pl.TurnSide = 2;
            if (anySpeed && (pr & 4)) Ball.Speed = 5;
            return team == 0 ? 60 - RandomInt(30) : RandomInt(30) + 120;
        }
        if (pr & 8) {
            if (CanDash(team, player)) StartDash(team, player);
            pl.TurnSide = 1;
            if (anySpeed) Ball.Speed = 6;
            return team == 0 ? 30 - RandomInt(60) : RandomInt(60) + 150;
        }
        pl.TurnSide = 4;
        if (team == 1 && anySpeed) Ball.Speed = 6;
        return team == 0 ? -(RandomInt(30) + 120) : RandomInt(30) - 60;
    }
    const bool open = pl.LaneFlags & 8;
    int deg;
    if (player == 1 || player == 4 || player == 3 || player == 5) {
        const int up = team == 0 ? RandomInt(30) : RandomInt(30) + 150;
        // Players 1 and 4 take the positive angle when their lane bit 8 is clear; players 3 and 5
        // take it when it is set.
        const bool goUp = (player == 1 || player == 4) != open;
        deg = goUp ? up : -up;
    } else {
        // Other players go within about 30 degrees of straight ahead: -29 to 30 for team 0 and 150
        // to 209 for team 1.
        deg = team == 0 ? 30 - RandomInt(60) : RandomInt(60) + 150;
    }
    KeepBallAtFeet(team, player, Forward(team));
    pl.TurnSide = 1;
    return deg;
}

void TSoccerEngine::KeepBallAtFeet(int team, int player, int dir)
{
    const TSoccerPlayer& pl = FPlayers[team][player];
    // A waiting player does not drag the ball back.
    if (pl.ActionWait > 0) return;
    // Going forward the ball is kept no more than 6 units behind the player's X; going back, no
    // more than 7 ahead.
    if (dir > 0 && Ball.X < pl.X - 6) Ball.X = pl.X - 6;
    else if (dir < 0 && Ball.X > pl.X + 7) Ball.X = pl.X + 7;
}

// A kick away at a speed and angle (acKeridasiI) or towards a point (acKeridasiP).
void TSoccerEngine::KickAway(int team, int player)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    if (pl.Action == acKeridasiI) {
        // With no speed given, the player dribbles with a target of 6 to 8, which DribbleKick then
        // uses as the speed.
        if (pl.ActionTarget < 0) {
            pl.Action = acDribble;
            pl.ActionTarget = RandomInt(3) + 6;
            return;
        }
        // For acKeridasiI the target is the speed and the parameter the angle in degrees.
        Ball.Speed = pl.ActionTarget;
        Ball.Angle = FoldAngle(DegToRad(pl.ActionParam));
    } else if (!KickBall(true, false, acKeridasiP, {pl.ActionTarget, pl.ActionParam}, {Ball.X, Ball.Y})) {
        Fumble(team, player);
        return;
    }
    FReceiver.Clear();
    ClearAction(team, player);
    MarkForwardRuns(team, player);
    FLofted = false;
    FHeader.Clear();
    FLastKickTick = FTick;
    FLastKicker = {team, player};
    Touched(team, player);
    // FGoalKind 5 marks the ball as kicked away until the next touch resets it.
    FGoalKind = 5;
    if (FSoundOn) Sound(TSoccerSound::Kick);
}

// --- Possession -------------------------------------------------------------------------------------

void TSoccerEngine::Touched(int team, int player)
{
    Ball.PostHit = false;
    TSoccerPlayer& pl = FPlayers[team][player];
    if (FHolder.team == team) {
        // On the same team, the earlier holder's order is dropped when someone else touches the
        // ball.
        if (FHolder.player >= 0 && FHolder.player != player) ClearAction(team, FHolder.player);
        if (!FHeader.Is(team, player)) pl.Speed = 3;
        FHeadShot.Clear();
    } else {
        // A change of possession clears the old team's orders and passers and resets the loft,
        // header, corner and move counts.
        const int old = FHolder.team;
        if (old >= 0) {
            ClearAction(old, -1);
            for (TSoccerPlayer& o : FPlayers[old]) o.Passers = 0;
        }
        ClearRunFlags(-1);
        pl.Speed = 3;
        pl.Passers = 0;
        FHeadShot.Clear();
        FLofted = false;
        FHeader.Clear();
        Ball.Height = 0;
        FCornerPlay = false;
        FMovePasses = 0;
        if (old >= 0) PlaceDefence(old, -1);
    }
    ClearOffside();
    FGoalKind = 0;
    Ball.Free = false;
    FHolder = {team, player};
    UpdateBallRegion();
    pl.MarkedFoe = -1;
    FMarked.Clear();
    // Every touch counts; by the second touch since the last pass, every passer record of the team
    // is cleared.
    if (++FPassCount >= 2)
        for (TSoccerPlayer& o : FPlayers[team]) o.Passers = 0;
    // The team's defence is placed again at touch counts 2, 5, 8 and so on.
    if (FPassCount % 3 == 2) PlaceDefence(team, -1);
}

void TSoccerEngine::GetUp(int team, int player)
{
    TSoccerPlayer& pl = FPlayers[team][player];
    // A player who gets up is slowed only outside a free kick.
    pl.IsSlow = FFreeKickTick < 0;
    pl.SlowTick = FTick;
    pl.Action = acNone;
    pl.ActionWait = 0;
    pl.View = 2 * FFallDir;
    // With FFallDir 1 the player moves 25 to the right; with 0 he moves 25 to the left. In both
    // cases he moves 17 up.
    pl.X += (2 * FFallDir - 1) * 25;
    pl.Y -= 17;
    FFallen.Clear();
}

} // namespace soccer
