// Tasks stepped by hand, tasks taken over part-way, and engines on several threads.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Random.h"
#include "core/Task.h"
#include "core/Time.h"

namespace {

// Stamps a log entry with the current frame, so that comparing logs checks timing as well as
// order.
std::string At(const char* tag) {
    return std::string(tag) + ":" + std::to_string(Core::Time::frameCount());
}

// Steps its members side by side, one frame per frame, until all have ended.
Core::Task Parallel(std::vector<Core::Task> members) {
    for (;;) {
        bool running = false;
        // The |= steps every member on each round; a short-circuiting || would skip those after
        // the first one still running. Members that have ended just answer false.
        for (auto& m : members)
            running |= m.Step();
        if (!running) co_return;
        co_await Core::NextFrame{};
    }
}

Core::Task TwoFrames(std::vector<std::string>& log) {
    log.push_back(At("a-start"));
    co_await Core::NextFrame{};
    co_await Core::NextFrame{};
    log.push_back(At("a-end"));
}

Core::Task ShortWait(std::vector<std::string>& log, float s) {
    log.push_back(At("b-start"));
    co_await Core::Seconds{s};
    log.push_back(At("b-end"));
}

class Stepping : public ::testing::Test {
  protected:
    Stepping() {
        engine.AddRoot(&root);
        owner = root.AddComponent<Core::Component>();
    }
    std::vector<std::string> log;
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Component* owner = nullptr;
};

} // namespace

TEST_F(Stepping, AParallelCompositeStepsItsMembersWithinItsOwnFrames) {
    std::vector<Core::Task> members;
    members.push_back(TwoFrames(log));
    members.push_back(ShortWait(log, 0.05f)); // three frames at 1/60 s
    Core::TaskHandle h = owner->StartTask(Parallel(std::move(members)));
    EXPECT_EQ(log, (std::vector<std::string>{"a-start:0", "b-start:0"}));
    // TwoFrames ends in frame 2, but the composite goes on for the other member. In frame 3 that
    // one ends too, and Parallel returns within the same step, so the handle is done without a
    // further frame.
    engine.RunFrames(2);
    EXPECT_EQ(log.back(), "a-end:2");
    EXPECT_FALSE(h.IsDone());
    engine.RunFrame();
    EXPECT_EQ(log.back(), "b-end:3");
    EXPECT_TRUE(h.IsDone());
}

TEST_F(Stepping, EachStepIsOneFrameForFrameWaits) {
    auto body = [](int& n) -> Core::Task {
        ++n;
        co_await Core::NextFrame{};
        ++n;
        co_await Core::EndOfFrame{};
        ++n;
    };
    int n = 0;
    // Creating the task runs nothing yet; the first Step runs the body up to its first wait, which
    // takes n from 0 to 1.
    Core::Task t = body(n);
    EXPECT_TRUE(t.Step());
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(t.Step()); // no engine frame in between: a step is a frame
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(t.Step());
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(t.Step());
    EXPECT_TRUE(t.IsDone());
    Core::Task empty;
    EXPECT_FALSE(empty.Step());
}

TEST_F(Stepping, ConditionsAndSecondsAreCheckedOnEachStep) {
    bool go = false;
    auto body = [](bool& g, std::vector<std::string>& l) -> Core::Task {
        co_await Core::Until{[&g] { return g; }};
        l.push_back(At("until"));
        co_await Core::Seconds{0.1f};
        l.push_back(At("seconds"));
    };
    Core::Task t = body(go, log);
    for (int i = 0; i < 3; ++i) {
        t.Step();
        engine.RunFrame();
    }
    EXPECT_TRUE(log.empty());
    go = true;
    // The three rounds above brought the frame count to 3, where the condition now passes. The 0.1
    // s wait that follows takes six frames at 1/60 s, so it ends in frame 9.
    while (t.Step())
        engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"until:3", "seconds:9"}));
}

TEST_F(Stepping, StepRethrowsTheExceptionThatEndedTheTask) {
    auto body = []() -> Core::Task {
        co_await Core::NextFrame{};
        throw std::runtime_error("step");
    };
    Core::Task t = body();
    EXPECT_TRUE(t.Step());
    // The exception leaves through the Step that resumed the body, and the task counts as ended
    // afterwards.
    EXPECT_THROW(t.Step(), std::runtime_error);
    EXPECT_TRUE(t.IsDone());
}

