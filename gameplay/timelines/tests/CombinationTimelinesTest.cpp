// The paced combinations and the extra-move spark. Steps of 1/64 s add up exactly, so every
// duration falls on a known frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gameplay/timelines/CombinationTimelines.h"
#include "gameplay/timelines/ExtraMoveSpark.h"
#include "gameplay/timelines/tests/TimelineClock.h"

namespace Velbo::Testing {
namespace {

// ---- Two colour balls

struct RingsCase {
    const char* name;
    int x, y;
    int rings;
};
void PrintTo(const RingsCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoBallsRings : public ::testing::TestWithParam<RingsCase> {};

TEST_P(TwoBallsRings, ReachEveryOtherCellRingByRingATenthOfASecondApart) {
    const RingsCase& c = GetParam();
    TwoColourBallRings rings(c.x, c.y);
    TimelineClock clock(STEP_60);
    int glowFrom = -1, explode = -1, done = -1;
    std::vector<int> ringFrame(static_cast<size_t>(c.rings + 1), -1);
    std::set<int> reached;
    for (int n = 0; n < 600 && !rings.Done(); ++n) {
        const FrameTime now = clock.Next();
        for (const TwoColourBallRings::Event& e : rings.Advance(now)) {
            if (e.kind == TwoColourBallRings::EventKind::EXPLODE) {
                explode = now.frame;
                continue;
            }
            ASSERT_GE(explode, 0) << "a ring before the blast";
            ASSERT_LE(e.ring, c.rings);
            EXPECT_TRUE(reached.insert(e.cell).second) << "cell " << e.cell << " twice";
            auto& f = ringFrame[static_cast<size_t>(e.ring)];
            if (f < 0) f = now.frame;
            EXPECT_EQ(f, now.frame) << "ring " << e.ring << " comes in one frame";
        }
        if (glowFrom < 0 && rings.CurrentPhase() != TwoColourBallRings::Phase::FADE_IN) glowFrom = now.frame;
        if (rings.Done()) done = now.frame;
    }
    EXPECT_EQ(rings.LastRing(), c.rings);
    EXPECT_EQ(reached.size(), 80u) << "the whole board but the balls' cell";
    EXPECT_EQ(reached.count(c.y * 9 + c.x), 0u);
    // The fade runs its half second (and a frame of its end value) before the in-glow.
    EXPECT_GE(glowFrom - 1, 30);
    EXPECT_LE(glowFrom - 1, 32);
    EXPECT_EQ(explode, glowFrom + 49) << "48 late steps of the 0.8 s in-glow, seen a frame later";
    EXPECT_EQ(ringFrame[1], explode);
    for (int r = 2; r <= c.rings; ++r)
        EXPECT_EQ(ringFrame[static_cast<size_t>(r)] - ringFrame[static_cast<size_t>(r - 1)], 6) << r;
    EXPECT_EQ(done, explode + 73) << "the board is held until the 1.2 s explosion has stopped";
}

INSTANTIATE_TEST_SUITE_P(Cells, TwoBallsRings,
                         ::testing::Values(RingsCase{"corner", 0, 0, 8}, RingsCase{"centre", 4, 4, 4},
                                           RingsCase{"edge", 8, 3, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Bomb and bomb, bomb and rocket, the spark

TEST(BombAndBombBlast, LeadInAndShakeThenBlowsAndHoldsForItsExplosion) {
    BombAndBombBlast blast({3, 5});
    TimelineClock clock(EXACT_STEP);
    int fired = -1, fires = 0, done = -1, shakeFrom = -1;
    for (int n = 0; n < 1000 && !blast.Done(); ++n) {
        const FrameTime now = clock.Next();
        if (blast.Advance(now)) {
            fired = now.frame;
            ++fires;
        }
        if (shakeFrom < 0 && blast.ShakeTime() > 0.f) shakeFrom = now.frame;
        if (blast.Done()) done = now.frame;
    }
    EXPECT_EQ(fires, 1);
    // Frame 1 starts it; the lead-in of 1 s ends at frame 65, where the 2 s shake begins; it
    // blows in the first frame past 2 s of shaking.
    EXPECT_EQ(shakeFrom, 1 + 64);
    EXPECT_EQ(fired, shakeFrom + 128);
    EXPECT_GT(blast.ShakeTime(), BombAndBombBlast::SHAKE);
    EXPECT_EQ(done, fired + 65) << "64 late steps of the 1 s explosion, seen a frame later";
}

TEST(BombAndRocketSpin, SpinsASecondThenFiresAndHoldsForItsExplosion) {
    BombAndRocketSpin spin({1, 7});
    TimelineClock clock(EXACT_STEP);
    float speed = 0.f;
    int fired = -1, done = -1;
    for (int n = 0; n < 1000 && !spin.Done(); ++n) {
        const FrameTime now = clock.Next();
        if (spin.Advance(now)) fired = now.frame;
        if (fired < 0) {
            // Speeds up (the last running step may pass the end speed by a step's worth).
            if (speed < BombAndRocketSpin::SPIN_TO) {
                EXPECT_GE(spin.SpinSpeed(), speed);
            }
            EXPECT_LE(spin.SpinSpeed(), BombAndRocketSpin::SPIN_TO + 1000.f / 64.f);
            speed = spin.SpinSpeed();
        }
        if (spin.Done()) done = now.frame;
    }
    // 65 running steps up to and including the full second, one of the end value, then it fires.
    EXPECT_EQ(fired, 1 + 66);
    EXPECT_EQ(speed, BombAndRocketSpin::SPIN_TO);
    EXPECT_EQ(done, fired + 53) << "52 late steps reach the 0.8 s cycle, seen a frame later";
}

TEST(ExtraMoveSpark, FliesHalfASecondArrivesOnceAndWaitsForItsSpark) {
    ExtraMoveSpark spark({1.f, 12.f}, {5.f, 3.f});
    TimelineClock clock(EXACT_STEP);
    int arrived = -1, arrivals = 0, done = -1;
    Core::Vector2 last = spark.Position();
    for (int n = 0; n < 1000 && !spark.Done(); ++n) {
        const FrameTime now = clock.Next();
        if (spark.Advance(now)) {
            arrived = now.frame;
            ++arrivals;
        }
        if (arrived < 0) {
            // A straight line towards the target (the last running step may pass it a little).
            const Core::Vector2 p = spark.Position();
            EXPECT_NEAR((p.x - 1.f) * -9.f, (p.y - 12.f) * 4.f, 1e-3f);
            EXPECT_LE(p.x, 5.f + 4.f / 32.f);
            last = p;
        }
        if (spark.Done()) done = now.frame;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(arrived, 1 + 34) << "33 running steps, one of the end value, then it has arrived";
    EXPECT_EQ(last, (Core::Vector2{5.f, 3.f}));
    EXPECT_EQ(spark.Position(), (Core::Vector2{5.f, 3.f}));
    // The spark emits for its 1 s cycle (64 late steps, the last one emitting) and its last
    // particles live 0.5 s more.
    EXPECT_EQ(done, 1 + 64 + 32 + 1);
}

} // namespace
} // namespace Velbo::Testing
