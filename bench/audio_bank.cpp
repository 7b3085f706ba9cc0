// bench-needs: velbo_audio
// Time to render the whole sound bank (what start-up does on worker threads), and single clips.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/audio/BankRenderer.h"
#include "core/audio/SoundBank.h"

namespace {

const Core::Audio::SoundBank& Bank() {
    static const Core::Audio::SoundBank bank = [] {
        Core::Audio::SoundBank b;
        std::string error;
        const char* env = std::getenv("VELBO_ASSETS_DIR");
        if (!b.Load(env && *env ? env : "assets", error))
            std::fprintf(stderr, "audio_bank: %s\n", error.c_str());
        return b;
    }();
    return bank;
}

// Wall time until every clip is ready, on the given number of worker threads.
void BM_RenderWholeBank(benchmark::State& state) {
    if (Bank().ClipNames().empty()) return state.SkipWithError("no sound bank (run from the project root)");
    for (auto _ : state) {
        Core::Audio::BankRenderer r(Bank(), 44100, static_cast<int>(state.range(0)));
        r.WaitAll();
    }
    state.counters["clips"] = static_cast<double>(Bank().ClipNames().size());
}
BENCHMARK(BM_RenderWholeBank)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Until every effect is ready (music still rendering): what the first sounds of a screen wait for.
void BM_RenderEffects(benchmark::State& state) {
    if (Bank().ClipNames().empty()) return state.SkipWithError("no sound bank (run from the project root)");
    std::vector<std::string> effects;
    for (const std::string& n : Bank().ClipNames())
        if (!Bank().IsMusic(n)) effects.push_back(n);
    for (auto _ : state) {
        auto r = std::make_unique<Core::Audio::BankRenderer>(Bank(), 44100, static_cast<int>(state.range(0)));
        for (const std::string& n : effects)
            benchmark::DoNotOptimize(r->Wait(n));
        state.PauseTiming(); // the music finishing in the destructor is not part of it
        r.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderEffects)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderClip(benchmark::State& state, const char* clip) {
    const Core::Audio::ClipRecipe* r = Bank().Find(clip);
    if (!r) return state.SkipWithError("clip missing");
    for (auto _ : state)
        benchmark::DoNotOptimize(Core::Audio::RenderClip(*r, 44100));
    state.counters["audio_s"] = r->length;
}
BENCHMARK_CAPTURE(BM_RenderClip, Match1, "Match1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, Bomb, "Bomb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, LevelWon, "LevelWon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, MusicMap, "MusicMap")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, MusicGame1, "MusicGame1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, MusicGame2, "MusicGame2")->Unit(benchmark::kMillisecond);

} // namespace
