/*
 * Checks when tasks, which are coroutines owned by a component, run, resume and end. Tests start a
 * task on a component, step the engine frame by frame, and compare the frame numbers or text the
 * task recorded with the expected ones. Wait lengths and ways of ending an owner are tables, each
 * run through one parameterised test. Destruction is seen through Alive locals inside the tasks: a
 * counter back at zero shows that the coroutine frame is gone. Tasks write through references, so
 * what they refer to must outlive them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"
#include "core/Time.h"
#include "core/tests/Probes.h"

using CoreTest::Alive;
using CoreTest::Log;

namespace {

// Gives each test an engine with one root, and a plain component on that root to own tasks. The
// root is added in the constructor body, when both engine and root have been constructed.
class TaskFixture : public ::testing::Test {
  protected:
    TaskFixture() {
        engine.AddRoot(&root);
        owner = root.AddComponent<Core::Component>();
    }
    // Declared first: they outlive the nodes whose probes and tasks write to them.
    Log events;
    // Each counts the Alive objects held by tasks. A test that must tell two tasks apart gives
    // each its own counter.
    int alive = 0, other = 0;
    // Members are destroyed in reverse order, so the engine still exists while root goes and takes
    // its component's tasks with it.
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Component* owner = nullptr;
};

// Records the frame at which each step of the task runs.
Core::Task RecordFrames(std::vector<int>& frames, std::function<Core::Task()> body) {
    // This entry is written inside StartTask, before any wait. The callable is a by-value
    // parameter, so it lives in the coroutine frame for as long as the body is awaited. With
    // WaitNextFrame started after frame 7, frames ends up as {7, 8}.
    frames.push_back(Core::Time::frameCount());
    co_await body();
    frames.push_back(Core::Time::frameCount());
}

// Wrapping an awaitable in a Task gives different kinds of wait the same type, so one table of
// functions can hold them.
Core::Task WaitNextFrame() {
    co_await Core::NextFrame{};
}
Core::Task WaitSeconds(float s) {
    co_await Core::Seconds{s};
}
Core::Task WaitRealtime(float s) {
    co_await Core::SecondsRealtime{s};
}

} // namespace

TEST_F(TaskFixture, CreatingATaskRunsNothingAndStartingRunsTheFirstSectionAtOnce) {
    std::vector<std::string> steps;
    // The lambda captures nothing and takes its data as parameters. A coroutine reaches captures
    // through the lambda object, which must then outlive it, while parameters are kept in the
    // coroutine frame.
    auto body = [](std::vector<std::string>& s) -> Core::Task {
        s.push_back("first");
        co_await Core::NextFrame{};
        s.push_back("second");
    };
    // Calling the lambda only creates a suspended task. StartTask takes it over by move and runs
    // it up to the NextFrame wait before returning the handle.
    Core::Task t = body(steps);
    EXPECT_TRUE(steps.empty());
    Core::TaskHandle h = owner->StartTask(std::move(t));
    EXPECT_EQ(steps, std::vector<std::string>{"first"});
    EXPECT_TRUE(h.IsValid());
    EXPECT_FALSE(h.IsDone());
    engine.RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(h.IsDone());
    // The finished task is no longer counted in the very frame in which it ended.
    EXPECT_EQ(engine.tasks().Count(), 0);
}

// A wait begun before frame `startAfter + 1` resumes in the frame given (fixed 1/60 s steps).
struct WaitCase {
    const char* name;
    std::function<Core::Task()> wait;
    int startAfter; // frames run before the task starts
    int resumesAt;  // frameCount() when the code after the wait runs
};

// Takes the engine and owner from the fixture and adds a table row as the test's parameter.
class WaitFrames : public TaskFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFrames, ResumeOnTheDocumentedFrame) {
    const WaitCase& c = GetParam();
    engine.RunFrames(c.startAfter);
    std::vector<int> frames;
    owner->StartTask(RecordFrames(frames, c.wait));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], c.startAfter);
    // The limit of five frames past the expected one makes a wait that never resumes fail the test
    // instead of looping forever.
    while (frames.size() < 2 && engine.clock().frameCount() < c.resumesAt + 5)
        engine.RunFrame();
    ASSERT_EQ(frames.size(), 2u) << c.name << " never resumed";
    EXPECT_EQ(frames[1], c.resumesAt) << c.name;
}

// The expected frame is the start plus the wait in 1/60 s steps, rounded up: 0.31 s is 18.6 steps,
// so 19, and 0.7 s is 42 steps, so a start after 13 gives 55. As a float, 0.3 is slightly above
// 0.3, yet 18 steps must be enough, also after an hour (216000 frames), where an imprecise clock
// would drift. Zero and negative waits still take one frame: 3 becomes 4.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitFrames,
    ::testing::Values(WaitCase{"next_frame", WaitNextFrame, 0, 1},
                      WaitCase{"next_frame_late", WaitNextFrame, 7, 8},
                      WaitCase{"seconds_0_3", [] { return WaitSeconds(0.3f); }, 0, 18},
                      WaitCase{"seconds_0_5", [] { return WaitSeconds(0.5f); }, 0, 30},
                      WaitCase{"seconds_one_step", [] { return WaitSeconds(1.f / 60.f); }, 0, 1},
                      WaitCase{"seconds_0_31", [] { return WaitSeconds(0.31f); }, 0, 19},
                      WaitCase{"seconds_zero", [] { return WaitSeconds(0.f); }, 3, 4},
                      WaitCase{"seconds_negative", [] { return WaitSeconds(-2.f); }, 3, 4},
                      WaitCase{"seconds_10", [] { return WaitSeconds(10.f); }, 0, 600},
                      WaitCase{"seconds_0_3_after_an_hour", [] { return WaitSeconds(0.3f); }, 216000, 216018},
                      WaitCase{"seconds_0_7_odd_start", [] { return WaitSeconds(0.7f); }, 13, 55},
                      WaitCase{"realtime_0_3", [] { return WaitRealtime(0.3f); }, 0, 18},
                      WaitCase{"realtime_2", [] { return WaitRealtime(2.f); }, 5, 125}),
    [](const ::testing::TestParamInfo<WaitCase>& i) { return std::string(i.param.name); });

namespace {
Core::Task Inner(std::vector<std::string>& log) {
    log.push_back("inner:" + std::to_string(Core::Time::frameCount()));
    co_await Core::Seconds{0.5f};
    log.push_back("inner-after:" + std::to_string(Core::Time::frameCount()));
}
Core::Task Middle(std::vector<std::string>& log) {
    // When Inner ends, the code after this await continues in the same frame; only a wait of
    // Middle's own moves it to a later one.
    co_await Inner(log);
    log.push_back("middle-after:" + std::to_string(Core::Time::frameCount()));
    co_await Core::NextFrame{};
    log.push_back("middle-end:" + std::to_string(Core::Time::frameCount()));
}
Core::Task Outer(std::vector<std::string>& log) {
    co_await Middle(log);
    log.push_back("outer-after:" + std::to_string(Core::Time::frameCount()));
}
} // namespace

TEST_F(TaskFixture, NestedSubTasksPassOnTheirWaits) {
    std::vector<std::string> log;
    // Starting at frame 2 rather than 0 shows that waits count from the start of the task. Half a
    // second is 30 frames, so Inner and Middle go on in frame 32. Middle's NextFrame ends in 33,
    // and Outer follows in 33 too.
    engine.RunFrames(2);
    owner->StartTask(Outer(log));
    engine.RunFrames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:2", "inner-after:32", "middle-after:32", "middle-end:33",
                                             "outer-after:33"}));
}

TEST_F(TaskFixture, UntilAndWhileCheckAtOnceThenInTheTaskPhaseOfEachFrame) {
    bool flag = false;
    std::vector<std::string> log;
    auto body = [](bool& f, std::vector<std::string>& l) -> Core::Task {
        co_await Core::Until{[] { return true; }}; // already met: no suspension
        co_await Core::While{[] { return false; }};
        l.push_back("inline:" + std::to_string(Core::Time::frameCount()));
        co_await Core::Until{[&f] { return f; }};
        l.push_back("until:" + std::to_string(Core::Time::frameCount()));
        // The flag is still true in frame 4, so this wait suspends and goes on in frame 7, when
        // the update clears the flag.
        co_await Core::While{[&f] { return f; }};
        l.push_back("while:" + std::to_string(Core::Time::frameCount()));
    };
    // An Update that flips the flag is seen by the task phase of the same frame.
    auto* probe = root.AddComponent<CoreTest::Probe>(events, "p");
    probe->onUpdate = [&] {
        if (Core::Time::frameCount() == 4) flag = true;
        if (Core::Time::frameCount() == 7) flag = false;
    };
    owner->StartTask(body(flag, log));
    EXPECT_EQ(log, std::vector<std::string>{"inline:0"});
    engine.RunFrames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"inline:0", "until:4", "while:7"}));
}

TEST_F(TaskFixture, ATaskStartedDuringUpdateWaitsForTheNextFrame) {
    std::vector<int> frames;
    auto* probe = root.AddComponent<CoreTest::Probe>(events, "p");
    probe->onUpdate = [&] {
        // The task runs up to its wait inside the update of frame 3. The task phase later in frame
        // 3 must not count as the next frame, so the second entry is 4.
        if (Core::Time::frameCount() == 3) owner->StartTask(RecordFrames(frames, WaitNextFrame));
    };
    engine.RunFrames(5);
    EXPECT_EQ(frames, (std::vector<int>{3, 4}));
}

namespace {
// Holds a counter while it waits forever, with a sub-task that holds one too.
Core::Task HoldForever(int& alive) {
    Alive a(alive);
    co_await Core::Until{[] { return false; }};
}
// Each level keeps its Alive while it awaits the level below, so a start at depth n holds n + 1 of
// them. The innermost wait is far longer than a test runs.
Core::Task HoldNested(int& alive, int depth) {
    Alive a(alive);
    if (depth > 0)
        co_await HoldNested(alive, depth - 1);
    else
        co_await Core::Seconds{1e6f};
}
} // namespace

// Each way of ending an owner destroys its tasks' frames, nested sub-tasks included.
struct EndCase {
    const char* name;
    // The owning pointer is passed as well, because destroying the node means resetting it. The
    // node and component references dangle after that.
    std::function<void(Core::Node& parent, Core::Node& node, Core::Component& c,
                       std::unique_ptr<Core::Node>& holder)>
        end;
};

class OwnerEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(OwnerEnds, TasksEndAndTheirLocalsAreDestroyed) {
    int alive = 0, otherAlive = 0;
    Core::Engine engine;
    Core::Node parent("parent");
    engine.AddRoot(&parent);
    // Held by a unique_ptr so that a case can destroy the node in the middle of the test.
    auto holder = std::make_unique<Core::Node>("node");
    holder->SetParent(&parent);
    auto* c = holder->AddComponent<Core::Component>();
    auto* other = parent.AddComponent<Core::Component>(); // not ended by any case
    Core::TaskHandle h1 = c->StartTask(HoldForever(alive));
    Core::TaskHandle h2 = c->StartTask(HoldNested(alive, 3));
    other->StartTask(HoldForever(otherAlive));
    engine.RunFrames(2);
    // One Alive from HoldForever and four from HoldNested, at depths 3, 2, 1 and 0.
    ASSERT_EQ(alive, 5);
    GetParam().end(parent, *holder, *c, holder);
    // Checked before another frame runs: the tasks must be destroyed during the call that ends
    // their owner, not in a later task phase. The handles must stay usable even when the component
    // itself is gone.
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(h1.IsDone());
    EXPECT_TRUE(h2.IsDone());
    EXPECT_EQ(otherAlive, 1);
    engine.RunFrames(2);
    EXPECT_EQ(engine.tasks().Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OwnerEnds,
    ::testing::Values(EndCase{"node_deactivated", [](auto&, auto& n, auto&, auto&) { n.SetActive(false); }},
                      EndCase{"component_disabled",
                              [](auto&, auto&, auto& c, auto&) { c.SetEnabled(false); }},
                      EndCase{"moved_under_inactive",
                              [](auto&, auto& n, auto&, auto&) {
                                  // Static, so it outlives the test. The node is detached from it
                                  // again before the checks, which also shows that leaving the
                                  // inactive parent brings no task back.
                                  static Core::Node hidden("hidden");
                                  hidden.SetActive(false);
                                  n.SetParent(&hidden);
                                  n.SetParent(nullptr);
                              }},
                      EndCase{"stop_all_tasks", [](auto&, auto&, auto& c, auto&) { c.StopAllTasks(); }},
                      EndCase{"node_destroyed", [](auto&, auto&, auto&, auto& holder) { holder.reset(); }}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

TEST_F(TaskFixture, DeactivatingTheParentEndsTasksAndReactivatingDoesNotRestartThem) {
    Core::Node child("child");
    child.SetParent(&root);
    auto* c = child.AddComponent<Core::Component>();
    c->StartTask(HoldForever(alive));
    // Only the parent is switched off; the child's own flag is untouched, yet its component's task
    // must end.
    root.SetActive(false);
    EXPECT_EQ(alive, 0);
    root.SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(c->RunningTaskCount(), 0);
}

TEST_F(TaskFixture, AnInactiveOwnerStartsNoTask) {
    bool ran = false;
    auto body = [](int& a, bool& r) -> Core::Task {
        r = true;
        Alive hold(a);
        co_await Core::NextFrame{};
    };
    owner->SetEnabled(false);
    // The refused task is dropped without running its first section. Its handle is invalid but
    // reports done, so code that waits for IsDone does not wait forever.
    Core::TaskHandle h = owner->StartTask(body(alive, ran));
    EXPECT_FALSE(h.IsValid());
    EXPECT_TRUE(h.IsDone());
    EXPECT_FALSE(ran);
    EXPECT_EQ(engine.tasks().Count(), 0);
}

TEST_F(TaskFixture, TaskHandleStopEndsOneTaskOnly) {
    int& a = alive;
    int& b = other;
    Core::TaskHandle ha = owner->StartTask(HoldForever(a));
    Core::TaskHandle hb = owner->StartTask(HoldForever(b));
    ha.Stop();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(ha.IsDone());
    EXPECT_FALSE(hb.IsDone());
    ha.Stop(); // again: nothing
    EXPECT_EQ(owner->RunningTaskCount(), 1);
    // A handle that was never given a task counts as done, and stopping it has no effect.
    Core::TaskHandle none;
    none.Stop();
    EXPECT_TRUE(none.IsDone());
    EXPECT_FALSE(none.IsValid());
}

TEST(TaskHandle, OutlivesItsEngine) {
    Core::TaskHandle h;
    int alive = 0;
    {
        // The node is destroyed before the engine and ends its task. The handle is declared
        // outside the block, so it is queried and stopped after both are gone.
        Core::Engine engine;
        Core::Node n("n");
        engine.AddRoot(&n);
        h = n.AddComponent<Core::Component>()->StartTask(HoldForever(alive));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(h.IsDone());
    h.Stop();
}

TEST_F(TaskFixture, TasksResumeInTheOrderTheyWereStarted) {
    std::string order;
    auto body = [](std::string& o, char tag) -> Core::Task {
        for (int i = 0; i < 3; ++i) {
            co_await Core::NextFrame{};
            o += tag;
        }
    };
    // Each task runs to its first wait as it is started. Every frame then adds one letter per task
    // in starting order, so three frames give "abc" three times.
    for (char tag : std::string("abc"))
        owner->StartTask(body(order, tag));
    engine.RunFrames(3);
    EXPECT_EQ(order, "abcabcabc");
}

namespace {
Core::Task Immediate(int& count) {
    ++count;
    co_return;
}
Core::Task ManyInSequence(int& count, int n, bool& done) {
    // Immediate ends without suspending, so the loop goes round inside a single StartTask call. If
    // each completion resumed the loop in a nested call, the stack would grow with n.
    for (int i = 0; i < n; ++i)
        co_await Immediate(count);
    done = true;
}
Core::Task DeepChain(int& count, int depth, bool waitAtBottom, int& alive) {
    // Created before the recursion, so all levels are counted while the bottom one waits. A start
    // at depth 50000 makes 50001 levels.
    Alive a(alive);
    ++count;
    if (depth > 0)
        co_await DeepChain(count, depth - 1, waitAtBottom, alive);
    else if (waitAtBottom)
        co_await Core::NextFrame{};
}
} // namespace

TEST_F(TaskFixture, FiftyThousandSubTasksInSequenceEndingAtOnceStayFlat) {
    int count = 0;
    bool done = false;
    Core::TaskHandle h = owner->StartTask(ManyInSequence(count, 50000, done));
    EXPECT_EQ(count, 50000);
    EXPECT_TRUE(done);
    EXPECT_TRUE(h.IsDone());
}

TEST_F(TaskFixture, AChainFiftyThousandDeepStaysFlatWhenRunAndWhenDestroyed) {
    int count = 0;
    // With no wait at the bottom, the whole chain is entered and unwound before StartTask returns.
    owner->StartTask(DeepChain(count, 50000, false, alive));
    EXPECT_EQ(count, 50001);
    EXPECT_EQ(alive, 0);

    count = 0;
    Core::TaskHandle h = owner->StartTask(DeepChain(count, 50000, true, alive));
    EXPECT_EQ(alive, 50001);
    engine.RunFrame(); // the bottom resumes, every level ends in the same frame
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(h.IsDone());

    h = owner->StartTask(DeepChain(count, 50000, true, alive));
    EXPECT_EQ(alive, 50001);
    h.Stop(); // destroyed innermost first
    EXPECT_EQ(alive, 0);
}

TEST_F(TaskFixture, AnExceptionInASubTaskReachesItsAwaiter) {
    std::string seen;
    auto thrower = []() -> Core::Task {
        co_await Core::NextFrame{};
        throw std::runtime_error("boom");
    };
    // The factory is taken by value, so its copy stays in the coroutine frame while the sub-task
    // is created and awaited.
    auto catcher = [](std::string& s, auto make) -> Core::Task {
        try {
            co_await make();
        } catch (const std::exception& e) {
            s = e.what();
        }
        // A co_await is not allowed inside a catch handler, so the wait comes after it. It shows
        // that the awaiter can still suspend after catching: "boom" is stored in frame 1 and
        // "+after" added in frame 2.
        co_await Core::NextFrame{};
        s += "+after";
    };
    owner->StartTask(catcher(seen, thrower));
    engine.RunFrames(2);
    EXPECT_EQ(seen, "boom+after");
}

TEST_F(TaskFixture, AnUncaughtExceptionEndsOnlyItsTask) {
    auto thrower = [](int& a) -> Core::Task {
        Alive hold(a);
        co_await Core::NextFrame{};
        throw std::runtime_error("expected in this test");
    };
    Core::TaskHandle h = owner->StartTask(thrower(alive));
    owner->StartTask(HoldForever(other));
    // The throw happens in frame 1 and must not leave RunFrames. The second frame shows that the
    // engine goes on with the other task.
    engine.RunFrames(2);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(TaskFixture, AConditionThatThrowsEndsOnlyItsTask) {
    auto body = [](int& a) -> Core::Task {
        Alive hold(a);
        // The condition returns false at the start and in frame 1, then throws in frame 2. That
        // happens while the engine polls it, not in the task's own code, and the task's locals
        // must still be destroyed.
        co_await Core::Until{[] {
            if (Core::Time::frameCount() == 2) throw std::runtime_error("expected: condition");
            return false;
        }};
    };
    Core::TaskHandle h = owner->StartTask(body(alive));
    owner->StartTask(HoldForever(other));
    engine.RunFrames(3);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(other, 1);
}
