/*
 * Checks how a frame's real delta becomes scaled and unscaled time, and how that time reaches the
 * static Time readers and the waits of tasks. The clock has a fixed mode, which ignores the given
 * delta, and a variable one, which caps it. The wait tests record the number of the frame in which
 * a task resumed, so one number shows both that a wait ended and when. Engines replace each other
 * as the current one of the thread, and Time follows that choice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"
#include "core/Time.h"

namespace {
constexpr float STEP = Core::Clock::FIXED_STEP;
constexpr float CAP = Core::Clock::MAX_STEP;
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct StepCase {
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool fixed;
    float scale;
    float realDelta;
    // Capped at CAP, while the growth of real time below keeps the full length of a finite stall.
    float unscaled; // expected unscaledDeltaTime
    float delta;    // expected deltaTime
    double real;    // expected growth of realtimeSinceStartup
};
} // namespace

class ClockStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ClockStep, OneFrame) {
    const StepCase& c = GetParam();
    Core::Clock clock;
    clock.SetFixedStep(c.fixed);
    clock.timeScale = c.scale;
    clock.BeginFrame(c.realDelta);
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), c.unscaled);
    EXPECT_FLOAT_EQ(clock.deltaTime(), c.delta);
    // This is the clock's first frame, so the total time equals its one step.
    EXPECT_FLOAT_EQ(clock.time(), c.delta);
    EXPECT_NEAR(clock.realtimeSinceStartup(), c.real, 1e-6);
    EXPECT_EQ(clock.frameCount(), 1);
}

// The cap works twice. A real delta of 1 s is cut to 1/3 before scaling, so half speed gives 1/6
// and not 1/3. A fixed step at scale 30 would be 0.5 s and is cut after scaling. Negative or NaN
// scales count as 0. An infinite delta gives a capped step but adds nothing to real time, which
// would otherwise stay infinite.
INSTANTIATE_TEST_SUITE_P(
    Steps, ClockStep,
    ::testing::Values(StepCase{"fixed_ignores_delta", true, 1.f, 0.5f, STEP, STEP, STEP},
                      StepCase{"fixed_scaled", true, 2.f, 0.f, STEP, 2 * STEP, STEP},
                      StepCase{"fixed_scale_capped", true, 30.f, 0.f, STEP, CAP, STEP},
                      StepCase{"variable_passes_delta", false, 1.f, 0.02f, 0.02f, 0.02f, 0.02},
                      StepCase{"variable_scaled", false, 0.5f, 0.02f, 0.02f, 0.01f, 0.02},
                      StepCase{"variable_stall_capped", false, 1.f, 1.f, CAP, CAP, 1.0},
                      StepCase{"variable_stall_scaled_down", false, 0.5f, 1.f, CAP, CAP / 2, 1.0},
                      StepCase{"scale_zero", false, 0.f, 0.02f, 0.02f, 0.f, 0.02},
                      StepCase{"scale_negative", false, -1.f, 0.02f, 0.02f, 0.f, 0.02},
                      StepCase{"scale_nan", false, NaN, 0.02f, 0.02f, 0.f, 0.02},
                      StepCase{"delta_negative", false, 1.f, -0.5f, 0.f, 0.f, 0.0},
                      StepCase{"delta_nan", false, 1.f, NaN, 0.f, 0.f, 0.0},
                      StepCase{"delta_infinite", false, 1.f, INF, CAP, CAP, 0.0}),
    [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

TEST(Clock, SixtyFixedFramesMakeOneSecondAndCountFrames) {
    Core::Clock clock;
    EXPECT_TRUE(clock.fixedStep());
    EXPECT_EQ(clock.frameCount(), 0);
    // The quarter second passed in is ignored in fixed mode; counted, it would add up to 15 s.
    for (int i = 0; i < 60; ++i)
        clock.BeginFrame(0.25f);
    EXPECT_EQ(clock.frameCount(), 60);
    EXPECT_NEAR(clock.timeAsDouble(), 1.0, 1e-6);
    EXPECT_NEAR(clock.realtimeSinceStartup(), 1.0, 1e-6);
}

TEST(Time, ReadsTheCurrentEngineOfTheThread) {
    {
        Core::Engine a;
        a.RunFrames(3);
        Core::Engine b; // the newest engine is current
        EXPECT_EQ(Core::Time::frameCount(), 0);
        // With b in variable mode the two engines have different deltas, so a reader that asked
        // the wrong one would show it.
        b.clock().SetFixedStep(false);
        b.RunFrame(0.05f);
        EXPECT_FLOAT_EQ(Core::Time::deltaTime(), 0.05f);
        a.MakeCurrent();
        EXPECT_EQ(Core::Time::frameCount(), 3);
        EXPECT_FLOAT_EQ(Core::Time::deltaTime(), STEP);
        // Only the current engine's clock takes the new scale.
        Core::Time::SetTimeScale(0.25f);
        EXPECT_FLOAT_EQ(a.clock().timeScale, 0.25f);
        EXPECT_FLOAT_EQ(b.clock().timeScale, 1.f);
        b.RunFrame(0.05f); // running a frame makes b current for the frame only
        EXPECT_EQ(Core::Engine::Current(), &a);
    }
    // With no engine left the readers fall back to neutral values instead of following a null
    // pointer: no frames, no delta, scale 1.
    EXPECT_EQ(Core::Engine::Current(), nullptr);
    EXPECT_EQ(Core::Time::frameCount(), 0);
    EXPECT_EQ(Core::Time::deltaTime(), 0.f);
    EXPECT_EQ(Core::Time::timeScale(), 1.f);
}

TEST(Time, DestroyingEnginesInAnyOrderLeavesALiveOneCurrent) {
    auto a = std::make_unique<Core::Engine>();
    auto b = std::make_unique<Core::Engine>();
    a->MakeCurrent();
    // The current engine is the one destroyed here, so the other must take its place.
    a.reset();
    EXPECT_EQ(Core::Engine::Current(), b.get());
    b.reset();
    EXPECT_EQ(Core::Engine::Current(), nullptr);
}

namespace {
// The callable is taken by value, so the coroutine's frame keeps it across the wait. The vector is
// only referred to and must outlive the task.
Core::Task FrameAfter(std::vector<int>& out, std::function<Core::Task()> wait) {
    co_await wait();
    out.push_back(Core::Time::frameCount());
}
Core::Task Scaled(float s) {
    co_await Core::Seconds{s};
}
Core::Task Real(float s) {
    co_await Core::SecondsRealtime{s};
}

class TimeWaits : public ::testing::Test {
  protected:
    TimeWaits() {
        engine.AddRoot(&root);
        owner = root.AddComponent<Core::Component>();
    }
    // Declared before the engine and the nodes, so destroyed after them: a task that is still
    // waiting never refers to dead vectors.
    std::vector<int> scaled, real;
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Component* owner = nullptr;
    // Starts the same wait on both clocks. The vectors then hold the frame in which each ended.
    void StartBoth(float s) {
        owner->StartTask(FrameAfter(scaled, [s] { return Scaled(s); }));
        owner->StartTask(FrameAfter(real, [s] { return Real(s); }));
    }
};
} // namespace

TEST_F(TimeWaits, TimeScaleStretchesScaledWaitsOnly) {
    // At half speed 0.3 s of scaled time takes 0.6 real seconds, which is 36 frames of 1/60 s; the
    // real-time wait needs 18.
    engine.clock().timeScale = 0.5f;
    StartBoth(0.3f);
    engine.RunFrames(40);
    EXPECT_EQ(scaled, std::vector<int>{36});
    EXPECT_EQ(real, std::vector<int>{18});
}

TEST_F(TimeWaits, TimeScaleZeroHoldsScaledWaits) {
    engine.clock().timeScale = 0.f;
    StartBoth(0.1f);
    engine.RunFrames(100);
    EXPECT_TRUE(scaled.empty());
    EXPECT_EQ(real, std::vector<int>{6});
    // The 100 frames at scale 0 brought the scaled wait no nearer, so it still needs its full 6
    // frames and ends in frame 106.
    engine.clock().timeScale = 1.f;
    engine.RunFrames(6);
    EXPECT_EQ(scaled, std::vector<int>{106});
}

TEST_F(TimeWaits, VariableStepsCountRealDeltasAndAStallCountsOneThirdOfASecond) {
    engine.clock().SetFixedStep(false);
    StartBoth(1.f);
    engine.RunFrame(0.1f); // 0.1
    engine.RunFrame(2.0f); // scaled 0.1 + 1/3, real 2.1: the real-time wait is over
    EXPECT_EQ(real, std::vector<int>{2});
    EXPECT_TRUE(scaled.empty());
    engine.RunFrame(0.25f); // 0.6833
    engine.RunFrame(0.25f); // 0.9333
    EXPECT_TRUE(scaled.empty());
    engine.RunFrame(0.0667f); // 1.0000 within the tolerance
    EXPECT_EQ(scaled, std::vector<int>{5});
}

// A window that slept lets the time it slept pass without a frame: waits of seconds end on time,
// the next frame's own step stays ordinary, and the scheduler says when the next such wait is due.
TEST_F(TimeWaits, TimePassedWithoutFramesEndsTimedWaitsAndTheSchedulerKnowsWhen) {
    engine.clock().SetFixedStep(false);
    const auto next = [&] { return engine.tasks().SecondsToNextTimedWait(engine.clock()); };
    // Infinity stands for no timed wait pending, so it cannot be mistaken for one due at once.
    EXPECT_EQ(next(), std::numeric_limits<double>::infinity());
    engine.clock().timeScale = 0.5f;
    StartBoth(1.f);
    EXPECT_NEAR(next(), 1.0, 1e-6); // the real-time wait; the scaled one needs 2 real seconds
    engine.RunFrame(0.1f);
    EXPECT_NEAR(next(), 0.9, 1e-6);
    engine.clock().Pass(0.85); // real 0.95, scaled 0.475
    EXPECT_NEAR(next(), 0.05, 1e-6);
    // Real time reaches 0.95 + 0.05 = 1, which ends the real-time wait in the second frame. The
    // frame's own step is 0.05 at half speed, without the 0.85 that passed before it.
    engine.RunFrame(0.05f);
    EXPECT_FLOAT_EQ(engine.clock().deltaTime(), 0.025f);
    EXPECT_EQ(real, std::vector<int>{2});
    EXPECT_TRUE(scaled.empty());
    EXPECT_NEAR(next(), 1.0, 1e-6); // scaled 0.5 of 1: one more real second at half speed
    engine.clock().Pass(5.0);       // uncapped, unlike a frame's step
    // Passing time resumes no task and counts no frame. It takes a frame, even one of zero length,
    // to resume the wait, hence frame 3.
    engine.RunFrame(0.f);
    EXPECT_EQ(scaled, std::vector<int>{3});
    EXPECT_EQ(next(), std::numeric_limits<double>::infinity());
}

TEST(Clock, PassIsIgnoredInFixedStepAndForNonsense) {
    Core::Clock c;
    c.Pass(2.0); // fixed step: tests and bots stay deterministic
    EXPECT_EQ(c.timeAsDouble(), 0.0);
    c.SetFixedStep(false);
    // One infinite or NaN amount added to the totals could never be taken out again.
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        c.Pass(bad);
    EXPECT_EQ(c.timeAsDouble(), 0.0);
    EXPECT_EQ(c.realtimeSinceStartup(), 0.0);
    // At scale 0 only real time moves on.
    c.timeScale = 0.f;
    c.Pass(1.0);
    EXPECT_EQ(c.timeAsDouble(), 0.0);
    EXPECT_EQ(c.realtimeSinceStartup(), 1.0);
}
