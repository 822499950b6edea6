/*
 * Runs the hurdle race for two runners in fixed lanes: the course scrolls left past three hurdle
 * records, which jump back to the right once they leave the field. Start resets everything and
 * DrawPlans fixes each lane's jump plan; both must precede Tick. Each Tick scrolls the course,
 * handles the hurdle in both lanes, moves the runners, and checks the finish or photo finish. Lane
 * 0 is driven by Jump and handLane, or by the plan when auto-progress is on. Pending carries one
 * tick's gain or loss from the hurdle logic into Step.
 */
#include "HurdleRules.h"

#include <algorithm>

namespace hur {

namespace {

struct TLane {
    int startX, runToX, finishX, groundY, jumpY;
};
constexpr TLane kLanes[2] = {{80, 235, 510, 215, 191}, {40, 195, 470, 135, 114}};
// Records start at x 480, 800 and 1120. One that drops below −89 reappears at 870.
constexpr int kFirstRecordX = 480, kRecordGap = 320, kReuseBelow = -89, kReuseAt = 870;
constexpr int kScrollStep = 5;
constexpr int kRunUpScroll = 160; // the runners have reached their places before the course moves this far

} // namespace

void THurdleRace::Start()
{
    for (int i = 0; i < 3; ++i) {
        TRecord& r = Records[size_t(i)];
        r = TRecord{};
        r.X = kFirstRecordX + kRecordGap * i;
        r.Number = i;
    }
    for (int who = 0; who < 2; ++who) {
        const TLane& l = kLanes[who];
        TPlayer& p = Runners[size_t(who)];
        p = TPlayer{};
        p.StartX = l.startX;
        p.RunToX = l.runToX;
        p.FinishX = l.finishX;
        p.GroundY = l.groundY;
        p.JumpY = l.jumpY;
        p.X = l.startX;
        p.Y = l.groundY;
    }
    Current = 0;
    Recycled = 0;
    Scroll = 0;
    Winner = -1;
    FinishCounter = -1;
    PhotoCounter = -1;
    TickCount = 0;
    Opening = true;
    Finished = false;
    PlanPos = {0, 0};
}

void THurdleRace::DrawPlans(int hurdles)
{
    Hurdles = hurdles;
    for (auto& plan : Plan) {
        // std::max keeps a negative count from turning into a huge size_t.
        plan.assign(size_t(std::max(0, hurdles)), pkNormal);
        for (std::uint8_t& kind : plan) {
            // About 30% of hurdles get pkClean; the rest take random(2) or random(3) as the kind
            // code.
            const int a = random(10);
            if (a < 3) kind = pkClean;
            else if (a < 7) kind = std::uint8_t(random(2));
            else kind = std::uint8_t(random(3));
        }
    }
    PlanPos = {0, 0};
}

bool THurdleRace::Tick()
{
    if (Finished) return false;
    const int t = ++TickCount;
    if (t >= kScrollTick && Scroll < CourseEnd()) scrollCourse();
    if (AutoOn()) computerLane(0);
    else handLane();
    computerLane(1);
    if (t == 26) sound(THurSound::Pistol);
    if (t >= kRaceTick && !PhotoRunning()) {
        if (!Decided()) {
            if (t == 32) sound(THurSound::Cheer);
            Step(0);
            Step(1);
            checkFinish();
        } else {
            if (FinishCounter == 0) sound(THurSound::Cheer);
            if (++FinishCounter > kEndTicks) Finished = true;
        }
    }
    if (PhotoRunning() && ++PhotoCounter > kPhotoTicks) {
        PhotoCounter = -999;
        FinishCounter = 0;
        Winner = random(2) == 1 ? 1 : 0;
    }
    return Finished;
}

void THurdleRace::scrollCourse()
{
    Scroll += kScrollStep;
    // m is the lagging runner, so the current hurdle changes only after both runners have passed
    // it.
    const int m = std::min(Runners[0].X, Runners[1].X);
    for (TRecord& r : Records) r.X -= kScrollStep;
    // The hurdle behind both runners is done with; the next one is judged.
    if (CurrentRecord().X < m - 70 && Recycled <= Hurdles - 2) Current = (Current + 1) % 3;
    for (TRecord& r : Records) {
        if (r.X >= kReuseBelow) continue;
        r.X = kReuseAt;
        r.Status = {TLaneStatus::Untouched, TLaneStatus::Untouched};
        r.Knocked = {false, false};
        // Three records cycle, so record 0 comes back as hurdle 3.
        r.Number += 3;
        ++Recycled;
        if (Recycled >= Hurdles - 2) r.Visible = false;
    }
}

void THurdleRace::handLane()
{
    TPlayer& me = Runners[0];
    if (me.Airborne()) {
        --me.Air;
        return;
    }
    if (Scroll < kScrollTick || Scroll > CourseEnd()) return;
    TRecord& r = Records[size_t(Current)];
    if (!r.Visible || r.Knocked[0]) return;
    // A hurdle that comes within the knock range without a jump is knocked, costing 15 pixels.
    const int d = r.X - me.Base();
    if (d < kKnockFrom || d > kKnockTo) return;
    sound(THurSound::HurdleNoStop);
    r.Status[0] = TLaneStatus::Knocked;
    r.Knocked[0] = true;
    me.Pending = -15;
}

void THurdleRace::computerLane(int lane)
{
    if (Scroll < kScrollTick) return;
    TPlayer& p = Runners[size_t(lane)];
    if (p.Airborne()) {
        --p.Air;
        return;
    }
    const std::vector<std::uint8_t>& plan = Plan[size_t(lane)];
    size_t& pos = PlanPos[size_t(lane)];
    if (pos >= plan.size()) return;
    // Codes above pkKnock are treated as knocks.
    const int kind = std::min<int>(plan[pos], pkKnock);
    const int o = kPlanOffsets[lane][kind];
    TRecord& r = Records[size_t(Current)];
    const int d = r.X - p.Base();
    // The window is kScrollStep wide because the course moves 5 pixels a tick, so each hurdle
    // matches on exactly one tick. With o = 30, d must be 30 to 34.
    if (d < o || d >= o + kScrollStep) return;
    TLaneStatus& status = r.Status[size_t(lane)];
    if (kind == pkKnock) {
        if (status != TLaneStatus::Knocked) {
            sound(THurSound::Hurdle);
            status = TLaneStatus::Knocked;
            r.Knocked[size_t(lane)] = true;
            p.Pending = -15;
        }
    } else if (status == TLaneStatus::Untouched) {
        if (kind == pkClean) sound(THurSound::CheerNoStop);
        p.Air = kAirTicks;
        status = kind == pkClean ? TLaneStatus::Clean : TLaneStatus::Normal;
        p.Pending = kind == pkClean ? 5 : -5;
    }
    ++pos;
}

bool THurdleRace::Jump()
{
    // A jump during the opening counts too: far too early, it uses up the first hurdle's jump.
    if (Finished || AutoOn()) return false;
    TPlayer& me = Runners[0];
    TRecord& r = Records[size_t(Current)];
    // One jump is allowed per hurdle, since a jump sets the status away from Untouched.
    if (me.Airborne() || r.Status[0] != TLaneStatus::Untouched) return false;
    me.Air = kAirTicks;
    const int d = r.X - me.Base();
    if (d >= kCleanFrom && d < kCleanTo) {
        sound(THurSound::CheerNoStop);
        r.Status[0] = TLaneStatus::Clean;
        me.Pending = 5;
    } else {
        r.Status[0] = TLaneStatus::Normal;
        me.Pending = -5;
    }
    return true;
}

void THurdleRace::sprint(TPlayer& p)
{
    if (p.Stumbling()) {
        --p.StumbleTimer;
        if (p.Dust > 0) --p.Dust;
    } else if (runtime(120) == 0) {
        sound(THurSound::Kokeru);
        p.Dust = 8;
        p.StumbleTimer = 8 + runtime(30);
    } else if (runtime(10) == 0) {
        p.X += p.Speed + runtime(5) - 2;
    } else {
        p.X += p.Speed;
    }
}

void THurdleRace::Step(int who)
{
    TPlayer& p = Runners[size_t(who)];
    if (Scroll <= kRunUpScroll && p.X < p.RunToX) p.X += p.Speed;
    if (Scroll >= CourseEnd() && p.X < p.FinishX) sprint(p);
    // Pending applies once and is cleared, while Gain keeps the running total.
    p.X += p.Pending;
    p.Gain += p.Pending;
    p.Pending = 0;
    p.Y = p.Airborne() ? p.JumpY : p.GroundY;
}

void THurdleRace::checkFinish()
{
    const TPlayer& me = Runners[0];
    const TPlayer& aite = Runners[1];
    if (me.X < me.FinishX && aite.X < aite.FinishX) return;
    for (TPlayer& p : Runners) p.StumbleTimer = p.Dust = 0;
    // Neck and neck: both at or past five pixels before their lines.
    if (me.X >= me.FinishX - kPhotoGap && aite.X >= aite.FinishX - kPhotoGap) {
        PhotoCounter = 0;
        return;
    }
    // If runner 0 is short of its line, only the other runner can have crossed.
    Winner = me.X < me.FinishX ? 1 : 0;
    FinishCounter = 0;
}

} // namespace hur
