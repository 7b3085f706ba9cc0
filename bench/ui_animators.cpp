// bench-needs: velbo_ui
// Cost of one frame step of the animation sequences: a single eased tween, and the parallel
// composite of a busy screen (100 vector tweens).
#include <benchmark/benchmark.h>

#include <vector>

#include "ui/Animators.h"

namespace {
using namespace Velbo::UI::Animation;

// Long enough never to finish while measured.
constexpr float kForever = 1e9f;

void BM_StepEasedVectorTween(benchmark::State& state) {
    auto tween = Animators::AnimateVecotor({0, 0, 0}, {1, 2, 3}, kForever, Animators::easeOutBack);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tween->Step(1.f / 60.f));
        benchmark::DoNotOptimize(tween->Current());
    }
}
BENCHMARK(BM_StepEasedVectorTween);

void BM_StepParallelOf100(benchmark::State& state) {
    std::vector<IAnimationPtr> members;
    for (int i = 0; i < 100; ++i)
        members.push_back(Animators::AnimateVecotor({0, 0, 0}, {1, 1, 1}, kForever, Animators::easeOutQuad));
    auto all = Animators::RunInParallel(members);
    for (auto _ : state)
        benchmark::DoNotOptimize(all->Step(1.f / 60.f));
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StepParallelOf100);

} // namespace
