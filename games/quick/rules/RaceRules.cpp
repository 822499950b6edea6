/*
 * Runs the two-runner race one play tick at a time. Start puts both runners on their lanes with a
 * fresh first lap, EndOpening fills the dash table, and from kStartTick on Tick steps both runners
 * on every second tick. Each Step first checks the runner's next boundary, then sets its speed
 * from the dash bit of its current section, adds the home-straight stumbles and moves it towards
 * waypoint Counter mod 9. Reaching waypoint 0 ends a lap and draws new dash bits. checkFinish
 * either names a winner or starts the photo wait, and the finish counter then runs until Finished.
 */
#include "RaceRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace run {

namespace {

// Lane 1 (mine); the opponent's lane 2 runs the same way 50 px higher.
constexpr QPoint kLane1[9] = {{472, 335}, {560, 325}, {610, 265}, {610, 235}, {530, 175},
                              {90, 185},  {30, 225},  {30, 255},  {70, 335}};
// placeOnStart subtracts this from every lane-1 waypoint for runner 1, so (472, 335) becomes (472,
// 285).
constexpr int kLaneGap = 50;

// Example: boundary 0 compares X and counts as passed once X >= 540; boundary 1 compares Y and
// counts as passed once Y <= 240.
const TBoundary kBoundaryTable[kBoundaries] = {
    {{540, 343}, {{574, 343}, {574, 384}}, 'x', true},  {{605, 240}, {{605, 287}, {644, 287}}, 'y', false},
    {{565, 190}, {{575, 231}, {575, 190}}, 'x', false}, {{470, 190}, {{480, 231}, {480, 190}}, 'x', false},
    {{375, 190}, {{385, 231}, {385, 190}}, 'x', false}, {{280, 190}, {{290, 231}, {290, 190}}, 'x', false},
    {{185, 190}, {{195, 231}, {195, 190}}, 'x', false}, {{90, 190}, {{100, 231}, {100, 190}}, 'x', false},
    {{30, 240}, {{69, 287}, {30, 287}}, 'y', true},     {{66, 343}, {{100, 343}, {100, 384}}, 'x', true},
    {{161, 343}, {{195, 343}, {195, 384}}, 'x', true},  {{221, 343}, {{255, 343}, {255, 384}}, 'x', true},
    {{281, 343}, {{315, 343}, {315, 384}}, 'x', true},  {{341, 343}, {{375, 343}, {375, 384}}, 'x', true},
    {{401, 343}, {{435, 343}, {435, 384}}, 'x', true},
};

constexpr int kHomeStraight = 13; // sections 13 to 15: stumbles and wobbles

} // namespace

const TBoundary& Boundary(int i)
{
    // An index out of range gets the nearest end of the table, so Boundary(20) returns boundary
    // 14.
    return kBoundaryTable[std::clamp(i, 0, kBoundaries - 1)];
}

bool TPlayer::HeadingTo(int from, int to) const
{
    // The range is inclusive at both ends and is tested against the index of the next waypoint,
    // not the one last reached.
    const int w = Counter % 9;
    return w >= from && w <= to;
}

void TRunRace::placeOnStart(int who)
{
    TPlayer& p = Runners[size_t(who)];
    // Resetting to a default TPlayer also clears laps, statistics and dash bits before the
    // waypoints are set again.
    p = TPlayer{};
    for (size_t i = 0; i < 9; ++i) p.Waypoints[i] = kLane1[i] - QPoint(0, who * kLaneGap);
    p.X = p.Waypoints[0].x();
    p.Y = p.Waypoints[0].y();
    // With LapsDone at 0, NewLap forces a stand at the start: Dash[0] is 0 and Speed is 4.
    NewLap(who);
}

void TRunRace::Start()
{
    for (int who = 0; who < 2; ++who) placeOnStart(who);
    // An empty table makes every choice made before EndOpening a non-dash.
    std::memset(DashTable, 0, sizeof DashTable);
    TickCount = 0;
    Opening = true;
    Winner = -1;
    FinishCounter = -1;
    PhotoCounter = -1;
    Finished = false;
}

