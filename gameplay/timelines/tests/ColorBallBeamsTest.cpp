// A colour ball's beams and blast at 60 frames a second: beams leave 0.05 s apart and arrive in
// their order, the blast waits for every beam, half a second more and the in-glow, and the ball
// keeps the board until its explosion has stopped.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "gameplay/timelines/ColorBallBeams.h"
#include "gameplay/timelines/tests/TimelineClock.h"

namespace Velbo::Testing {
namespace {

using E = ColorBallBeams::EventKind;

struct Played {
    std::map<int, int> firstArrival; // beam -> frame of its first report
    std::map<int, int> reports;      // beam -> how many times reported
    int lastArrivalReport = -1;
    int explode = -1, explodes = 0;
    int done = -1;
    std::map<int, int> leftAt;    // beam -> frame it started flying
    std::map<int, int> arrivedAt; // beam -> frame its flight ended
};

Played Play(std::vector<Core::Vector2Int> targets) {
    ColorBallBeams beams({4, 4}, std::move(targets), ECOLOR::BLUE);
    TimelineClock clock(STEP_60);
    Played p;
    for (int n = 0; n < 600 && !beams.Done(); ++n) {
        const FrameTime now = clock.Next();
        for (const ColorBallBeams::Event& e : beams.Advance(now)) {
            if (e.kind == E::EXPLODE) {
                p.explode = now.frame;
                ++p.explodes;
                continue;
            }
            EXPECT_EQ(p.explodes, 0) << "a beam after the blast";
            EXPECT_EQ(e.cell, beams.Targets()[static_cast<size_t>(e.beam)]);
            p.firstArrival.emplace(e.beam, now.frame);
            ++p.reports[e.beam];
            p.lastArrivalReport = now.frame;
        }
        for (int i = 0; i < static_cast<int>(beams.Targets().size()); ++i) {
            if (beams.Beam(i) != ColorBallBeams::BeamState::WAITING) p.leftAt.emplace(i, now.frame);
            if (beams.Beam(i) == ColorBallBeams::BeamState::ARRIVED) p.arrivedAt.emplace(i, now.frame);
        }
        if (beams.Done()) p.done = now.frame;
    }
    return p;
}

std::vector<Core::Vector2Int> Targets(int n) {
    std::vector<Core::Vector2Int> out;
    for (int i = 0; i < n; ++i)
        out.push_back({i % 9, i / 9});
    return out;
}

TEST(ColorBallBeams, TwelveBeamsLeaveAPaceApartTheLastAtSixTenthsOfASecond) {
    const Played p = Play(Targets(12));
    ASSERT_EQ(p.leftAt.size(), 12u);
    // Frame 1 is the first step: beam k (from 1) leaves 0.05 * k s later.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.leftAt.at(i), 1 + 3 * (i + 1)) << i;
    EXPECT_EQ(p.leftAt.at(11) - 1, 36) << "0.6 s";
    ASSERT_EQ(p.arrivedAt.size(), 12u);
    ASSERT_EQ(p.firstArrival.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        // Each flight takes its half second and a frame of its end value.
        EXPECT_GE(p.arrivedAt.at(i) - p.leftAt.at(i), 31) << i;
        EXPECT_LE(p.arrivedAt.at(i) - p.leftAt.at(i), 32) << i;
        // Reported by the ball's pass after it has arrived, and the ball passes in beam order.
        EXPECT_GT(p.firstArrival.at(i), p.arrivedAt.at(i)) << i;
        if (i > 0) {
            EXPECT_EQ(p.arrivedAt.at(i) - p.arrivedAt.at(i - 1), 3) << i;
            EXPECT_GE(p.firstArrival.at(i), p.firstArrival.at(i - 1)) << i;
        }
    }
    // An arrived beam is reported again in every later pass.
    EXPECT_GT(p.reports.at(0), p.reports.at(11));
    EXPECT_EQ(p.reports.at(11), 1);
}

struct BlastCase {
    const char* name;
    int targets;
};
void PrintTo(const BlastCase& c, std::ostream* os) {
    *os << c.name;
}

class ColorBallBlast : public ::testing::TestWithParam<BlastCase> {};

TEST_P(ColorBallBlast, WaitsHalfASecondAndTheInGlowThenHoldsTheBoardForTheExplosion) {
    const Played p = Play(Targets(GetParam().targets));
    EXPECT_EQ(p.explodes, 1);
    // The last pass ends with the last reports (or the first step without beams): 30 frames of
    // wait, then 30 late steps of the 0.5 s in-glow seen one frame later.
    const int passEnd = p.lastArrivalReport > 0 ? p.lastArrivalReport : 1;
    EXPECT_EQ(p.explode, passEnd + 61);
    // The explosion's 0.6 s cycle: 36 late steps, seen a frame later.
    EXPECT_EQ(p.done, p.explode + 37);
}

INSTANTIATE_TEST_SUITE_P(Targets, ColorBallBlast,
                         ::testing::Values(BlastCase{"none", 0}, BlastCase{"one", 1},
                                           BlastCase{"a_board_full", 27}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Velbo::Testing
