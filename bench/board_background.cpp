// bench-needs: velbo_board_background velbo_layout velbo_platform_sdl
// The board background: building its four meshes for a level (done once per level, with a linear
// search to weld the background's corners), and drawing them alone with the software renderer at
// 540 x 960 (the frame's strips repeat their texture ten times, so each is cut per repeat).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Theme.h"
#include "game_screen/background/BoardBGScene.h"
#include "game_screen/background/MBBoardBG.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "platform/sdl/SdlWindow.h"

namespace {

std::vector<Velbo::CellLayer1> Board(bool holes) {
    std::vector<Velbo::CellLayer1> cells(81, Velbo::CellLayer1{Velbo::ECELL_L1_TYPE::RANDOM_BRCIK});
    if (holes)
        for (int i : {10, 16, 40, 64, 70, 0, 8})
            cells[static_cast<std::size_t>(i)].Layer1 = Velbo::ECELL_L1_TYPE::NO_CELL;
    return cells;
}

void BM_BuildBoardBackground(benchmark::State& state) {
    const auto cells = Board(state.range(0) != 0);
    Velbo::MBBoardBG bg;
    for (auto _ : state) {
        bg.Build(cells);
        benchmark::DoNotOptimize(bg.Background().Vertices.data());
    }
    state.counters["pieces"] =
        static_cast<double>(bg.Edges().Vertices.size() + bg.OutCorners().Vertices.size() +
                            bg.InCorners().Vertices.size()) /
        4.0;
    state.SetLabel(state.range(0) ? "board with 7 holes" : "full board");
}
BENCHMARK(BM_BuildBoardBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawBoardBackgroundSoftware540x960(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    const char* dir = std::getenv("VELBO_ASSETS_DIR");
    Core::Theme::Instance().Load(dir ? dir : "assets", error);
    Velbo::Sdl::WindowOptions o;
    o.renderer = "software";
    o.fixedStep = true;
    Velbo::Sdl::SdlWindow window;
    if (!window.Open(o, nullptr, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Core::Engine engine;
    window.Attach(engine);
    Velbo::GameScreenLayout screen(&engine, 540, 960);
    Velbo::AddBoardBackground(screen.Board(), Core::Colour{0.1f, 0.14f, 0.31f, 1.f})->Build(Board(true));
    for (int i = 0; i < 5; ++i)
        window.RunFrame();
    for (auto _ : state) {
        window.Redraw();
        window.RunFrame();
    }
    state.counters["vertices"] = window.scene().vertexCount();
    state.counters["draw_calls"] = window.scene().batchCount();
}
BENCHMARK(BM_DrawBoardBackgroundSoftware540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