void TRunRace::NewLap(int who)
{
    TPlayer& p = Runners[size_t(who)];
    if (who == 0) {
        // Choice belongs to the user's runner alone, so only runner 0's new lap clears it.
        Choice.fill(-1);
        ChoiceDashed.fill(false);
        KeyCursor = 0;
    }
    // Without a runtime hook every bit is 0. The user's choices later overwrite Dash[b + 1].
    for (std::uint8_t& d : p.Dash) d = std::uint8_t(runtime(2));
    if (p.LapsDone == 0) {
        p.Dash[0] = 0;
        p.Speed = 4;
    }
    p.Section = 0;
    // Counter 1 aims at waypoint 1. Waypoint 0 comes up at Counter 9, and that marks the end of
    // the lap.
    p.Counter = 1;
}

void TRunRace::EndOpening()
{
    Opening = false;
    for (auto& lap : DashTable)
        for (auto& boxes : lap) {
            // Without a random hook `first` is always false, so box index 1 holds the dash at
            // every boundary.
            const bool first = random(2) == 1;
            boxes[0] = first ? 1 : 0;
            boxes[1] = first ? 0 : 1;
        }
}

bool TRunRace::BoxAt(int x, int y, int& boundary, int& box)
{
    // The first match in table order wins. A box covers [x, x + 26) by [y, y + 26).
    for (int i = 0; i < kBoundaries; ++i)
        for (int b = 0; b < 2; ++b) {
            const QPoint& t = kBoundaryTable[i].box[b];
            if (x >= t.x() && x < t.x() + kBoxSize && y >= t.y() && y < t.y() + kBoxSize) {
                boundary = i;
                box = b;
                return true;
            }
        }
    return false;
}

bool TRunRace::Choose(int boundary, int box)
{
    TPlayer& me = Runners[0];
    if (boundary < 0 || boundary >= kBoundaries || box < 0 || box > 1) return false;
    // A boundary already passed, or already chosen, refuses the choice, so a pick can never be
    // changed within a lap.
    if (boundary < me.Section || Choice[size_t(boundary)] >= 0) return false;
    // Before the opening ends the table is still empty: such a choice never dashes.
    const bool dash = DashTable[std::min(me.LapsDone, kMaxLaps - 1)][boundary][box] != 0;
    // The box at boundary b decides the section entered after it, so boundary 0 sets Dash[1]. A
    // losing box also clears a random dash bit there.
    me.Dash[size_t(boundary) + 1] = dash ? 1 : 0;
    Choice[size_t(boundary)] = box;
    ChoiceDashed[size_t(boundary)] = dash;
    return true;
}

bool TRunRace::ChooseByKey(int box)
{
    // Boundaries already passed are skipped: with the cursor at 2 and Section at 5, the key picks
    // boundary 5.
    KeyCursor = std::max(KeyCursor, Runners[0].Section);
    // A boundary at the cursor that a click has chosen holds the keys until the runner passes it.
    if (KeyCursor >= kBoundaries || !Choose(KeyCursor, box)) return false;
    ++KeyCursor;
    return true;
}

bool TRunRace::Passed(const TPlayer& p) const
{
    // Section 15 means the whole lap is passed; only the waypoint can end the lap now.
    if (p.Section >= kBoundaries) return false;
    const TBoundary& b = kBoundaryTable[p.Section];
    const int v = b.axis == 'x' ? p.X : p.Y;
    const int at = b.axis == 'x' ? b.point.x() : b.point.y();
    return b.atLeast ? v >= at : v <= at;
}