TEST_F(Stepping, ATaskTakenOverPartWayKeepsItsCurrentWait) {
    auto adopt = [](Core::Task t, std::vector<std::string>& l) -> Core::Task {
        l.push_back(At("adopt"));
        // Moving t hands over a coroutine that may already be waiting. Its wait is not begun
        // again: a restarted one would put a-end in frame 4 instead of 3.
        co_await std::move(t);
        l.push_back(At("adopted-end"));
    };
    Core::Task a = TwoFrames(log);
    a.Step(); // frame 0: first section, waits one frame
    engine.RunFrames(2);
    owner->StartTask(adopt(std::move(a), log)); // its wait is long due: goes on at once
    Core::Task b = ShortWait(log, 1.f);
    b.Step(); // frame 2: waits until frame 62
    owner->StartTask(adopt(std::move(b), log));
    engine.RunFrames(70);
    // The first one resumed at frame 2 and still had its second frame wait to do.
    EXPECT_EQ(log, (std::vector<std::string>{"a-start:0", "adopt:2", "b-start:2", "adopt:2", "a-end:3",
                                             "adopted-end:3", "b-end:62", "adopted-end:62"}));
}

TEST(StepWithoutEngine, TimeDoesNotAdvanceButFrameWaitsDo) {
    std::vector<std::string> log;
    // A new thread has no current engine, even though other tests create engines on the main one.
    // The join comes before log is read.
    std::thread([&] {
        ASSERT_EQ(Core::Engine::Current(), nullptr);
        auto body = [](std::vector<std::string>& l) -> Core::Task {
            co_await Core::NextFrame{};
            l.push_back("frame");
            co_await Core::Seconds{0.01f};
            l.push_back("seconds");
        };
        Core::Task t = body(log);
        // The first step reaches the frame wait, the second logs and begins the 0.01 s wait. The
        // other eight see no time pass, so that wait does not end.
        for (int i = 0; i < 10; ++i)
            t.Step();
        EXPECT_FALSE(t.IsDone());
        EXPECT_EQ(Core::Time::deltaTime(), 0.f);
    }).join();
    EXPECT_EQ(log, std::vector<std::string>{"frame"});
}

namespace {
// One bot run: waits of scaled time, game draws and frame numbers recorded by a task.
std::vector<int> BotRun(uint64_t seed) {
    // Seeding comes before any draw, so a run depends on its seed alone and not on what its thread
    // drew earlier.
    Core::Random::SeedAll(seed);
    Core::Engine engine;
    Core::Node root("bot");
    engine.AddRoot(&root);
    std::vector<int> out;
    auto body = [](std::vector<int>& o) -> Core::Task {
        for (int i = 0; i < 50; ++i) {
            co_await Core::Seconds{Core::Random::Range(0.f, 0.2f)};
            // Packs timing and draw into one number: frame 37 with draw 5 gives 3705. The draw
            // stays below 100, so a change in either shows up in the comparison.
            o.push_back(Core::Time::frameCount() * 100 + Core::Random::Range(0, 100));
        }
    };
    root.AddComponent<Core::Component>()->StartTask(body(out));
    // An extra -1 makes the size check or the comparison fail if this thread's current engine is
    // not the one made here.
    if (Core::Engine::Current() != &engine) out.push_back(-1);
    // Fifty waits of at most 0.2 s, about 12 frames each, need some 600 frames, so 1000 let the
    // task finish.
    engine.RunFrames(1000);
    return out;
}
} // namespace

TEST(EnginesOnThreads, RunIndependentlyAndGiveTheSameResultAsAlone) {
    const std::vector<int> alone = BotRun(99);
    ASSERT_EQ(alone.size(), 50u);
    // Sized up front because each thread writes only its own element; growing the vector while
    // they run would move the elements. Even indexes use seed 7, odd ones 99.
    std::vector<std::vector<int>> results(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] { results[i] = BotRun(i % 2 ? 99 : 7); });
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < results.size(); i += 2)
        EXPECT_EQ(results[i], results[0]);
    for (size_t i = 1; i < results.size(); i += 2)
        EXPECT_EQ(results[i], alone);
    // Different seeds must differ, or the equalities above would also hold for a run that ignored
    // its seed.
    EXPECT_NE(results[0], alone);
}
