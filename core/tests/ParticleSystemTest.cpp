/*
 * Steps a ParticleSystem through engine frames and counts exactly when it plays, emits and dies.
 * Each test sets the public fields, calls Play() and runs frames; the system advances by one fixed
 * step in the late phase of each frame, provided it is active and under a root of the engine. The
 * expected frame counts follow from 60 steps a second, so a change in the phase or in the first
 * step shows up as a count that is off by one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Random.h"
#include "core/Task.h"
#include "core/Time.h"

namespace {

class Particles : public ::testing::Test {
  protected:
    Particles() {
        engine.AddRoot(&root);
        node = root.CreateChild("ps");
        ps = node->AddComponent<Core::ParticleSystem>();
        engine.RunFrame(); // started, like a pooled system made when the screen wakes
    }
    // Frames run after Play until IsPlaying turns false; -1 when still playing after `limit`.
    int FramesUntilStopped(Core::ParticleSystem& s, int limit = 600) {
        // Counts from 1, so the result is the number of the frame that ended it. The limit keeps a
        // system that never stops from hanging the test.
        for (int f = 1; f <= limit; ++f) {
            engine.RunFrame();
            if (!s.IsPlaying()) return f;
        }
        return -1;
    }
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Node* node = nullptr;
    Core::ParticleSystem* ps = nullptr;
};

struct DurationCase {
    float duration;
    float lifetime;
    float rate;
    int burst;
    int frames; // frames after the play frame in which it still plays, + 1
};

// Combines the fixture with a parameter, so TEST_P can use the same engine and system as the
// TEST_F tests.
class ParticleDuration : public Particles, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ParticleDuration, StopsPlayingWhenTheCycleAndItsLastParticleHaveEnded) {
    const DurationCase& c = GetParam();
    ps->duration = c.duration;
    ps->startLifetime = c.lifetime;
    ps->rateOverTime = c.rate;
    ps->burstCount = c.burst;
    ps->Play();
    // Play() takes effect at once, before any frame has run.
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(FramesUntilStopped(*ps), c.frames);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0);
}

// The burst is born in the first step with age 0 and needs 30 more steps to reach 0.5 s, hence 31,
// although its cycle is only 12 steps long. In the last case one particle is born per step; the
// one from step 30 lives 15 steps more, hence 45.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleDuration,
                         ::testing::Values(
                             // No particles: exactly the duration (30 frames of 1/60 s).
                             DurationCase{0.5f, 1.f, 0.f, 0, 30}, DurationCase{1.f, 1.f, 0.f, 0, 60},
                             DurationCase{0.25f, 1.f, 0.f, 0, 15},
                             // A burst at the start living longer than the cycle: the lifetime.
                             DurationCase{0.2f, 0.5f, 0.f, 4, 31},
                             // Emission until the end of the cycle: the cycle plus one lifetime.
                             DurationCase{0.5f, 0.25f, 60.f, 0, 45}));

Core::Task PlayNextFrame(Core::ParticleSystem* s) {
    co_await Core::NextFrame{};
    s->Play();
}

TEST_F(Particles, AReusedSystemKeepsTheTimingOfAFreshOne) {
    // Played from a frame task: a system made in that frame is started by the engine only in the
    // next one, a reused one already was; both begin to advance in the frame after Play.
    auto run = [&](Core::ParticleSystem* s) {
        s->duration = 0.5f;
        s->rateOverTime = 0.f;
        // The task runs on ps even when s is another system, because it needs a component that is
        // already running.
        ps->StartTask(PlayNextFrame(s));
        engine.RunFrame();
        EXPECT_TRUE(s->IsPlaying());
        return FramesUntilStopped(*s);
    };
    const int reused = run(ps);
    EXPECT_EQ(reused, 30);
    Core::ParticleSystem* fresh = nullptr;
    // Gets its values as parameters, which the coroutine copies into its own frame. Captures would
    // stay in the lambda object, which would then have to outlive each resume.
    auto make = [](Core::Node* parent, Core::ParticleSystem** out) -> Core::Task {
        co_await Core::NextFrame{};
        *out = parent->CreateChild("fresh")->AddComponent<Core::ParticleSystem>();
        (*out)->duration = 0.5f;
        (*out)->rateOverTime = 0.f;
        (*out)->Play();
    };
    ps->StartTask(make(&root, &fresh));
    engine.RunFrame();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(FramesUntilStopped(*fresh), reused);
    // A round of deactivating and reactivating, as pooling does, must not shift the timing either.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(run(ps), reused);
}

TEST_F(Particles, AdvancesInTheLatePhaseOfTheFrame) {
    ps->duration = 1.f;
    ps->rateOverTime = 0.f;
    ps->Play();
    std::vector<float> seenInTasks, seenAtEnd;
    auto watch = [](Core::ParticleSystem* s, std::vector<float>* out, bool endOfFrame) -> Core::Task {
        for (int i = 0; i < 2; ++i) {
            if (endOfFrame)
                co_await Core::EndOfFrame{};
            else
                co_await Core::NextFrame{};
            out->push_back(s->time());
        }
    };
    ps->StartTask(watch(ps, &seenInTasks, false));
    ps->StartTask(watch(ps, &seenAtEnd, true));
    engine.RunFrames(2);
    const float dt = Core::Clock::FIXED_STEP;
    // Played between frames: the next frame's task phase still sees 0, its end of frame one step.
    ASSERT_EQ(seenAtEnd.size(), 2u);
    ASSERT_EQ(seenInTasks.size(), 2u);
    // The values interleave over the two frames: the task phase reads 0, the system steps, the end
    // of frame reads one step; then one step, another advance, and two steps.
    EXPECT_FLOAT_EQ(seenInTasks[0], 0.f);
    EXPECT_FLOAT_EQ(seenAtEnd[0], dt);
    EXPECT_FLOAT_EQ(seenInTasks[1], dt);
    EXPECT_FLOAT_EQ(seenAtEnd[1], 2.f * dt);
}

TEST_F(Particles, LoopingPlaysUntilStoppedAndItsParticlesOutliveTheStop) {
    ps->loop = true;
    ps->duration = 0.2f;
    ps->startLifetime = 0.5f;
    ps->rateOverTime = 30.f;
    ps->Play();
    // 120 frames are 2 s, or ten cycles of 0.2 s; time() wraps with each cycle and so stays below
    // the duration.
    engine.RunFrames(120);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_LT(ps->time(), 0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    // Unlike a cycle that runs out, where IsPlaying() holds until the last particle dies, Stop()
    // turns it off at once and leaves the particles to IsAlive().
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // A lifetime of 0.5 s is 30 steps; one more covers particles born in the last frame before the
    // stop.
    engine.RunFrames(31);
    EXPECT_FALSE(ps->IsAlive()) << "particles die after their lifetime";
    ps->Play();
    engine.RunFrames(10);
    EXPECT_GT(ps->particleCount(), 0);
    // Clear() removes the particles but leaves the cycle running, the reverse of Stop().
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(Particles, TurningLoopOffLetsTheCurrentCycleFinish) {
    ps->loop = true;
    ps->duration = 0.5f;
    ps->rateOverTime = 0.f;
    ps->Play();
    engine.RunFrames(40); // 10 frames into the second cycle
    ps->loop = false;
    // The cycle has 30 frames and 10 are used, so 20 remain.
    EXPECT_EQ(FramesUntilStopped(*ps), 20);
}

TEST_F(Particles, PlayWhilePlayingDoesNotRestartTheCycle) {
    ps->duration = 0.5f;
    ps->rateOverTime = 0.f;
    ps->Play();
    engine.RunFrames(20);
    ps->Play();
    // A restart would give 30 here instead of the 10 left over.
    EXPECT_EQ(FramesUntilStopped(*ps), 10);
}

TEST_F(Particles, OnlyAdvancesWhileActiveAndDisablingStopsAndClears) {
    ps->duration = 0.5f;
    ps->burstCount = 3;
    ps->Play();
    engine.RunFrame();
    // The burst comes out in the very first step.
    EXPECT_EQ(ps->particleCount(), 3);
    // Disabling also removes the live particles, where Stop() would let them run out.
    ps->SetEnabled(false);
    EXPECT_FALSE(ps->IsAlive());
    ps->SetEnabled(true);
    ps->Play();
    root.SetActive(false);
    engine.RunFrames(100);
    EXPECT_FALSE(ps->IsPlaying()) << "deactivation stops it";
    ps->Play();
    // This node is never handed to AddRoot(), so Play() marks its system as playing but no frame
    // reaches it.
    Core::Node detached("off-root");
    auto* loose = detached.AddComponent<Core::ParticleSystem>();
    loose->Play();
    engine.RunFrames(100);
    EXPECT_TRUE(loose->IsPlaying()) << "not under a root: never advances";
    EXPECT_FLOAT_EQ(loose->time(), 0.f);
}

TEST_F(Particles, RespectsTheParticleCapAndTheStartValues) {
    ps->duration = 1.f;
    ps->rateOverTime = 600.f;
    ps->maxParticles = 7;
    ps->startColor = {1.f, 0.f, 0.f, 0.5f};
    ps->startSize = 0.3f;
    ps->startSpeed = 2.f;
    ps->Play();
    engine.RunFrames(10);
    // At 600 a second ten particles are due in each step, so the cap of 7 is already reached in
    // the first.
    ASSERT_EQ(ps->particleCount(), 7);
    for (const Core::Particle& p : ps->particles()) {
        EXPECT_EQ(p.color, ps->startColor);
        EXPECT_FLOAT_EQ(p.size, 0.3f);
        const float speed = p.velocity.Magnitude();
        // Speeds are spread below startSpeed, not fixed to it; the small margin absorbs rounding
        // in the magnitude.
        EXPECT_GE(speed, 1.f - 1e-4f);
        EXPECT_LE(speed, 2.f + 1e-4f);
    }
}

TEST_F(Particles, DrawsOnTheLookSourceOnly) {
    Core::Random::SeedAll(42);
    // Copies of both generators, taken before anything is drawn. Later the copy and the live
    // source each draw once: equal numbers mean that the source was not advanced in between.
    const Core::RandomSource gameBefore = Core::Random::Game();
    const Core::RandomSource lookBefore = Core::Random::Look();
    ps->rateOverTime = 120.f;
    ps->burstCount = 10;
    ps->Play();
    engine.RunFrames(30);
    ASSERT_GT(ps->particleCount(), 0);
    Core::RandomSource g = gameBefore, l = lookBefore;
    EXPECT_EQ(Core::Random::Game().NextU64(), g.NextU64()) << "game source untouched";
    EXPECT_NE(Core::Random::Look().NextU64(), l.NextU64()) << "look source drawn";
}

TEST_F(Particles, LookSettingsShapeTheParticlesButNotTheTiming) {
    // The same timing with and without the look settings: IsPlaying ends on the same frame.
    ps->duration = 0.2f;
    ps->startLifetime = 0.3f;
    // The burst alone fills the cap and outlives the 0.2 s cycle, so the count stays at 40
    // whatever the emission rate is.
    ps->burstCount = 40;
    ps->maxParticles = 40;
    ps->Play();
    const int plain = FramesUntilStopped(*ps);
    ps->startSpeedMin = 0.f;
    ps->startSpeed = 0.f; // still particles: positions are where they were born
    ps->startSizeMin = 0.1f;
    ps->startSize = 0.2f;
    ps->startColors = {{1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    ps->colorOverLifetime = true;
    ps->endColor = {1.f, 1.f, 1.f, 0.f};
    ps->shape = Core::ParticleSystem::Shape::Box;
    ps->shapeSize = {2.f, 1.f};
    ps->Play();
    engine.RunFrames(2); // born on the first, one step old after the second
    ASSERT_EQ(ps->particleCount(), 40);
    for (const Core::Particle& p : ps->particles()) {
        // shapeSize holds full widths for a box, so positions reach half of it to each side.
        EXPECT_LE(std::abs(p.position.x), 1.f);
        EXPECT_LE(std::abs(p.position.y), 0.5f);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.2f);
        EXPECT_TRUE(p.startColor == ps->startColors[0] || p.startColor == ps->startColors[1]);
        // One step of an 18 step life has passed, so an even fade from 1 to 0 leaves alpha near
        // 0.94.
        EXPECT_LT(p.color.a, 1.f); // on its way to the end colour
        EXPECT_GT(p.color.a, 0.8f);
    }
    // The two frames already run above are added back to compare with the whole plain run.
    EXPECT_EQ(FramesUntilStopped(*ps) + 2, plain);
}

TEST_F(Particles, GravityPullsDownAndCirclesStayInTheirRadius) {
    ps->startSpeedMin = 0.f;
    ps->startSpeed = 0.f;
    ps->gravity = 6.f;
    ps->shape = Core::ParticleSystem::Shape::Circle;
    // For a circle x is the radius.
    ps->shapeSize = {0.5f, 0.f};
    ps->burstCount = 20;
    // With no emission after the burst and a lifetime of 2 s, no particle is born or dies during
    // the test, so index i means the same particle before and after.
    ps->rateOverTime = 0.f;
    ps->startLifetime = 2.f;
    ps->Play();
    engine.RunFrame();
    std::vector<Core::Vector3> born;
    for (const Core::Particle& p : ps->particles()) {
        EXPECT_LE(p.position.xy().Magnitude(), 0.5f + 1e-5f);
        born.push_back(p.position);
    }
    engine.RunFrames(30); // half a second: about 0.75 units down (a little more, stepped)
    ASSERT_EQ(ps->particles().size(), born.size());
    for (size_t i = 0; i < born.size(); ++i) {
        EXPECT_FLOAT_EQ(ps->particles()[i].position.x, born[i].x);
        // Adding the speed step by step gives 6 / 3600 * (1 + ... + 30) = 0.775 rather than 0.75,
        // well within the 0.06 allowed.
        EXPECT_NEAR(born[i].y - ps->particles()[i].position.y, 0.5f * 6.f * 0.25f, 0.06f);
    }
}

} // namespace