bool TRunRace::Tick()
{
    if (Finished) return false;
    const int t = TickCount;
    if (t == 17) sound(TRunSound::Pistol);
    if (t == 20) {
        sound(TRunSound::Cheer);
        Runners[random(2) == 1 ? 1 : 0].Dash[0] = 1;
        // Waypoint 0 is the lap-end target, so both finish points move 6 px right after the start
        // dash is handed out.
        for (TPlayer& p : Runners) p.Waypoints[0].rx() += 6;
    }
    // The runners stand still until tick 21 and stay frozen while the photo is looked at.
    if (t >= kStartTick && !PhotoRunning()) {
        if (!Decided()) {
            // Stepping on even ticks only makes speed 4 worth 4 px per two ticks.
            if (t % 2 == 0) {
                Step(0);
                Step(1);
            }
            checkFinish();
            // random(10) can only equal t % 70 when that is below 10, so this cheer is possible in
            // the first ten ticks of every seventy.
            if (!Decided() && !PhotoRunning() && random(10) == t % 70) sound(TRunSound::CheerNoStop);
        } else {
            if (FinishCounter == 0) sound(TRunSound::Cheer);
            // FinishCounter counts 0 to 41, so the celebration lasts 42 decided ticks before
            // Finished is set.
            if (++FinishCounter > kEndTicks) Finished = true;
        }
    }
    // The photo is looked at from the tick the runners reach the line.
    if (PhotoRunning() && ++PhotoCounter > kPhotoTicks) {
        // -999 stops PhotoRunning. The winner is set on this same tick, so the next tick takes the
        // decided branch and plays the cheer at FinishCounter 0.
        PhotoCounter = -999;
        FinishCounter = 0;
        Winner = random(2) == 1 ? 1 : 0;
    }
    ++TickCount;
    return Finished;
}

bool TRunRace::atTheLine(int who) const
{
    const TPlayer& p = Runners[size_t(who)];
    // A runner counts as at the line once it has finished, or once it is on its last lap with all
    // 15 boundaries behind it.
    return p.LapsDone >= LapsToRun || (p.LapsDone == LapsToRun - 1 && p.Section == kBoundaries);
}

void TRunRace::checkFinish()
{
    const bool mineDone = Runners[0].LapsDone >= LapsToRun;
    // If both finish on the same step, mineDone wins, unless the photo below takes over.
    if (!mineDone && Runners[1].LapsDone < LapsToRun) return;
    for (TPlayer& p : Runners) p.StumbleTimer = p.Dust = 0;
    // Only two runners side by side at the line go to the photo: one that is a lap or half a lap
    // behind at the same x has not finished at all.
    const bool close = std::abs(Runners[0].X - Runners[1].X) <= kPhotoGap && atTheLine(0) && atTheLine(1);
    if (close) {
        PhotoCounter = 0;
        return;
    }
    Winner = mineDone ? 0 : 1;
    FinishCounter = 0;
}

void TRunRace::Step(int who)
{
    TPlayer& p = Runners[size_t(who)];
    // The boundary test comes before the speed is set, so the speed reads the dash bit of the
    // section just entered.
    if (Passed(p)) passBoundary(who);
    // Speed is reset on every step, so a home-straight wobble lasts one step only.
    p.Speed = p.Dashing() ? 8 : 4;
    if (p.Dashing() && !p.Stumbling()) sound(TRunSound::Kick);
    if (p.Section >= kHomeStraight && !Decided() && !PhotoRunning()) homeStraight(p);
    // Distance is the total of speeds and is what decides who is behind for a surprise dash. X and
    // Y are not used for that.
    p.Distance += p.Speed;
    move(who);
}

void TRunRace::passBoundary(int who)
{
    TPlayer& p = Runners[size_t(who)];
    const TPlayer& other = Runners[size_t(1 - who)];
    // Every boundary passed without a choice marks the game as played by the computer.
    const bool picked = Choice[size_t(p.Section)] >= 0;
    if (who == 0 && !Opening && !picked && ManualPlay && SetManualPlay && ManualPlay()) SetManualPlay(false);
    ++p.Section;
    ++p.SectionsEntered;
    // A surprise dash for the runner behind, either one, unless the user has chosen at the boundary
    // numbered as the new section. The lap's last section has no boundary of that number, so no
    // choice can hold it back there.
    const bool held = p.Section < kBoundaries && Choice[size_t(p.Section)] >= 0;
    if (runtime(3) == 0 && !held && p.Distance < other.Distance) {
        // n is twice the laps still to run, e.g. 2 laps with none done gives 1/3 × 1/4 = 1/12; the
        // last lap gives 1/6. The test n > 0 guards against runtime(0).
        const int n = (LapsToRun - p.LapsDone) * 2;
        if (n > 0 && runtime(n) == 0) p.Dash[size_t(p.Section)] = 1;
    }
    // One section without a dash ends the streak and clears AllDash until placeOnStart.
    if (p.Dashing()) {
        ++p.Streak;
        p.MaxStreak = std::max(p.MaxStreak, p.Streak);
        ++p.Dashes;
    } else {
        p.Streak = 0;
        p.AllDash = false;
    }
}

