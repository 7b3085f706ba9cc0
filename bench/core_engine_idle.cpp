// An idle frame of the engine: a small scene whose components do nothing, no tasks. The frame must
// not allocate (the walk reuses its storage); allocations per frame are reported as a counter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/Engine.h"
#include "core/Node.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacements of the global allocator; g++ cannot see that new and delete pair up here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Idle : Core::Component {};

void BM_IdleEngineFrame(benchmark::State& state) {
    Core::Engine engine;
    Core::Node root("root");
    engine.AddRoot(&root);
    // A screen's worth of idle objects: a few nodes with a component each.
    for (int i = 0; i < state.range(0); ++i)
        root.CreateChild("n")->AddComponent<Idle>();
    engine.AddLateWork([] {});
    engine.SetInputHook([] {});
    engine.SetRenderHook([] {});
    engine.RunFrames(3); // storage grows once
    const long before = g_allocations.load();
    for (auto _ : state)
        engine.RunFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleEngineFrame)->Arg(0)->Arg(1)->Arg(8);

} // namespace
