#pragma once
// Frame tasks run on a component through the real frame loop at 1/60 s, for the tests of the
// small animations the rules and the screen start (the gathering move, landings, shakes).
#include <gtest/gtest.h>

#include <functional>

#include "core/Component.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"
#include "core/Time.h"

namespace Velbo::Testing {

class TaskRun : public ::testing::Test {
  protected:
    struct Board : Core::Component {};

    TaskRun() {
        engine.clock().SetFixedStep(true);
        engine.AddRoot(&root);
        board = root.AddComponent<Board>();
        engine.RunFrame(); // tasks start inside a running game, with a frame time
    }

    // Runs frames until the task ends; answers the scaled seconds it took.
    float RunToEnd(const Core::TaskHandle& h, const std::function<void()>& afterFrame = {}) {
        const float start = Core::Time::time();
        for (int i = 0; i < 600 && !h.IsDone(); ++i) {
            engine.RunFrame();
            if (afterFrame) afterFrame();
        }
        EXPECT_TRUE(h.IsDone());
        return Core::Time::time() - start;
    }

    Core::Engine engine;
    Core::Node root{"board"};
    Board* board = nullptr;
};

} // namespace Velbo::Testing