void TRunRace::homeStraight(TPlayer& p)
{
    // A stumble holds the runner at speed 0 for 4 to 13 steps. A new one has a 1 in 100 chance per
    // step, and otherwise a 1 in 10 chance shifts the speed by -2 to +2.
    if (p.Stumbling()) {
        p.Speed = 0;
        --p.StumbleTimer;
        if (p.Dust > 0) --p.Dust;
    } else if (runtime(100) == 0) {
        p.Speed = 0;
        sound(TRunSound::Kokeru);
        p.Dust = 4;
        p.StumbleTimer = 4 + runtime(10);
    } else if (runtime(10) == 0) {
        p.Speed += runtime(5) - 2;
    }
}

void TRunRace::move(int who)
{
    TPlayer& p = Runners[size_t(who)];
    const QPoint w = p.Waypoints[size_t(p.Counter % 9)];
    // Screen y grows downwards, so the y difference is negated to give a standard angle.
    p.Heading = float(std::atan2(double(p.Y - w.y()), double(w.x() - p.X)));
    // Each component is rounded, so speed 4 at 45 degrees moves 3 px in each direction.
    p.X += int(std::nearbyint(std::cos(double(p.Heading)) * p.Speed));
    p.Y -= int(std::nearbyint(std::sin(double(p.Heading)) * p.Speed));
    // The waypoint counts as reached once it lies in the 16 × 16 square around the runner's
    // top-left point.
    if (w.x() >= p.X - 8 && w.x() < p.X + 8 && w.y() >= p.Y - 8 && w.y() < p.Y + 8) {
        ++p.Counter;
        // Counter % 9 becoming 1 means waypoint 0 was just reached. NewLap then puts Counter back
        // to 1 and Section back to 0.
        if (p.Counter % 9 == 1) {
            ++p.LapsDone;
            NewLap(who);
        }
    }
}

QString TRunRace::LapText(int who) const
{
    // A finished runner keeps showing the last lap, and the lap is at least 1 even if LapsToRun is
    // 0.
    const int lap = std::min(Runners[size_t(who)].LapsDone + 1, std::max(1, LapsToRun));
    // A one-lap race shows its number rather than the last-lap text.
    if (LapsToRun >= 2 && lap == LapsToRun) return QStringLiteral("ラスト");
    return QStringLiteral("%1周目").arg(lap);
}

QString TRunRace::RateText(int who) const
{
    const TPlayer& p = Runners[size_t(who)];
    // Guards against dividing by zero before the first section is entered.
    if (p.SectionsEntered == 0) return QStringLiteral("0%");
    if (p.AllDash) return QStringLiteral("100%");
    // Rounded to nearest, so 1 dash in 3 sections gives 33.
    const int rate = int(std::nearbyint(p.Dashes * 100.0 / p.SectionsEntered));
    return QStringLiteral("%1%").arg(rate);
}

QString TRunRace::StatusLine(int who) const
{
    const TPlayer& p = Runners[size_t(who)];
    return QStringLiteral("%1[%2] ダッシュ%3回(%4) %5連(Max%6連)")
        .arg(who == 0 ? QStringLiteral("自分") : QStringLiteral("相手"), LapText(who), QString::number(p.Dashes), RateText(who),
             QString::number(p.Streak), QString::number(p.MaxStreak));
}

} // namespace run
