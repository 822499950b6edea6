// The fielding plan made as the batter drops the bat: who takes the ball and where it goes next (the
// throw chain), whether a relay will come late, who covers and backs up, whether the game is about to
// be won, and which runners run.
#include "BallPlay.h"
#include "BaseballGame.h"

#include <algorithm>

namespace bb {

namespace {

// Chain lists the fielders who take the ball in turn, and a 0 ends it; SetChain(p, kCatcher)
// leaves the second and third slots at 0.
void SetChain(TPlayState& p, int first, int second = 0, int third = 0) { p.Chain = {first, second, third}; }

// A 0 is never reported, since it marks an empty slot; otherwise f is in the chain when it takes
// any of the three throws.
bool InChain(const TPlayState& p, int f) { return f != 0 && (p.Chain[0] == f || p.Chain[1] == f || p.Chain[2] == f); }

// With two outs the infielder goes for the sure out; runs of the play do not count.
void TwoOutChain(TBaseBallGame& g, int f, int d)
{
    TPlayState& p = g.Play;
    const bool first = g.RunnerOn(1), second = g.RunnerOn(2), loaded = g.RunnerCount() == 3;
    // Each RandomInt(2) == 0 is a coin flip. A lost flip falls through to the last branch, so a
    // second baseman with a runner on first who loses his flip throws to first.
    if (f == kCatcher && loaded) SetChain(p, kCatcher);
    else if (f == kThirdBaseman && d != kThirdBaseman && first && second && g.RandomInt(2) == 0) SetChain(p, kThirdBaseman);
    else if (f == kSecondBaseman && first && g.RandomInt(2) == 0) SetChain(p, kShortstop);
    else if (f == kShortstop && first && g.RandomInt(2) == 0) SetChain(p, kSecondBaseman);
    else SetChain(p, kFirstBaseman);
}

// Runner on first, second empty (third may be occupied): the force at second and perhaps first.
void ChainFirstOnly(TBaseBallGame& g, int f, int d)
{
    TPlayState& p = g.Play;
    // d is the infielder who dove. When he is the first baseman, the shortstop takes the force at
    // second and the throw then goes to first.
    if (d == kFirstBaseman) {
        SetChain(p, kShortstop, kFirstBaseman);
        SetThrowSpeed(g, 50, 0, 0, false);
    } else if (d == kThirdBaseman || d == kShortstop) {
        SetChain(p, kSecondBaseman, kFirstBaseman);
        SetThrowSpeed(g, 50, 0, 0, false);
    } else if (f == kCatcher) {
        SetChain(p, kSecondBaseman);
    } else if (f == kFirstBaseman || f == kSecondBaseman) {
        SetChain(p, kShortstop, kFirstBaseman);
        SetThrowSpeed(g, 50, 0, 0, false);
    } else if (f == kThirdBaseman || f == kShortstop) {
        SetChain(p, kSecondBaseman, kFirstBaseman);
        // Unlike the other branches, a third baseman or shortstop fielding the ball gets a slow
        // throw 2 slower, and FastRun is cleared.
        SetThrowSpeed(g, 50, -2, 0, false);
        p.FastRun = false;
    } else {
        SetChain(p, kSecondBaseman, kFirstBaseman);
        SetThrowSpeed(g, 50, 0, 0, false);
    }
    // With a runner on third as well, the third baseman becomes SecondCover, the second fielder
    // PlanFielding sends to cover.
    if (g.RunnerOn(3)) p.SecondCover = kThirdBaseman;
}

// The third baseman starts a triple play: third, second, first.
void TriplePlayAttempt(TBaseBallGame& g)
{
    TPlayState& p = g.Play;
    SetChain(p, kThirdBaseman, kSecondBaseman, kFirstBaseman);
    // TriplePlay takes SetThrowSpeed's result. That result is p.OnTime, which comes back false on
    // a slow throw and otherwise keeps its earlier value.
    p.TriplePlay = SetThrowSpeed(g, 50, 2, 2, false);
    p.FastRun = false;
}

// Runners on first and second, third empty.
void ChainFirstAndSecond(TBaseBallGame& g, int f, int d)
{
    TPlayState& p = g.Play;
    if (d == kFirstBaseman || d == kShortstop) {
        // A diving first baseman leaves second to the shortstop, and a diving shortstop leaves it
        // to the second baseman; either way the chain then goes to first.
        SetChain(p, d == kFirstBaseman ? kShortstop : kSecondBaseman, kFirstBaseman);
        p.SecondCover = kThirdBaseman;
        SetThrowSpeed(g, 50, 0, 0, false);
    } else if (d == kThirdBaseman) {
        SetChain(p, kSecondBaseman, kFirstBaseman);
        SetThrowSpeed(g, 50, 0, 0, false);
    } else if (f == kThirdBaseman && g.Outs == 0) {
        // With no outs, a third baseman fielding the ball with runners on first and second tries
        // the triple play.
        TriplePlayAttempt(g);
    } else if (f == kCatcher) {
        SetChain(p, kThirdBaseman);
        p.SecondCover = kFirstBaseman;
    } else if (f == kFirstBaseman || f == kSecondBaseman) {
        SetChain(p, kShortstop, kFirstBaseman);
        p.SecondCover = kThirdBaseman;
        SetThrowSpeed(g, 50, 0, 0, false);
    } else if (f == kShortstop) {
        SetChain(p, kSecondBaseman, kFirstBaseman);
        p.SecondCover = kThirdBaseman;
        SetThrowSpeed(g, 50, 0, 0, false);
    } else {
        SetChain(p, kThirdBaseman, kFirstBaseman);
        p.SecondCover = kSecondBaseman;
        SetThrowSpeed(g, 50, -5, 0, false);
    }
}

// Bases loaded: home first when the run matters, else the double play.
void ChainLoaded(TBaseBallGame& g, int f, int d)
{
    TPlayState& p = g.Play;
    const size_t bat = size_t(g.BattingSide), field = size_t(g.FieldingSide);
    // homeFirst is true when the batting side trails by at most one run and the outs are not
    // exactly one, or else on a one-in-three draw. For example, with batting 3, fielding 4 and no
    // outs, 3 + 1 >= 4 holds and the throw goes home. RandomInt is only drawn when the first test
    // fails.
    auto homeFirst = [&] { return (g.Runs[bat] + 1 >= g.Runs[field] && g.Outs != 1) || g.RandomInt(3) < 1; };
    if (d == kFirstBaseman || f == kSecondBaseman) {
        if (homeFirst()) {
            SetChain(p, kCatcher);
            p.SecondCover = kFirstBaseman;
        } else {
            SetChain(p, kShortstop, kFirstBaseman);
            SetThrowSpeed(g, 50, -3, 0, false);
        }
    } else if (d == kThirdBaseman || d == kShortstop || f == kShortstop) {
        if (homeFirst()) {
            SetChain(p, kCatcher);
            p.SecondCover = kFirstBaseman;
        } else {
            SetChain(p, kSecondBaseman, kFirstBaseman);
            SetThrowSpeed(g, 50, 0, 0, false);
        }
    } else if (f == kThirdBaseman && g.Inning < 8) {
        // The third baseman before the eighth inning steps on third and throws to first with one
        // out, and tries the triple play with none.
        if (g.Outs == 1) {
            SetChain(p, kThirdBaseman, kFirstBaseman);
            SetThrowSpeed(g, 50, -5, 0, false);
        } else {
            TriplePlayAttempt(g);
        }
    } else {
        SetChain(p, kCatcher, kFirstBaseman);
        p.SecondCover = kSecondBaseman;
        // Only the pitcher, first baseman and third baseman get a SetThrowSpeed call here, and for
        // them homeThrow is true, which clears RunsCount. Any other fielder leaves Ball.Speed and
        // the run flags as they were.
        if (f == kPitcher) SetThrowSpeed(g, 50, -6, 0, true);
        else if (f == kFirstBaseman || f == kThirdBaseman) SetThrowSpeed(g, 50, 0, 0, true);
    }
}

void InfieldChain(TBaseBallGame& g, int f, int d)
{
    // The order matters. Two outs overrides everything, and with first open there is no force, so
    // the throw goes to first. Late in the game a lone runner on third with first occupied is
    // conceded for the out at first.
    const bool first = g.RunnerOn(1), second = g.RunnerOn(2), third = g.RunnerOn(3);
    if (g.Outs == 2) TwoOutChain(g, f, d);
    else if (!first) SetChain(g.Play, kFirstBaseman);
    else if (third && !second && g.Inning >= 8) SetChain(g.Play, kFirstBaseman);
    else if (!second) ChainFirstOnly(g, f, d);
    else if (!third) ChainFirstAndSecond(g, f, d);
    else ChainLoaded(g, f, d);
}

// The game is expected to end on this hit: the fielders will not throw.
void AnticipateWalkOff(TBaseBallGame& g)
{
    TPlayState& p = g.Play;
    const int r = g.Ball.PlayResult;
    // Only from the eighth inning on, with the user batting, and only on a fair ball.
    if (g.Inning < 8 || !g.UserBats() || p.FoulKind != 0) return;
    // A single on the ground through to the outfield; a line-drive single is played out with throws.
    const bool single = (r >= prLeftFielder && r <= prRightFielder && g.Ball.Kind == bkGrounder) || p.ErrorFlag;
    const bool extra = (r >= prGroundLeftLine && r <= prRightCentreCentre) || (r == prHomeRun && !p.FenceCatch.Robbed);
    // A home run counts as triple here, and also as extra when it is not robbed at the fence.
    const bool triple = r == prTriple || r == prHomeRun;
    if (!single && !extra) return;
    const int behind = g.Runs[0] - g.Runs[1];
    const bool on2 = g.RunnerOn(2), on3 = g.RunnerOn(3);
    const int runners = g.RunnerCount();
    // behind is Runs[0] - Runs[1]. For example, with behind 1, an extra-base hit with runners on
    // second and third ends the game. With behind 2, it takes a triple or home run with the bases
    // loaded.
    const bool ends = (behind == 0 && single && on3) || (behind == 0 && extra && (on2 || on3)) || (behind == 0 && triple && runners > 0)
        || (behind == 1 && extra && on2 && on3) || (behind == 1 && triple && runners >= 2) || (behind == 2 && triple && runners == 3);
    if (!ends) return;
    p.WalkOffExpected = true;
    // Only the first receiver is replaced, by the catcher; any later chain slots stay as
    // ChooseThrowChain set them.
    p.Chain[0] = kCatcher;
}

quint16 BackUpsOf(const TBaseBallGame& g)
{
    const int r = g.Ball.PlayResult;
    auto bits = [](std::initializer_list<int> fs) {
        quint16 m = 0;
        // Bit n stands for fielder number n; bits({7, 8}) gives 0x180.
        for (int f : fs) m |= quint16(1u << f);
        return m;
    };
    quint16 m = 0;
    switch (r) {
    case 2: m = bits({8}); break;
    case 3: m = bits({7, 8}); break;
    case 4: m = bits({6}); break;
    case 5: m = bits({6, 7}); break;
    case 6: case prFlyLeftLine: m = bits({4, 5, 7}); break;
    case 7: m = bits({3, 5}); break;
    case 8: case prFlyRightLine: m = bits({2, 3, 7}); break;
    case prGroundLeftLine: m = bits({4, 5, 6, 7}); break;
    case prGroundRightLine: m = bits({2, 3, 7, 8}); break;
    case prLeftCentreLeft: m = bits({5, 7}); break;
    case prTriple: m = bits({5, 7}); break;
    case prLeftCentreCentre: m = bits({5, 6}); break;
    case prRightCentreCentre: m = bits({4, 8}); break;
    case prHomeRun: {
        // Fielders by fence point, as bit masks.
        static constexpr quint16 kByPoint[7] = {0x50, 0x10, 0xC0, 0x08, 0x190, 0x14, 0x114};
        // A FencePoint outside 0..6 leaves the mask empty.
        if (g.Play.FencePoint >= 0 && g.Play.FencePoint <= 6) m = kByPoint[g.Play.FencePoint];
        break;
    }
    default: break;
    }
    if (r == prGroundLeftLine || r == prFlyLeftLine || r == prLeftCentreLeft || r == prLeftCentreCentre) m |= bits({4});
    // The catcher backs up home when a run may score.
    const bool single = r >= prLeftFielder && r <= prRightFielder && g.Play.PlayKind == pkHit;
    const bool extra = r >= prGroundLeftLine && r <= prRightCentreCentre;
    const bool on3 = g.RunnerOn(3), on2 = g.RunnerOn(2);
    // The catcher's bit is added whenever a runner may come home. This covers a hit single with a
    // runner on third, an extra-base hit with a runner on second or third, a triple with anyone on
    // base, or a result of 5 or less with a runner on third.
    if ((single && on3) || (extra && (on2 || on3)) || (r == prTriple && g.RunnerCount() > 0) || (r <= 5 && on3)) m |= bits({kCatcher});
    return m;
}

void SendBackUps(TBaseBallGame& g)
{
    TPlayState& p = g.Play;
    const int r = g.Ball.PlayResult;
    // Strikeouts and walks send no back-ups and leave BackUpMask as it was.
    if (r == prStrikeout || r == prWalk) return;
    p.BackUpMask = BackUpsOf(g);
    const int f = g.Ball.Fielder;
    for (int k = 0; k < kBatter; ++k) {
        // The fielder with the ball and every chain member are skipped, because they already have
        // their own moves.
        if (!(p.BackUpMask & (1u << k)) || k == f || InChain(p, k)) continue;
        TBallActor& a = g.Actors[size_t(k)];
        SetAction(a, acDummyMove);
        // The catcher goes to the home cover spot. Everyone else heads for the diving infielder's
        // intercept point if one dove, else his own intercept point.
        if (k == kCatcher) a.Target = g.Spots[spCoverHome];
        else if (p.DivingInfielder >= 0) a.Target = g.Actors[size_t(p.DivingInfielder)].Intercept;
        else a.Target = a.Intercept;
        a.Arrived = false;
    }
}

// How many bases a runner from `base` runs when every runner runs the batter's bases.
int BasesForRunner(const TBaseBallGame& g, int base, int bta)
{
    int n = bta;
    // A runner's advance shrinks for each empty base behind him that would have pushed him on. The
    // clamp keeps it between one base and home. For example, with bta 3 and only a runner on
    // third, n drops to 1, which the clamp keeps at 1 since 4 - 3 = 1.
    if (base == 2 && bta > 2 && !g.RunnerOn(1)) --n;
    if (base == 3) {
        if (bta == 2 && !g.RunnerOn(2)) --n;
        if (bta > 2 && !g.RunnerOn(1)) --n;
        if (bta > 2 && !g.RunnerOn(2)) --n;
    }
    return std::clamp(n, 1, 4 - base);
}

void SendRunnersAtContact(TBaseBallGame& g)
{
    const TPlayState& p = g.Play;
    const int r = g.Ball.PlayResult, bta = p.BasesToAdvance;
    if (r == prStrikeout) return;
    const int f = g.Ball.Fielder;
    // All runners run on a fly, with two outs (but not on a walk), on a bunt, on a ball to an
    // outfielder or when an infielder dove. Otherwise only forced runners go.
    const bool everyone = g.Ball.Kind == bkFly || (g.Outs == 2 && r != prWalk) || r == prBunt || f >= kLeftFielder || p.DivingInfielder >= 0;
    if (everyone) {
        for (int base = 1; base <= 3; ++base) {
            if (!g.RunnerOn(base)) continue;
            // A runner with a tag-up planned (TagUpPlan[0] for third, [1] for second) is not sent
            // here.
            const bool tagging = (base == 3 && p.TagUpPlan[0] != 0) || (base == 2 && p.TagUpPlan[1] != 0);
            if (!tagging) g.SendRunner(kRunner1 + base - 1, BasesForRunner(g, base, bta), false);
        }
        return;
    }
    if (!g.RunnerOn(1)) return; // the runners on second and third hold
    g.SendRunner(kRunner1, 1, false);
    if (g.RunnerOn(2)) g.SendRunner(kRunner1 + 1, 1, false);
    if (g.RunnerOn(3)) {
        const bool forced = g.RunnerOn(2);
        // A runner on third who is not forced still goes before the eighth inning with under two
        // outs, unless the pitcher or catcher has the ball.
        const bool goes = g.Inning < 8 && g.Outs < 2 && f != kPitcher && f != kCatcher;
        if (forced || goes) g.SendRunner(kRunner1 + 2, 1, false);
    }
}

// Where batter and runners may stand after the play: where each is heading, or stays; a base whose
// cover man is in the chain sees its runner forced out.
void SetBaseFlags(TBaseBallGame& g)
{
    TPlayState& p = g.Play;
    // BaseFlags is indexed by base 1..3; index 0 is never set.
    p.BaseFlags = {};
    for (int base = 1; base <= 3; ++base) {
        if (!g.RunnerOn(base)) continue;
        const TBallActor& a = g.Actors[size_t(kRunner1 + base - 1)];
        // Only a runner in acMoveToPos is counted at his target base. A target past third means he
        // scores, so it sets no flag.
        const int to = a.Action == acMoveToPos ? base + a.BasesToRun : base;
        if (to <= 3) p.BaseFlags[size_t(to)] = true;
    }
    const int bta = p.BasesToAdvance;
    if (g.Ball.PlayResult != prStrikeout && bta >= 1 && bta <= 3) p.BaseFlags[size_t(bta)] = true;
    // Only an infield play forces a runner out; the throw after a hit to the outfield comes too late.
    const int r = g.Ball.PlayResult;
    // Results of 5 or less, and bunts, clear the flag of any base whose cover man is in the chain,
    // since that runner is forced out there.
    if (r <= 5 || r == prBunt) {
        if (InChain(p, kFirstBaseman)) p.BaseFlags[1] = false;
        if (InChain(p, kSecondBaseman) || InChain(p, kShortstop)) p.BaseFlags[2] = false;
        if (InChain(p, kThirdBaseman)) p.BaseFlags[3] = false;
    }
}

} // namespace

int CoverSpotOf(int fielder)
{
    if (fielder == kShortstop) return spCoverSecond;
    // The shortstop covers second. The catcher covers home, and the first, second and third
    // basemen map onto spCoverFirst plus their offset from kFirstBaseman, which needs both lists
    // to run in the same order. Anyone else gets home.
    if (fielder >= kCatcher && fielder <= kThirdBaseman) return fielder == kCatcher ? int(spCoverHome) : spCoverFirst + fielder - kFirstBaseman;
    return spCoverHome;
}

bool SetThrowSpeed(TBaseBallGame& g, int percent, int slowDelta, int fastDelta, bool homeThrow)
{
    TPlayState& p = g.Play;
    // With percent 50, a RandomInt(100) below 50 gives the slow throw, so half of all throws are
    // slow.
    if (g.RandomInt(100) < percent) {
        p.OnTime = false;
        g.Ball.Speed = 24 + slowDelta;
    } else {
        g.Ball.Speed = 24 + fastDelta;
    }
    if (!p.ErrorFlag) {
        // This reads p.Chain, so every caller sets the chain first. Without an error, a home throw
        // stops runs counting. A three-throw chain, or a two-throw chain with an out already made,
        // holds the runs.
        if (homeThrow) p.RunsCount = false;
        else if (p.Chain[2] != 0 || (p.Chain[1] != 0 && g.Outs >= 1)) p.RunsHeld = true;
    }
    return p.OnTime;
}

void ChooseThrowChain(TBaseBallGame& g)
{
    TPlayState& p = g.Play;
    const TBallRecord& b = g.Ball;
    const int r = b.PlayResult, f = b.Fielder, d = p.DivingInfielder;
    p.Chain = {};
    p.SecondCover = 0;
    // On a caught fly, a strikeout or a walk there is only a throw for a planned tag-up: home for
    // the runner from third, else third for the runner from second.
    if ((b.Kind == bkFly && !p.ErrorFlag) || r == prStrikeout || r == prWalk) {
        if (p.TagUpPlan[0] != 0) SetChain(p, kCatcher);
        else if (p.TagUpPlan[1] != 0) SetChain(p, kThirdBaseman);
    } else if (r == prBunt) {
        if (p.BuntKind != 0) {
            SetChain(p, kCatcher);
        } else {
            SetChain(p, kFirstBaseman);
            p.SecondCover = kCatcher;
        }
    } else if (r >= prGroundLeftLine && r <= prRightCentreCentre) {
        // On a triple the runner who could score starts at first; on other extra-base hits he
        // starts at second. Either way the throw then goes home, and otherwise to the infielder on
        // that side of the field.
        const bool runnerAhead = r == prTriple ? g.RunnerOn(1) : g.RunnerOn(2);
        const bool thirdSide = r == prGroundLeftLine || r == prFlyLeftLine || r == prLeftCentreLeft || r == prLeftCentreCentre;
        if (runnerAhead) SetChain(p, kCatcher);
        else SetChain(p, r == prTriple ? int(kThirdBaseman) : thirdSide ? int(kSecondBaseman) : int(kShortstop));
        p.SecondCover = thirdSide ? kSecondBaseman : kShortstop;
    } else if (r >= prLeftFielder && r <= prRightFielder) {
        if (g.RunnerOn(3)) SetChain(p, kCatcher);
        else if (g.RunnerOn(2) && (f == kCentreFielder || f == kRightFielder)) SetChain(p, kThirdBaseman);
        else SetChain(p, f == kRightFielder ? kShortstop : kSecondBaseman);
    } else if (r <= 5) {
        InfieldChain(g, f, d);
    }
}

int PlayEndOuts(const TBaseBallGame& g)
{
    const TPlayState& p = g.Play;
    if (p.FoulKind != 0) return 0;
    // A TagUpPlan value of 2 or more ends in an out, and a value of 3 in the first slot adds a
    // second.
    const bool tagged = p.TagUpPlan[0] >= 2 || p.TagUpPlan[1] >= 2;
    const bool bunt = g.Ball.PlayResult == prBunt && (p.BuntKind == 0 || p.BuntKind == 2);
    // For example, a playable ball with TagUpPlan[0] == 3 gives 1 + 1 = 2 outs.
    int n = p.PlayKind == pkPlayable || p.PlayKind == pkStrikeout || tagged || bunt ? 1 : 0;
    if (p.TagUpPlan[0] == 3) ++n;
    return n;
}

void TBallPlay::PlanFielding(TBaseBallGame& g)
{
    TPlayState& p = g.Play;
    const TBallRecord& b = g.Ball;
    if (b.PlayResult == prHomeRun && p.FenceCatch.Fielder < 0) {
        // Over the fence: one infielder goes to cover second as the batter rounds the bases.
        SendCover(g, p.FencePoint <= 3 ? kSecondBaseman : kShortstop);
    } else {
        if (b.Fielder >= 0) SetAction(g.Actors[size_t(b.Fielder)], acCatching);
        // AnticipateWalkOff may replace Chain[0], so it runs after ChooseThrowChain and before
        // covers are sent from the chain.
        ChooseThrowChain(g);
        AnticipateWalkOff(g);
        // The first receiver and SecondCover are sent to cover, skipping 0 and the fielder who has
        // the ball.
        for (int n : {p.Chain[0], p.SecondCover})
            if (n != 0 && n != b.Fielder) SendCover(g, n);
    }
    p.PlannedFirst = p.Chain[0];
    // With two outs a playable ball ends the inning: runs crossing meanwhile do not count.
    if (g.Outs == 2 && p.PlayKind == pkPlayable && !p.ErrorFlag) p.RunsCount = false;
    // The order of these calls matters. Back-ups skip chain members, so the chain comes first.
    // SetBaseFlags reads the runner actions that SendRunnersAtContact sets, so it runs last.
    SendBackUps(g);
    SendRunnersAtContact(g);
    SetBaseFlags(g);
}

} // namespace bb
