// Animations and MBRotate driven by the engine's frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"
#include "ui/Animators.h"
#include "ui/MBRotate.h"
#include "ui/TaskAnimation.h"

namespace {
using namespace Velbo::UI::Animation;

struct Owner : Core::Component {};

class FrameLoop : public ::testing::Test {
  protected:
    FrameLoop() {
        // A fixed step makes the frame time independent of how fast the test runs; the value
        // counts below rely on it.
        engine.clock().SetFixedStep(true);
        engine.AddRoot(&root);
        owner = root.AddComponent<Owner>();
    }
    Core::Engine engine;
    Core::Node root{"root"};
    Owner* owner = nullptr;
};

// The consumer pattern: step, apply, wait one frame.
Core::Task Follow(AnimPtr<float> anim, std::vector<float>& out) {
    // The value is read only after a step that returned true. A tween of four frames gives six
    // such steps, and the seventh returns false and ends the task.
    while (anim->Step()) {
        out.push_back(anim->Current());
        co_await Core::NextFrame{};
    }
}

TEST_F(FrameLoop, StepWithoutArgumentUsesTheScaledFrameTime) {
    engine.RunFrame();
    std::vector<float> values;
    auto handle = owner->StartTask(Follow(Animators::AnimateNumber(0.f, 1.f, 4.f / 60.f), values));
    engine.RunFrames(10);
    EXPECT_TRUE(handle.IsDone());
    // At 1/60 s per frame: running values at fractions 1/4 .. 5/4, then the exact end.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_NEAR(values[0], 0.25f, 1e-5f);
    EXPECT_NEAR(values[4], 1.25f, 1e-5f);
    EXPECT_EQ(values[5], 1.f);

    engine.clock().timeScale = 0.5f;
    engine.RunFrame();
    values.clear();
    owner->StartTask(Follow(Animators::AnimateNumber(0.f, 1.f, 4.f / 60.f), values));
    // At half scale a frame advances the tween by 1/8, so the running values go from 1/8 to 9/8,
    // nine of them, and the exact end makes ten.
    engine.RunFrames(20);
    ASSERT_EQ(values.size(), 10u) << "half the time scale, twice the frames";
    EXPECT_NEAR(values[0], 0.125f, 1e-5f);
}

Core::Task CountFrames(int frames, int& seen) {
    for (int i = 0; i < frames; ++i) {
        // Counted before the wait, so the count is already up to date when the step that resumed
        // the task returns.
        ++seen;
        co_await Core::NextFrame{};
    }
}

TEST_F(FrameLoop, TaskRunsAsAParallelMemberOneResumePerStep) {
    int seen = 0;
    auto tween = Animators::AnimateNumber(0.f, 1.f, 0.25f);
    // No engine frame runs in this test: the group's own Step resumes the task, which takes the
    // place of the next frame.
    auto both = Animators::RunInParallel({tween, AsAnimation(CountFrames(6, seen))});
    int steps = 0;
    while (both->Step(0.125f)) {
        ++steps;
        EXPECT_EQ(seen, std::min(steps, 6));
    }
    // The task's seventh resume ends it; the tween gave its 3 values and its end before that.
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(tween->Current(), 1.f);
}

TEST_F(FrameLoop, RotateSpinsBySpeedPerSecond) {
    Core::Node spinner("spinner");
    spinner.SetParent(&root);
    spinner.localRotation = 10.f;
    auto* rotate = spinner.AddComponent<MBRotate>();
    rotate->Speed = 90.f;
    // Sixty frames of 1/60 s make one second, so 90 is added to the starting 10. The tolerance is
    // wide enough for the rounding of sixty small additions.
    engine.RunFrames(60);
    EXPECT_NEAR(spinner.localRotation, 100.f, 1e-3f);
    rotate->SetEnabled(false);
    engine.RunFrames(10);
    EXPECT_NEAR(spinner.localRotation, 100.f, 1e-3f) << "a disabled rotator stays put";
}

} // namespace
