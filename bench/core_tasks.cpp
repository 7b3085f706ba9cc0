// Frame loop and task scheduler costs: many waiting tasks per frame, sub-task chains, a scene walk.
#include <benchmark/benchmark.h>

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
