/*
 * Runs the single colour ball effect on a test screen and checks its shuffle, the timing of its
 * beams and explosion, the return to the pools and its breathing scale. Fire plays the effect to
 * its end and leaves its reports, the shuffled targets and the launch frame of each beam in the
 * fixture for the checks. Two tests call PlayEffect directly instead, because they look at what
 * has happened at the call or after a single step. Times are compared as frames at 60 per second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/Random.h"
#include "core/RandomHelper.h"
#include "game_screen/effects/MBBeamEffect.h"
#include "game_screen/effects/MBColorBallEffect.h"
#include "game_screen/effects/tests/EffectTestKit.h"

using EffectsTest::Report;
using State = Velbo::MBColorBallEffect::AnimState;

namespace {

// Fills the board row by row from (0, 0) with distinct cells. On a board nine wide, Cells(12) ends
// row 0 at (8, 0) and then adds (0, 1), (1, 1) and (2, 1).
std::vector<Core::Vector2Int> Cells(int n) {
    std::vector<Core::Vector2Int> out;
    for (int i = 0; i < n; ++i)
        out.push_back({i % Velbo::BOARD_WIDTH, i / Velbo::BOARD_WIDTH});
    return out;
}

class ColorBall : public ::testing::Test {
  protected:
    // Fires at targets and runs it to its end, recording reports and the frame each beam left.
    void Fire(std::vector<Core::Vector2Int> targets) {
        fx = screen.effects->PlayColorBallEffetc();
        ASSERT_NE(fx, nullptr);
        startFrame = Core::Time::frameCount();
        auto play = fx->PlayEffect(4, 4, targets, Velbo::ECOLOR::BLUE, Core::Random::Game());
        // Copied after the call, because PlayEffect shuffles the caller's list in place; shot[i]
        // and shuffled[i] then speak of the same beam.
        shuffled = targets;
        auto on = [this](State s) {
            Report r{Core::Time::frameCount(), static_cast<int>(s)};
            if (s == State::BEAMARRIVED_TO_CELL) r.cell = fx->GetBeamOnCell();
            reports.push_back(r);
        };
        screen.driver->StartTask(EffectsTest::Consume<State>(
            std::move(play), on, [this] { return fx->GetAnimObject(); }, &done));
        shot.assign(shuffled.size(), -1);
        // The limit is 20 seconds of frames, so a routine that never finishes fails the test
        // instead of hanging it.
        for (int f = 0; f < 1200 && !done; ++f) {
            screen.engine.RunFrame();
            // A beam counts as launched in the frame its slot first holds a pointer. The test for
            // a negative value keeps that first frame when later frames see the slot filled again.
            for (size_t i = 0; i < fx->Beams().size(); ++i)
                if (fx->Beams()[i] && shot[i] < 0) shot[i] = Core::Time::frameCount();
        }
        ASSERT_TRUE(done);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one.
    int FramesOf(float seconds) const { return static_cast<int>(seconds * 60.f + 0.5f); }

    EffectsTest::Screen screen;
    Velbo::MBColorBallEffect* fx = nullptr;
    std::vector<Core::Vector2Int> shuffled;
    std::vector<Report> reports;
    std::vector<int> shot;
    bool done = false;
    int startFrame = 0;
};

TEST_F(ColorBall, ShufflesItsTargetsOnTheGameSourceForTheCaller) {
    Core::Random::SeedAll(7);
    // A copy of the seeded source, so the expected shuffle draws the same numbers without using up
    // the game's own.
    Core::RandomSource expectRng = Core::Random::Game();
    std::vector<Core::Vector2Int> expected = Cells(12);
    Core::RandomHelper::shuffleList(expected, expectRng);

    std::vector<Core::Vector2Int> targets = Cells(12);
    Velbo::MBColorBallEffect* ball = screen.effects->PlayColorBallEffetc();
    auto play = ball->PlayEffect(4, 4, targets, Velbo::ECOLOR::RED, Core::Random::Game());
    EXPECT_EQ(targets, expected) << "shuffled at the call, before any step";
    EXPECT_EQ(ball->Targets(), expected);
    // Equal next values show that both sources stand at the same point; one draw more or less in
    // PlayEffect would part them.
    EXPECT_EQ(Core::Random::Game().NextU64(), expectRng.NextU64()) << "exactly the shuffle's draws";
}

TEST_F(ColorBall, ShootsBeamsInTurnAndExplodesOnceAllHaveArrived) {
    Fire(Cells(12));
    const Velbo::EffectLooks looks;
    // Beam k (from 1) leaves 0.05 k s after the first step: the last one 0.6 s after it.
    for (size_t i = 0; i < shot.size(); ++i)
        EXPECT_EQ(shot[i] - startFrame, 3 * static_cast<int>(i + 1)) << i;
    // Twelve beams, 3 frames apart, put the last launch at frame 36, which is 0.6 s.
    EXPECT_EQ(shot.back() - startFrame, FramesOf(0.6f));

    const std::vector<Report> ev = EffectsTest::Events(reports);
    auto explode = std::find_if(ev.begin(), ev.end(), [](const Report& r) { return r.state == 2; });
    ASSERT_NE(explode, ev.end());
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const Report& r) { return r.state == 2; }), 1);
    // START_EXPLODED has to be the very last event, so no arrival may be reported after it.
    EXPECT_EQ(std::next(explode), ev.end());

    // Every target is reported, first no earlier than 0.5 s after its beam left.
    std::map<std::pair<int, int>, int> first;
    for (auto it = ev.begin(); it != explode; ++it) {
        ASSERT_EQ(it->state, 1);
        // emplace leaves an existing entry alone, so a cell reported again keeps the frame of its
        // first report.
        first.emplace(std::pair{it->cell.x, it->cell.y}, it->frame);
    }
    // The targets are distinct, so equal sizes mean that none was left out.
    ASSERT_EQ(first.size(), shuffled.size());
    for (size_t i = 0; i < shuffled.size(); ++i) {
        const int f = first[{shuffled[i].x, shuffled[i].y}];
        EXPECT_GE(f - shot[i], FramesOf(Velbo::ColorBallBeams::BEAM_FLIGHT)) << i;
    }
    // The last pass reports every target in their order, in one frame.
    ASSERT_GE(std::distance(ev.begin(), explode), 12);
    // Steps through the twelve events just before the explosion: i = 0 is the first target and i =
    // 11 the one directly before START_EXPLODED.
    for (int i = 0; i < 12; ++i) {
        const Report& r = *(explode - 12 + i);
        EXPECT_EQ(r.cell, shuffled[static_cast<size_t>(i)]);
        EXPECT_EQ(r.frame, (explode - 1)->frame);
    }
    // Then 0.5 s, then the aura's particles, then START_EXPLODED.
    const int wait = explode->frame - (explode - 1)->frame;
    // The waits follow each other, so their frames add up: 30 for the half second plus the aura's
    // duration. The upper bound below allows three more frames.
    EXPECT_GE(wait, FramesOf(0.5f) + FramesOf(looks.ColorBallAureIn.duration));
    EXPECT_LE(wait, FramesOf(0.5f) + FramesOf(looks.ColorBallAureIn.duration) + 3);
    // After it the routine waits for the explosion's particles.
    EXPECT_GE(Core::Time::frameCount() - explode->frame, FramesOf(looks.ColorBallExploded.duration));
}

TEST_F(ColorBall, GivesItsBeamsAndItselfBackWhenDone) {
    Velbo::IEffectPool& beams = screen.effects->Pool(Velbo::EEffectPool::BeamEffect);
    Velbo::IEffectPool& balls = screen.effects->Pool(Velbo::EEffectPool::ColorBallEffect);
    Fire(Cells(25));
    EXPECT_EQ(beams.OccupiedCount(), 0);
    EXPECT_EQ(beams.CreatedCount(), 25) << "20 made on waking, 5 more for this ball";
    EXPECT_FALSE(fx->Img->activeSelf());
    // The beams were already back when the routine ended; the ball itself returns only once it
    // stops playing, so it gets two more seconds.
    screen.engine.RunFrames(120);
    EXPECT_EQ(balls.OccupiedCount(), 0);
    EXPECT_EQ(balls.FreeCount(), 1);
}

TEST_F(ColorBall, WithoutTargetsExplodesAfterItsOwnWaits) {
    // No target means no beam and no arrival, which leaves only the half second and the aura
    // before the explosion.
    Fire({});
    const Velbo::EffectLooks looks;
    const std::vector<Report> ev = EffectsTest::Events(reports);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].state, 2);
    EXPECT_GE(ev[0].frame - startFrame, FramesOf(0.5f) + FramesOf(looks.ColorBallAureIn.duration));
    EXPECT_LE(ev[0].frame - startFrame, FramesOf(0.5f) + FramesOf(looks.ColorBallAureIn.duration) + 3);
}

TEST_F(ColorBall, BreathesWhileItFlies) {
    std::vector<Core::Vector2Int> targets = Cells(3);
    Velbo::MBColorBallEffect* ball = screen.effects->PlayColorBallEffetc();
    auto play = ball->PlayEffect(4, 4, targets, Velbo::ECOLOR::GREEN, Core::Random::Game());
    // The routine is stepped once by hand and then left alone, so the later changes of scale come
    // from the engine's frames. play has to stay in scope, since dropping the routine would end
    // the play.
    ASSERT_TRUE(play.Step());
    EXPECT_TRUE(ball->Img->activeSelf());
    EXPECT_EQ(ball->ImgSprite, "ColorBallSprites.GREEN");
    screen.engine.RunFrames(30);
    // After half a second the ball is narrow and tall, 0.9 by 1.1; about half a second later its
    // width is back at 1.1, so one breath takes about a second.
    EXPECT_NEAR(ball->Img->localScale.x, 0.9f, 0.01f);
    EXPECT_NEAR(ball->Img->localScale.y, 1.1f, 0.01f);
    screen.engine.RunFrames(31);
    EXPECT_NEAR(ball->Img->localScale.x, 1.1f, 0.01f);
}

} // namespace
