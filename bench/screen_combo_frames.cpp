// bench-needs: velbo_game_screen velbo_platform_sdl
// CPU time per frame of the game screen during its heaviest moment: two colour balls fired on a
// full board with obstacles (game_screen/screen/tests/ComboBoard.h), from the tap until the board
// is quiet again, refill included. "Update" runs the engine's frame without a window; "UpdateDraw"
// runs the same frames through the SDL window with the software renderer at 1080 x 1920 (dummy
// video driver without a display). Each iteration restarts the level, waits for a quiet board,
// then taps through the rules' command; the first play is a warm-up (sprites rasterised, pools
// grown) and is not counted. Counters: p50 / p99 / max milliseconds of one frame, frames counted,
// and the CPU of one quiet frame after the combination (what an unchanged screen costs); with the
// window, the share of frames drawn and the share of the window a drawn frame redrew.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Theme.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/screen/tests/ComboBoard.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace Velbo;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

struct Figures {
    std::vector<double> combo; // ms per frame from the tap to a quiet board
    std::vector<double> quiet; // ms per frame of a quiet board
};

// One play: restart the level, settle, tap the colour ball, run until quiet again.
bool PlayCombo(GameScreen& screen, const std::function<void()>& frame, Figures* out, std::string& error) {
    MBGame& game = screen.Game();
    game.AfterExit(); // the previous play (nothing on a fresh screen)
    ScreenTests::SetComboLevel();
    game.Seed = 7;
    if (!game.StartTask(game.BeforeEnter()).IsValid()) {
        error = "the level did not start";
        return false;
    }
    for (int i = 0; i < 600 && (game.InEnter() || !game.Rules().IsQuiet()); ++i)
        frame();
    const int scoreBefore = game.Rules().Score();
    if (!game.Rules().Tap(ScreenTests::COMBO_X, ScreenTests::COMBO_Y)) {
        error = "the colour ball could not be tapped";
        return false;
    }
    // Two frames at least: the tap's own frame may already look quiet to the rules.
    for (int i = 0; i < 3000; ++i) {
        const double t0 = ThreadCpuMs();
        frame();
        const double ms = ThreadCpuMs() - t0;
        if (out) out->combo.push_back(ms);
        if (i > 1 && game.Rules().IsQuiet()) break;
    }
    if (!game.Rules().IsQuiet()) {
        error = "the board did not settle after the combination";
        return false;
    }
    // Only two or more colour balls fired together score 500 (one alone 100, other pairs 300 at most).
    if (game.Rules().Score() - scoreBefore < 500) {
        error = "the tap did not fire the two colour balls";
        return false;
    }
    for (int i = 0; i < 60; ++i) {
        const double t0 = ThreadCpuMs();
        frame();
        if (out) out->quiet.push_back(ThreadCpuMs() - t0);
    }
    return true;
}

void Report(benchmark::State& state, const Figures& f) {
    state.counters["p50_ms"] = Percentile(f.combo, 0.50);
    state.counters["p99_ms"] = Percentile(f.combo, 0.99);
    state.counters["max_ms"] = Percentile(f.combo, 1.0);
    state.counters["frames"] = static_cast<double>(f.combo.size());
    state.counters["quiet_p50_ms"] = Percentile(f.quiet, 0.50);
}

void LoadTheme() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    std::string error;
    const char* dir = std::getenv("VELBO_ASSETS_DIR");
    if (!Core::Theme::Instance().Load(dir ? dir : "assets", error))
        std::fprintf(stderr, "screen_combo_frames: %s\n", error.c_str());
}

void BM_ComboFrameUpdate(benchmark::State& state) {
    LoadTheme();
    Core::Engine engine;
    engine.clock().SetFixedStep(true);
    auto screen = GameScreen::Create(engine, 1080, 1920);
    auto frame = [&] { engine.RunFrame(); };
    std::string error;
    Figures figures;
    if (!PlayCombo(*screen, frame, nullptr, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        if (!PlayCombo(*screen, frame, &figures, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    Report(state, figures);
}

// A hidden 1080x1920 software window at fixed steps (the dummy driver without a display).
bool OpenSoftwareWindow(Sdl::SdlWindow& window, std::string& error) {
    LoadTheme();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    return window.Open(Sdl::WindowOptions::Offscreen(1080, 1920), nullptr, error);
}

void BM_ComboFrameUpdateDrawSoftware1080x1920(benchmark::State& state) {
    Sdl::SdlWindow window;
    std::string error;
    if (!OpenSoftwareWindow(window, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Core::Engine engine;
    window.Attach(engine);
    const Core::Vector2Int px = window.screenSize();
    auto screen = GameScreen::Create(engine, px.x, px.y);
    // Share of the window each drawn frame redrew (the rest kept from the frame before).
    double redrawn = 0.0;
    long redraws = 0;
    bool counting = false;
    auto frame = [&] {
        const long drawn = window.stats().drawn;
        window.RunFrame();
        if (!counting || window.stats().drawn == drawn) return;
        redrawn += static_cast<double>(window.scene().lastDrawnPixels()) / (static_cast<double>(px.x) * px.y);
        ++redraws;
    };
    Figures figures;
    if (!PlayCombo(*screen, frame, nullptr, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    counting = true;
    const long drawnBefore = window.stats().drawn, framesBefore = window.stats().frames;
    for (auto _ : state)
        if (!PlayCombo(*screen, frame, &figures, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    Report(state, figures);
    state.counters["drawn_share"] = static_cast<double>(window.stats().drawn - drawnBefore) /
                                    static_cast<double>(std::max(1L, window.stats().frames - framesBefore));
    state.counters["redrawn_share"] = redraws ? redrawn / static_cast<double>(redraws) : 0.0;
    state.SetLabel(window.rendererName() + " " + std::to_string(px.x) + "x" + std::to_string(px.y));
}

// One frame of the settled board through the window: the walk that finds nothing changed.
void BM_QuietFrameSoftware1080x1920(benchmark::State& state) {
    Sdl::SdlWindow window;
    std::string error;
    if (!OpenSoftwareWindow(window, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Core::Engine engine;
    window.Attach(engine);
    const Core::Vector2Int px = window.screenSize();
    auto screen = GameScreen::Create(engine, px.x, px.y);
    auto frame = [&] { window.RunFrame(); };
    if (!PlayCombo(*screen, frame, nullptr, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const long drawn = window.stats().drawn;
    for (auto _ : state)
        window.RunFrame();
    state.counters["drawn"] = static_cast<double>(window.stats().drawn - drawn);
}

BENCHMARK(BM_ComboFrameUpdate)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ComboFrameUpdateDrawSoftware1080x1920)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_QuietFrameSoftware1080x1920)->Unit(benchmark::kMicrosecond);

} // namespace
