// Frame loop and task scheduler costs: many waiting tasks per frame, sub-task chains, a scene walk.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <memory>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"

namespace {

Core::Task Loop() {
    for (;;)
        co_await Core::NextFrame{};
}
Core::Task SecondsLoop() {
    for (;;)
        co_await Core::Seconds{0.25f};
}
Core::Task Leaf() {
    co_return;
}
Core::Task WaitOneFrame(int& ended) {
    co_await Core::NextFrame{};
    ++ended;
}
Core::Task Chain(int n) {
    for (int i = 0; i < n; ++i)
        co_await Leaf();
}

// One frame with N tasks that resume every frame.
void BM_FrameWithTasks(benchmark::State& state) {
    Core::Engine engine;
    Core::Node root("root");
    engine.AddRoot(&root);
    auto* owner = root.AddComponent<Core::Component>();
    for (int i = 0; i < state.range(0); ++i)
        owner->StartTask(i % 2 ? Loop() : SecondsLoop());
    for (auto _ : state)
        engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTasks)->Arg(10)->Arg(100)->Arg(1000);

// Starting a task that runs N sub-tasks ending at once.
void BM_SubTasksEndingAtOnce(benchmark::State& state) {
    Core::Engine engine;
    Core::Node root("root");
    engine.AddRoot(&root);
    auto* owner = root.AddComponent<Core::Component>();
    for (auto _ : state)
        owner->StartTask(Chain(static_cast<int>(state.range(0))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubTasksEndingAtOnce)->Arg(100)->Arg(10000);

// Starting a task that waits a frame, as a tap starts its gathering: the start alone is timed
// (every 64 starts a frame ends them, untimed). Heap allocations per start are reported; once the
// frame pool and the lists are warm there should be none.
void BM_StartTaskThatWaits(benchmark::State& state) {
    Core::Engine engine;
    Core::Node root("root");
    engine.AddRoot(&root);
    auto* owner = root.AddComponent<Core::Component>();
    int ended = 0, started = 0;
    for (int i = 0; i < 256; ++i) // warm the pool and the lists
        owner->StartTask(WaitOneFrame(ended));
    engine.RunFrame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = BenchAlloc::Count();
        owner->StartTask(WaitOneFrame(ended));
        allocations += BenchAlloc::Count() - before;
        if (++started % 64 == 0) {
            state.PauseTiming();
            engine.RunFrame();
            state.ResumeTiming();
        }
    }
    engine.RunFrame();
    state.counters["heap_allocs_per_start"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["ended"] = static_cast<double>(ended);
}
BENCHMARK(BM_StartTaskThatWaits);

// One frame over a board-sized scene: 81 cells with one component each under one root.
void BM_FrameSceneWalk(benchmark::State& state) {
    struct Cell : Core::Component {
        int n = 0;
        void Update() override { ++n; }
    };
    Core::Engine engine;
    Core::Node root("board");
    engine.AddRoot(&root);
    for (int i = 0; i < 81; ++i)
        root.CreateChild("cell")->AddComponent<Cell>();
    for (auto _ : state)
        engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * 81);
}
BENCHMARK(BM_FrameSceneWalk);

} // namespace
