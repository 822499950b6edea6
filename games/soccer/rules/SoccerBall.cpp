// One tick of the ball: its flight (or the keeper's hands, or a header's head), the goal-line and
// touchline limits with their out flags, friction, height and corner play.
#include "SoccerEngine.h"

#include <algorithm>
#include <cmath>

namespace soccer {

void TSoccerEngine::MoveBall()
{
    const int oldX = Ball.X, oldY = Ball.Y;
    // A still ball only sinks, even in a keeper's hands: his hold waits until he kicks it.
    if (Ball.Speed == 0) {
        BallHeight();
        return;
    }
    // The ball moves before the limits run, so BallLimits clamps this tick's new position.
    const TBallCarrier carrier = PlaceBall();
    const bool headerShot = carrier == TBallCarrier::Flight && FHeadShot.Set();
    // A header shot loses 2 speed a tick and never goes below 0; at speed 1 it drops to 0.
    if (headerShot) Ball.Speed = std::max(0, Ball.Speed - 2);
    // While a header is set, lines neither stop nor flag the ball.
    if (!headerShot && !FHeader.Set()) BallLimits();

    for (int t = 0; t < 2; ++t) Ball.GoalDist[t] = GoalDistance(t, Ball.X, Ball.Y);
    // The shift is taken from the position saved before PlaceBall, so it includes any clamping by
    // the limits.
    Ball.AroundRgn.Offset(Ball.X - oldX, Ball.Y - oldY);
    // A header shot's ball only flies and slows this tick. A ball in a keeper's hands slows as it
    // would in flight.
    if (headerShot) return;

    // With a header set, friction runs only above 11, so it slows a fast ball to about 11 and no
    // further.
    if (!FHeader.Set() || Ball.Speed > 11) Friction();
    // While a shot is on, its speed stays at 2 or more. A shot that will not score stops flying
    // once it falls to this floor.
    if (FShotKind >= 0 && Ball.Speed < 2) {
        Ball.Speed = 2;
        if (!FShotScores) FShotFlying = false;
    }
    // Once friction brings the ball to 0, it is loose: no receiver, free to anyone.
    if (Ball.Speed < 1) {
        FReceiver.Clear();
        Ball.Free = true;
    }
    BallHeight();
    CornerPlay();
}

TSoccerEngine::TBallCarrier TSoccerEngine::PlaceBall()
{
    // The ball sits 83 above the header, 6 to the right for team 0 and 6 to the left for team 1.
    if (FFreeKickTick == 0 && FHeader.Set()) {
        const TSoccerPlayer& h = Player(FHeader);
        Ball.X = h.X - 12 * FHeader.team + 6;
        Ball.Y = h.Y - 83;
        return TBallCarrier::Head;
    }
    // Team 0 is checked first. Each tick in the hands uses up one tick of the hold.
    for (int t = 0; t < 2; ++t)
        if (KeeperHold[t] >= 1) {
            const TSoccerPlayer& k = FPlayers[t][0];
            Ball.X = k.X + RandomInt(9) - 4;
            Ball.Y = k.Y + RandomInt(7) - 2;
            --KeeperHold[t];
            return TBallCarrier::Hands;
        }
    const QPoint p = StepPoint({Ball.X, Ball.Y}, Ball.Angle, Ball.Speed);
    Ball.X = p.x();
    Ball.Y = p.y();
    return TBallCarrier::Flight;
}

void TSoccerEngine::BallLimits()
{
    // A ball inside the nearest player's body is still clamped but gets no out flag.
    auto inReach = [&] { return FNearest.Set() && Player(FNearest).BodyRt.Contains(Ball.X, Ball.Y); };
    auto outsideMouth = [&](int k) { return Ball.Y < GoalRt[k].Top || Ball.Y > GoalRt[k].Bottom; };
    // Goal lines set the low two bits of OutFlags (1 left, 2 right) and touchlines the next two (4
    // top, 8 bottom). Each mask keeps the other pair. Within a goal mouth's height X is not
    // clamped, so the ball can enter the goal.
    if (Ball.X <= GoalRt[0].Right && outsideMouth(0)) {
        Ball.X = GoalRt[0].Right;
        if (!inReach()) Ball.OutFlags = quint8((Ball.OutFlags & 0xFC) | 1);
        FShotFlying = false;
        Ball.Height = 0;
    } else if (Ball.X >= GoalRt[1].Left && outsideMouth(1)) {
        Ball.X = GoalRt[1].Left;
        if (!inReach()) Ball.OutFlags = quint8((Ball.OutFlags & 0xFC) | 2);
        FShotFlying = false;
        Ball.Height = 0;
    }
    if (Ball.Y <= BallBounds.Top) {
        Ball.Y = BallBounds.Top;
        if (!inReach()) Ball.OutFlags = quint8((Ball.OutFlags & 0xF3) | 4);
        Ball.Height = 0;
    } else if (Ball.Y >= BallBounds.Bottom) {
        Ball.Y = BallBounds.Bottom;
        if (!inReach()) Ball.OutFlags = quint8((Ball.OutFlags & 0xF3) | 8);
        Ball.Height = 0;
    }
    if (FShotFlying &&
        (FPlayers[0][0].BodyRt.Contains(Ball.X, Ball.Y) || FPlayers[1][0].BodyRt.Contains(Ball.X, Ball.Y)))
        Ball.Y += RandomInt(5) - 2;
}

void TSoccerEngine::Friction()
{
    // Speed 22 becomes 19. Speed 15 becomes 14. Speeds 1 to 10 lose 1 only on even ticks.
    if (Ball.Speed > 20) Ball.Speed -= 3;
    else if (Ball.Speed >= 11) Ball.Speed -= 1;
    else if (Ball.Speed >= 1 && FTick % 2 == 0) Ball.Speed -= 1;
}

void TSoccerEngine::BallHeight()
{
    if (FGoalTick >= 0) {
        Ball.Height = 0;
    } else if (FHeader.Set()) {
        // After a pass the height is 1 on its first tick and 2 afterwards. After a kick it is 2
        // for ticks 0 to 3, 1 for ticks 4 to 6, then 0.
        if (FLastPassTick > FLastKickTick) Ball.Height = FTick - FLastPassTick >= 2 ? 2 : 1;
        else {
            const int k = FTick - FLastKickTick;
            Ball.Height = k <= 3 ? 2 : k <= 6 ? 1 : 0;
        }
    } else if (FShotFlying) {
        // Both the shot type and the speed cap the height: type 2 at speed 10 gives 1.
        int h = FShotType <= 0 ? 0 : FShotType == 1 ? 1 : 2;
        h = std::min(h, Ball.Speed < 4 ? 0 : Ball.Speed < 18 ? 1 : 2);
        if (FShotScores) {
            h = std::max(h, 1);
            Ball.Speed = std::max(Ball.Speed, 5);
        }
        // Over the attacked goal area the ball comes down as it nears the goal line.
        const int team = FHolder.team == 1 ? 1 : 0;
        const TRect& area = GoalAreaRt[1 - team];
        if (Ball.Y >= area.Top && Ball.Y < area.Bottom) {
            const int depth = team == 0 ? Ball.X - area.Left : area.Right - Ball.X;
            if (depth >= 0) {
                // A depth of 20 caps the height at 1. A scoring shot flies on until the area's far
                // edge; any other shot stops 12 short of it.
                h = std::min(h, depth < 13 ? 2 : depth < 30 ? 1 : 0);
                const int stop = FShotScores ? 0 : 12;
                const bool past = team == 0 ? Ball.X > area.Right - stop : Ball.X < area.Left + stop;
                if (past) FShotFlying = false;
            }
        }
        Ball.Height = h;
    } else if (Ball.Height > 0) {
        --Ball.Height;
    }
}

void TSoccerEngine::CornerPlay()
{
    const int t = FHolder.team;
    // Without a holder it returns before the previous state is stored, so the next comparison
    // still uses the older value.
    if (t < 0) return;
    const int end = t == 0 ? 1 : 0;
    FCornerPlay = CornerRt[end][0].Contains(Ball.X, Ball.Y) || CornerRt[end][1].Contains(Ball.X, Ball.Y);
    // The defences are placed again only when the ball enters or leaves a corner zone, not on
    // every tick spent inside it.
    if (FCornerPlay != FCornerPlayPrev) {
        PlaceDefence(t, -1);
        PlaceDefence(1 - t, 3);
    }
    FCornerPlayPrev = FCornerPlay;
}

} // namespace soccer
