// Tasks that start, stop and end things from inside their own resumes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"
#include "core/Time.h"
#include "core/tests/Probes.h"

using CoreTest::Alive;

namespace {

class Safety : public ::testing::Test {
  protected:
    Safety() {
        engine.AddRoot(&root);
        owner = root.AddComponent<Core::Component>();
        second = root.AddComponent<Core::Component>();
    }
    // The log, counters and handles are declared before engine and root, so they outlive them:
    // tasks still waiting at teardown hold references to the counters, and Alive lowers its count
    // when their frames are destroyed.
    std::vector<std::string> log;
    int alive = 0, other = 0;
    Core::TaskHandle self, target;
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Component* owner = nullptr;
    Core::Component* second = nullptr;
};

// Never finishes by itself. count goes up during StartTask and down when the coroutine's frame is
// destroyed, so it tells whether a stop really freed the task.
Core::Task Forever(int& count) {
    Alive a(count);
    co_await Core::Until{[] { return false; }};
}

// Waits one frame, runs `act`, logs, waits again and logs (the last log must never appear when
// act ends the task).
Core::Task ActThenWait(int& count, std::vector<std::string>& log, std::function<void()> act) {
    Alive a(count);
    // Delays act until StartTask has returned, so that a handle assigned from it, such as self, is
    // set when act uses it.
    co_await Core::NextFrame{};
    // act may end the task it runs in. The frame, which holds act itself, has to stay until the
    // next wait, as the code after the call still uses it.
    act();
    log.push_back("ran-on");
    co_await Core::NextFrame{};
    log.push_back("after-wait");
}

} // namespace

TEST_F(Safety, ATaskStoppingItselfRunsOnToItsNextWaitAndEndsThere) {
    self = owner->StartTask(ActThenWait(alive, log, [this] { self.Stop(); }));
    engine.RunFrames(3);
    EXPECT_EQ(log, std::vector<std::string>{"ran-on"});
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(self.IsDone());
}

TEST_F(Safety, ATaskDisablingItsOwnerEndsItAndItsSiblingsAtOnce) {
    owner->StartTask(Forever(other)); // before it in the pass
    // Siblings stand on both sides in the pass, so tasks are removed before and after the one
    // being resumed. Both must be gone when SetEnabled returns, hence siblings:0.
    self = owner->StartTask(ActThenWait(alive, log, [this] {
        owner->SetEnabled(false);
        log.push_back("siblings:" + std::to_string(other));
    }));
    owner->StartTask(Forever(other)); // after it in the pass
    EXPECT_EQ(other, 2);
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"siblings:0", "ran-on"}));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(engine.tasks().Count(), 0);
}

TEST_F(Safety, ATaskDestroyingItsOwnersNodeEndsAtItsNextWait) {
    auto node = std::make_unique<Core::Node>("doomed");
    node->SetParent(&root);
    auto* c = node->AddComponent<Core::Component>();
    // Once act has run, c points to a destroyed component while its task is still executing; only
    // the handle may be used after that.
    self = c->StartTask(ActThenWait(alive, log, [&node] { node.reset(); }));
    engine.RunFrames(3);
    EXPECT_EQ(log, std::vector<std::string>{"ran-on"});
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(self.IsDone());
}

TEST_F(Safety, AFirstSectionThatStopsItsOwnerEndsBeforeStartTaskReturns) {
    auto body = [](int& a, Core::Component* o, std::vector<std::string>& l) -> Core::Task {
        Alive hold(a);
        // Runs inside StartTask, before the caller has a handle; the task is ended at the wait
        // below and does not reach the line after it.
        o->StopAllTasks();
        co_await Core::NextFrame{};
        l.push_back("resumed");
    };
    Core::TaskHandle h = owner->StartTask(body(alive, owner, log));
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(alive, 0);
    engine.RunFrame();
    EXPECT_TRUE(log.empty());
}

TEST_F(Safety, ATaskStartedFromInsideATaskRunsItsFirstSectionAtOnceAndJoinsTheNextPass) {
    auto child = [](std::vector<std::string>& l) -> Core::Task {
        l.push_back("child-first:" + std::to_string(Core::Time::frameCount()));
        co_await Core::NextFrame{};
        l.push_back("child-next:" + std::to_string(Core::Time::frameCount()));
    };
    // The captures live in the lambda object and not in the coroutine's frame, so parent has to
    // stay in scope while its task runs.
    auto parent = [&](std::vector<std::string>& l) -> Core::Task {
        co_await Core::NextFrame{};
        second->StartTask(child(l));
        l.push_back("parent-on");
    };
    owner->StartTask(parent(log));
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"child-first:1", "parent-on", "child-next:2"}));
}

