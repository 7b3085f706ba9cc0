// bench-needs: velbo_art
// Start-up cost of the art: every sprite of the shipped theme rasterised at the size it is drawn in
// the 540 x 960 window (a board cell is about 58 pixels there; UI sprites are drawn 1:1), on worker
// threads as the game does it and on one thread for comparison; and at twice that density.
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "core/Theme.h"
#include "platform/art/SpriteRaster.h"

namespace {

constexpr float kCellPixels = 58.f;

// density: output pixels per logical pixel (2 on a 1080 x 1920 screen).
std::vector<Velbo::Art::RasterJob> ShippedSet(benchmark::State& state, float density) {
    const char* dir = std::getenv("VELBO_ASSETS_DIR");
    const std::string assets = dir ? dir : "assets";
    Core::Theme theme;
    std::string error;
    if (!theme.Load(assets, error)) {
        state.SkipWithError(error.c_str());
        return {};
    }
    std::vector<Velbo::Art::RasterJob> jobs;
    for (const auto& name : theme.SpriteNames()) {
        const Core::SpriteLook& look = *theme.FindSprite(name);
        const float k = density * (look.units == Core::SpriteUnits::WORLD ? kCellPixels : 1.f);
        jobs.push_back({look, std::max(1, static_cast<int>(std::lround(look.size.x * k))),
                        std::max(1, static_cast<int>(std::lround(look.size.y * k)))});
    }
    return jobs;
}

void BM_RasterizeWholeSet(benchmark::State& state) {
    const auto jobs = ShippedSet(state, static_cast<float>(state.range(1)));
    const int threads = static_cast<int>(state.range(0));
    std::int64_t pixels = 0;
    for (const auto& j : jobs)
        pixels += static_cast<std::int64_t>(j.pixelWidth) * j.pixelHeight;
    for (auto _ : state) {
        auto images = Velbo::Art::RasterizeAll(jobs, threads);
        benchmark::DoNotOptimize(images.data());
    }
    state.counters["sprites"] = static_cast<double>(jobs.size());
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
}
BENCHMARK(BM_RasterizeWholeSet)
    ->ArgNames({"threads", "density"})
    ->Args({1, 1})
    ->Args({static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), 1})
    ->Args({static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
