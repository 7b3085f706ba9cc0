/*
 * Plays the combination effects and the extra-move flight on a test screen and checks when they
 * report, what they show at that moment and when they end. RunRoutine drives a play through the
 * shared consumer and returns its reports, with frames counted from the start of the play. A
 * test's readOut callback samples the effect at each report, since the state would have moved on
 * by the end. Lower bounds on frames come from the effects' own durations, and upper bounds add
 * two or three frames of slack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "core/MatrixHelper.h"
#include "core/ParticleSystem.h"
#include "game_screen/effects/MBBombAndBomb.h"
#include "game_screen/effects/MBBombAndRocket.h"
#include "game_screen/effects/MBExtraMoveToBoard.h"
#include "game_screen/effects/MBMultiColorBall.h"
#include "game_screen/effects/tests/EffectTestKit.h"

using EffectsTest::Report;

namespace {

// Rounds to the nearest frame at 60 per second, so 0.1 s is 6 frames and a tiny float error cannot
// make it 5.
int FramesOf(float seconds) {
    return static_cast<int>(seconds * 60.f + 0.5f);
}

// Runs a routine to its end through the consumer; reports carry the frame relative to the start.
template <class S>
std::vector<Report> RunRoutine(EffectsTest::Screen& screen, Velbo::EffectRoutine<S> play,
                               std::function<Velbo::EffectWait()> waitOf,
                               std::function<void(Report&)> readOut = {}, int* endFrame = nullptr) {
    std::vector<Report> reports;
    bool done = false;
    // Taken before the task starts, so a report made in the starting frame gets frame 0.
    const int start = Core::Time::frameCount();
    auto on = [&](S s) {
        Report r{Core::Time::frameCount() - start, static_cast<int>(s)};
        // Called while the routine is suspended at its yield, so the effect's getters still
        // describe this very report. It may also fill in fields of r before the copy is stored.
        if (readOut) readOut(r);
        reports.push_back(r);
    };
    screen.driver->StartTask(EffectsTest::Consume<S>(std::move(play), on, std::move(waitOf), &done));
    EXPECT_TRUE(screen.RunUntil(done));
    // Read right after the run, so it gives the frame in which the routine was seen to be done,
    // including its final waits.
    if (endFrame) *endFrame = Core::Time::frameCount() - start;
    return reports;
}

// A start cell and the number of rings expected from it, which is its largest distance to a board
// edge. From (2, 7) on a board nine wide the distances are 2, 6, 7 and 1, so there are 7 rings.
struct RingCase {
    const char* name;
    int x, y, rings;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class MultiColorBallRings : public ::testing::TestWithParam<RingCase> {};

// Checks the order against the ring walk of MatrixHelper::GetRadius, so both the cells and their
// sequence within a ring have to match.
TEST_P(MultiColorBallRings, ExplodesAfterItsLeadInThenReachesTheBoardRingByRing) {
    const RingCase& c = GetParam();
    EffectsTest::Screen screen;
    Velbo::MBMultiColorBall* fx = screen.effects->PlayMultiColorBallEffetc();
    ASSERT_NE(fx, nullptr);
    using S = Velbo::MBMultiColorBall::AnimState;
    int end = 0;
    // No alpha is negative, so the comparison below fails if START_EXPLODED never came.
    float bgAtExplosion = -1.f;
    const std::vector<Report> ev = EffectsTest::Events(RunRoutine<S>(
        screen, fx->PlayEffect(c.x, c.y), [fx] { return fx->GetAnimObject(); },
        [fx, &bgAtExplosion](Report& r) {
            r.index = fx->GetExplodeCell();
            // State 2 is START_EXPLODED. It is yielded before that frame's Show, so the alpha seen
            // here was set when the glow phase began.
            if (r.state == 2) bgAtExplosion = fx->BGColor.a;
        },
        &end));
    const Velbo::EffectLooks looks;
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0].state, static_cast<int>(S::START_EXPLODED));
    EXPECT_FLOAT_EQ(bgAtExplosion, Velbo::MBMultiColorBall::BG_ALPHA);
    const int leadIn = FramesOf(Velbo::MBMultiColorBall::FADE_IN) + FramesOf(looks.MultiAureIn.duration);
    EXPECT_GE(ev[0].frame, leadIn);
    EXPECT_LE(ev[0].frame, leadIn + 3);

    // Entry 0 is START_EXPLODED. From there one index runs on through all rings, so a missing or
    // extra cell shifts every later comparison.
    size_t at = 1;
    for (int r = 1; r <= c.rings; ++r) {
        const auto ring = Core::MatrixHelper::GetRadius(Velbo::BOARD_WIDTH, c.x, c.y, r);
        // With no events left, -1 makes the comparison fail instead of reading past the end.
        const int frame = at < ev.size() ? ev[at].frame : -1;
        // Ring 1 shares the frame of START_EXPLODED and each further ring comes 6 frames later, so
        // ring 8 from the corner is due 42 frames after the explosion.
        EXPECT_EQ(frame, ev[0].frame + (r - 1) * FramesOf(Velbo::MBMultiColorBall::RING_PAUSE))
            << "ring " << r;
        for (int idx : ring) {
            if (idx < 0 || idx >= Velbo::BOARD_CELLS) continue; // off the board: nothing to show
            ASSERT_LT(at, ev.size()) << "ring " << r;
            EXPECT_EQ(ev[at].state, static_cast<int>(S::EXPLODED_CELL));
            EXPECT_EQ(ev[at].index, idx) << "ring " << r;
            EXPECT_EQ(ev[at].frame, frame);
            ++at;
        }
    }
    EXPECT_EQ(at, ev.size()) << "nothing after the last ring";
    // Every cell of the board is reached exactly once.
    std::vector<int> onBoard;
    for (const Report& r : ev)
        if (r.state == 1 && r.index >= 0 && r.index < Velbo::BOARD_CELLS) onBoard.push_back(r.index);
    std::sort(onBoard.begin(), onBoard.end());
    // One less than the board, because the rings start at distance 1 and the tapped cell itself is
    // not reported.
    EXPECT_EQ(onBoard.size(), static_cast<size_t>(Velbo::BOARD_CELLS - 1));
    // Sorting has put equal indices side by side, so finding no equal neighbours proves that no
    // cell came twice.
    EXPECT_EQ(std::adjacent_find(onBoard.begin(), onBoard.end()), onBoard.end());
    EXPECT_GE(end, ev.back().frame + FramesOf(Velbo::MBMultiColorBall::RING_PAUSE));
    // The dark background fades out and the effect goes back to its pool.
    screen.engine.RunFrames(120);
    // FADE_OUT takes 18 frames, well within the 120 just run.
    EXPECT_FLOAT_EQ(fx->BGColor.a, 0.f);
    EXPECT_EQ(screen.effects->Pool(Velbo::EEffectPool::MultiColorBallEffect).OccupiedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cells, MultiColorBallRings,
                         ::testing::Values(RingCase{"corner", 0, 0, 8}, RingCase{"centre", 4, 4, 4},
                                           RingCase{"near_top", 2, 7, 7}),
                         [](const ::testing::TestParamInfo<RingCase>& i) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(i.param.name);
                         });

TEST(BombAndBomb, WaitsASecondShakesTwoThenExplodesAndWaitsForItsParticles) {
    EffectsTest::Screen screen;
    Velbo::MBBombAndBomb* fx = screen.effects->PlayBombAndBombEffetc();
    ASSERT_NE(fx, nullptr);
    using S = Velbo::MBBombAndBomb::AnimState;
    bool moved = false;
    int end = 0;
    std::vector<Report> all = RunRoutine<S>(
        screen, fx->PlayEffect(3, 5), [fx] { return fx->GetAnimObject(); },
        [fx, &moved](Report&) {
            const Core::Vector3 p = fx->node()->localPosition;
            // The centre of cell (3, 5) is (3.5, 5.5). Any report, waiting ones included, that
            // finds the node more than 0.001 away counts as shaking.
            if (std::abs(p.x - 3.5f) > 1e-3f || std::abs(p.y - 5.5f) > 1e-3f) moved = true;
        },
        &end);
    const std::vector<Report> ev = EffectsTest::Events(all);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].state, static_cast<int>(S::START_EXPLODED));
    // One second of waiting and two of shaking make 180 frames, and the explosion may come up to
    // frame 183.
    EXPECT_GE(ev[0].frame, FramesOf(1.f + 2.f));
    EXPECT_LE(ev[0].frame, FramesOf(1.f + 2.f) + 3);
    EXPECT_TRUE(moved) << "the effect shakes";
    EXPECT_EQ(fx->node()->localPosition, (Core::Vector3{3.5f, 5.5f, 0.f})) << "and comes back to the cell";
    EXPECT_FALSE(fx->PSin->node()->activeSelf());
    const Velbo::EffectLooks looks;
    EXPECT_GE(end - ev[0].frame, FramesOf(looks.BombAndBombExploded.duration));
    // The routine has already waited for its particles, so two frames are enough for the effect to
    // get back to its pool.
    screen.engine.RunFrames(2);
    EXPECT_EQ(screen.effects->Pool(Velbo::EEffectPool::BombAndBombtEffect).OccupiedCount(), 0);
}

TEST(BombAndRocket, SpinsForASecondThenExplodesAndWaitsForItsParticles) {
    EffectsTest::Screen screen;
    Velbo::MBBombAndRocket* fx = screen.effects->PlayBombAndRocketEffetc();
    ASSERT_NE(fx, nullptr);
    using S = Velbo::MBBombAndRocket::AnimState;
    // Starts well above the limit checked below, so the test passes only if the bomb's sideways
    // offset really shrinks towards 0 as it turns.
    float minBombX = 1.f;
    bool shownWhileSpinning = true;
    bool exploded = false;
    int end = 0;
    const std::vector<Report> ev = EffectsTest::Events(RunRoutine<S>(
        screen, fx->PlayEffect(1, 7), [fx] { return fx->GetAnimObject(); },
        [&](Report& r) {
            // Waiting reports go on after the explosion, when the bomb and rocket are hidden. This
            // flag keeps those from spoiling the values sampled during the spin.
            if (r.state == 1) exploded = true;
            if (r.state == 0 && !exploded) {
                minBombX = std::min(minBombX, std::abs(fx->Bomb->localPosition.x));
                shownWhileSpinning = shownWhileSpinning && fx->Bomb->activeSelf() && fx->Rocket->activeSelf();
            }
        },
        &end));
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].state, static_cast<int>(S::START_EXPLODED));
    EXPECT_GE(ev[0].frame, FramesOf(1.f));
    EXPECT_LE(ev[0].frame, FramesOf(1.f) + 3);
    EXPECT_TRUE(shownWhileSpinning);
    EXPECT_LT(minBombX, 0.1f) << "the bomb turns about the up axis";
    EXPECT_FALSE(fx->Bomb->activeSelf());
    EXPECT_FALSE(fx->Rocket->activeSelf());
    EXPECT_EQ(fx->node()->localPosition, (Core::Vector3{1.5f, 7.5f, 0.f}));
    const Velbo::EffectLooks looks;
    EXPECT_GE(end - ev[0].frame, FramesOf(looks.BombAndRocketExploded.duration));
}

// Flies between two points given directly, not between cells, and follows MAINPS, the system that
// moves.
TEST(ExtraMoveToBoard, FliesHalfASecondArrivesOnceAndWaitsForItsSpark) {
    EffectsTest::Screen screen;
    Velbo::MBExtraMoveToBoard* fx = screen.effects->ProvideMBExtraMoveToBoard();
    ASSERT_NE(fx, nullptr);
    using S = Velbo::MBExtraMoveToBoard::EAnimState;
    Core::Vector3 atArrival;
    int end = 0;
    const Core::Vector3 from{-3.f, 8.f, 0.f}, to{2.f, 1.f, 0.f};
    const std::vector<Report> ev = EffectsTest::Events(RunRoutine<S>(
        screen, fx->PlayEffect(from, to), [fx] { return fx->AnimationObj; },
        [&](Report& r) {
            // Sampled at ARRIVED, in world space, because the target was given as a position and
            // not relative to a parent.
            if (r.state == 1) atArrival = fx->MAINPS->node()->position();
        },
        &end));
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].state, static_cast<int>(S::ARRIVED));
    EXPECT_GE(ev[0].frame, FramesOf(0.5f));
    EXPECT_LE(ev[0].frame, FramesOf(0.5f) + 2);
    EXPECT_NEAR(atArrival.x, to.x, 1e-4f);
    EXPECT_NEAR(atArrival.y, to.y, 1e-4f);
    const Velbo::EffectLooks looks;
    // The main system has to emit through the half-second flight and then live out one particle
    // lifetime, so its duration is the sum of both.
    EXPECT_FLOAT_EQ(fx->MAINPS->duration, looks.ExtraMoveMain.lifetime + 0.5f);
    // The routine may not end before that duration has passed, which is longer than the flight
    // that ARRIVED reports.
    EXPECT_GE(end, FramesOf(fx->MAINPS->duration));
    EXPECT_FALSE(fx->MAINPS->IsPlaying());
}

} // namespace