TEST_F(Safety, ATaskStoppingALaterTaskKeepsItFromRunningThisFrame) {
    std::vector<std::string> ran;
    auto later = [](int& a, std::vector<std::string>& r) -> Core::Task {
        Alive hold(a);
        for (;;) {
            co_await Core::NextFrame{};
            r.push_back("later:" + std::to_string(Core::Time::frameCount()));
        }
    };
    owner->StartTask(ActThenWait(alive, log, [this] {
        EXPECT_EQ(other, 1);
        target.Stop();
        EXPECT_EQ(other, 0) << "a task that is not running is destroyed at once";
    }));
    // Set after the stopping task was started but before any frame, so act finds it. This task
    // comes later in the pass and would otherwise log in frame 1.
    target = second->StartTask(later(other, ran));
    engine.RunFrames(3);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(target.IsDone());
}

TEST_F(Safety, AConditionThatStopsItsOwnTaskEndsIt) {
    int calls = 0;
    auto body = [&](int& a) -> Core::Task {
        Alive hold(a);
        co_await Core::Until{[&] {
            // By the second check StartTask has returned and self is set. The condition then stops
            // the very task waiting on it, and calls staying at 2 shows that it is not asked
            // again.
            if (++calls == 2) self.Stop();
            return false;
        }};
    };
    self = owner->StartTask(body(alive));
    EXPECT_EQ(alive, 1);
    engine.RunFrames(3);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(Safety, DestructorsOfEndedTasksMayStartTasks) {
    struct StartsOnDeath {
        Core::Component* where;
        int* count;
        // Starts a task while StopAllTasks is still ending others, so a new one arrives in the
        // middle of a removal. It goes to second, whose tasks are not being stopped.
        ~StartsOnDeath() { where->StartTask(Forever(*count)); }
    };
    auto body = [](Core::Component* where, int* count) -> Core::Task {
        StartsOnDeath guard{where, count};
        co_await Core::Until{[] { return false; }};
    };
    Core::TaskHandle h = owner->StartTask(body(second, &other));
    owner->StopAllTasks();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(other, 1);
    engine.RunFrame();
    EXPECT_EQ(second->RunningTaskCount(), 1);
}

TEST_F(Safety, AwaitingAHandleEndsWhenThatTaskEndsOrIsStopped) {
    auto waiter = [](Core::TaskHandle h, std::vector<std::string>& l, std::string tag) -> Core::Task {
        co_await h;
        l.push_back(tag + ":" + std::to_string(Core::Time::frameCount()));
    };
    auto twoFrames = []() -> Core::Task {
        co_await Core::NextFrame{};
        co_await Core::NextFrame{};
    };
    Core::TaskHandle finishing = owner->StartTask(twoFrames());
    target = owner->StartTask(Forever(other));
    second->StartTask(waiter(finishing, log, "finished"));
    second->StartTask(waiter(target, log, "stopped"));
    second->StartTask(waiter(Core::TaskHandle{}, log, "none")); // an empty handle is done at once
    engine.RunFrames(4);
    // This falls between frames 4 and 5, so the waiter goes on in frame 5. The finishing task
    // passed its waits in frames 1 and 2 and ended there.
    target.Stop();
    engine.RunFrames(2);
    // The awaited task ends earlier in the same pass, so the waiter sees it in that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"none:0", "finished:2", "stopped:5"}));
}

TEST_F(Safety, DeactivatingTheOwnerWhileASubTaskWaitsDestroysTheWholeChain) {
    auto leaf = [](int& a) -> Core::Task {
        Alive hold(a);
        co_await Core::Seconds{5.f};
    };
    auto mid = [&](int& a) -> Core::Task {
        Alive hold(a);
        co_await leaf(a);
    };
    owner->StartTask(mid(alive));
    engine.RunFrame();
    // One count is held by mid and one by the leaf it awaits; deactivating the node has to destroy
    // both frames, not just the outer one.
    EXPECT_EQ(alive, 2);
    root.SetActive(false);
    EXPECT_EQ(alive, 0);
}
