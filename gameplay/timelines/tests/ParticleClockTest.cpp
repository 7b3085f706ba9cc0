// The particle clock against the engine's particle system: with the same settings both stop
// playing in the same frame, at any frame rate, so the rules wait exactly as long as the screen's
// particles show.
#include <gtest/gtest.h>

#include <string>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "gameplay/timelines/ColorBallBeams.h"
#include "gameplay/timelines/CombinationTimelines.h"
#include "gameplay/timelines/ExtraMoveSpark.h"
#include "gameplay/timelines/ParticleClock.h"

namespace Velbo::Testing {
namespace {

struct ClockCase {
    // Becomes part of the gtest test name through the generator below, so it has to be unique in
    // CASES and hold only letters, digits and underscores.
    const char* name;
    Emission emission;
    float realStep; // seconds per frame the engine is run at
};
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

// A copy of SPARK whose cycle lasts for the flight and one lifetime more; the shared constant
// keeps its own duration.
Emission stretchedSpark() {
    Emission e = ExtraMoveSpark::SPARK;
    e.duration = e.lifetime + ExtraMoveSpark::FLIGHT;
    return e;
}

// The last two cases do not come from a timeline. One has particles living 0.9 s after a cycle of
// only 0.2 s, so live particles and not the duration decide the end; the other bursts 150 against
// a limit of 100.
const ClockCase CASES[] = {
    {"colour_ball_in_glow", ColorBallBeams::AURE_IN, 1.f / 60.f},
    {"colour_ball_explosion", ColorBallBeams::EXPLODED, 1.f / 60.f},
    {"two_balls_in_glow", TwoColourBallRings::AURE_IN, 1.f / 60.f},
    {"two_balls_explosion", TwoColourBallRings::EXPLODED, 1.f / 60.f},
    {"two_bombs_explosion", BombAndBombBlast::EXPLODED, 1.f / 60.f},
    {"bomb_and_rocket_explosion", BombAndRocketSpin::EXPLODED, 1.f / 60.f},
    {"spark_emitting_to_its_end", stretchedSpark(), 1.f / 60.f},
    {"spark_at_30_frames_a_second", stretchedSpark(), 1.f / 30.f},
    {"explosion_at_144_frames_a_second", TwoColourBallRings::EXPLODED, 1.f / 144.f},
    {"particles_outliving_the_cycle", Emission{0.2f, 0.9f, false, 50.f, 5}, 1.f / 60.f},
    {"capped_burst", Emission{0.3f, 0.6f, false, 400.f, 150, 100}, 1.f / 60.f},
};

class ClockAgainstSystem : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockAgainstSystem, StopsInTheSameFrame) {
    const ClockCase& c = GetParam();
    Core::Engine engine;
    engine.MakeCurrent();
    // The step must not be fixed here: each case hands RunFrame its own frame length, 1/30 and
    // 1/144 s among them.
    engine.clock().SetFixedStep(false);
    Core::Node root("root");
    engine.AddRoot(&root);
    auto* ps = root.CreateChild("ps")->AddComponent<Core::ParticleSystem>();
    ps->duration = c.emission.duration;
    ps->startLifetime = c.emission.lifetime;
    ps->loop = c.emission.loop;
    ps->rateOverTime = c.emission.rate;
    ps->burstCount = c.emission.burst;
    ps->maxParticles = c.emission.maxParticles;
    // One frame runs before either side starts, so both are played in the same counted frame and
    // the first one compared is the next.
    engine.RunFrame(c.realStep);

    ParticleClock clock(c.emission);
    ps->Play();
    clock.Play(engine.clock().frameCount());
    int frames = 0;
    // Goes on while either side still plays, so one stopping early is caught by the assertion
    // inside; 600 frames bound a pair that never stops.
    for (; frames < 600 && (ps->IsPlaying() || clock.IsPlaying()); ++frames) {
        engine.RunFrame(c.realStep);
        // Late comes after the engine's frame and takes the engine's own number and delta, so both
        // sides have seen the same time when compared.
        clock.Late(engine.clock().frameCount(), engine.clock().deltaTime());
        ASSERT_EQ(clock.IsPlaying(), ps->IsPlaying()) << "frame " << frames + 1;
    }
    EXPECT_LT(frames, 600);
    // It played at least its cycle, and no longer than the cycle and one lifetime.
    const float played = static_cast<float>(frames) * c.realStep;
    // Frames are whole, hence the slack of a step or two. For the 0.2 s cycle with 0.9 s particles
    // at 1/60 s, 11 to 68 frames pass.
    EXPECT_GE(played, c.emission.duration - c.realStep);
    EXPECT_LE(played, c.emission.duration + c.emission.lifetime + 2.f * c.realStep);
}

INSTANTIATE_TEST_SUITE_P(Settings, ClockAgainstSystem, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleClock, LoopsUntilStoppedAndPlayWhilePlayingRestartsNothing) {
    ParticleClock clock(Emission{0.1f, 0.1f, true, 10.f, 1});
    clock.Play(1);
    // 98 steps, about 1.6 s, or sixteen of its 0.1 s cycles.
    for (int f = 2; f < 100; ++f)
        clock.Late(f, 1.f / 60.f);
    EXPECT_TRUE(clock.IsPlaying()) << "a looping clock never ends by itself";
    clock.Stop();
    EXPECT_FALSE(clock.IsPlaying());

    // No rate and a single particle of 0.1 s, so the 0.5 s cycle alone sets the end: 30 steps of
    // 1/60 s. A restart at frame 20 would make the count below 30 instead of 11.
    ParticleClock once(Emission{0.5f, 0.1f, false, 0.f, 1});
    once.Play(1);
    for (int f = 2; f <= 20; ++f)
        once.Late(f, 1.f / 60.f);
    once.Play(20); // already playing: the cycle goes on, it does not start again
    int more = 0;
    for (int f = 21; once.IsPlaying() && f < 200; ++f, ++more)
        once.Late(f, 1.f / 60.f);
    EXPECT_EQ(more, 11) << "30 steps in all, 19 of them before the second Play";
}

TEST(ParticleClock, FrameItWasPlayedInDoesNotCount) {
    ParticleClock clock(Emission{1.f / 64.f, 1.f / 64.f, false, 0.f, 0});
    clock.Play(5);
    // A whole second, 64 times the cycle, is ignored because the frame number is the one given to
    // Play.
    clock.Late(5, 1.f);
    EXPECT_TRUE(clock.IsPlaying());
    clock.Late(6, 1.f / 64.f);
    EXPECT_FALSE(clock.IsPlaying()) << "one step of its whole cycle, nothing emitted";
}

} // namespace
} // namespace Velbo::Testing
