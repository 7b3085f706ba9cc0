// bench-needs: velbo_gameplay
// Cost of one hint pass over a full 9 x 9 board (what the rules do four times a second): every
// brick gets the look of its group, every booster its combination marker.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/ItemFactory.h"
#include "board/SilentItemPresentation.h"
#include "board/visual/HeadlessVisualPool.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Random.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GameMove.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "gameplay/presentation/CellsSourceHints.h"

namespace {

using namespace Velbo;

// A level in play without a window, its board full of bricks of four colours drawn from a seed,
// with `boosters` of its cells holding rockets and bombs instead.
struct HintLevel {
    Core::Engine engine;
    HeadlessVisualPool pool;
    CellsSource cells{pool};
    SilentItemPresentation items;
    ItemEnv env{cells, items, {}};
    ItemFactory factory{env};
    CellsSourceHints looks{cells};
    BoardItems board;
    GoalsGame goals;
    GameMove moves;
    LevelSession session;
    GamePlay gp;
    std::vector<Goal> noGoals;
    std::unique_ptr<Core::Node> node = std::make_unique<Core::Node>("game");
    Core::Component* screen = node->AddComponent<Core::Component>();

    HintLevel(uint64_t seed, int boosters, bool drawLooks) {
        engine.AddRoot(node.get());
        auto& data = session.Data();
        Velbo::Level level;
        level.Moves = 30;
        level.ActiveColors.RED = level.ActiveColors.BLUE = level.ActiveColors.GREEN =
            level.ActiveColors.YELLOW = true;
        data.Level = level;
        session.Provider().SetItemFactory(&factory);
        session.Provider().Init(data.Level->ActiveColors);
        goals.Init(session, screen, {}, noGoals);
        moves.Init(session, {});
        if (drawLooks) gp.SetPresentation(nullptr, nullptr, &looks);

        board.Init(BOARD_CELLS, 0);
        Core::RandomSource rng(seed);
        const ECOLOR clrs[4] = {ECOLOR::RED, ECOLOR::BLUE, ECOLOR::GREEN, ECOLOR::YELLOW};
        for (int i = 0; i < BOARD_CELLS; ++i) {
            ItemPtr item;
            if (i % 9 == 4 && i / 9 < boosters) {
                item = (i / 9) % 2 == 0 ? ItemPtr(factory.Rocket(EROCKET_DIRECTION::VERTICAL))
                                        : ItemPtr(factory.Bomb());
            } else {
                item = factory.Brick(clrs[rng.Range(0, 4)]);
            }
            GPItemsProvider::_setPositionOnBoard(*item, i % BOARD_WIDTH, i / BOARD_WIDTH);
            board.InsertL1(i, item);
        }
        gp.Init(session, screen, board, goals, moves);
        gp.StartPlayBoard();
    }
    ~HintLevel() { node.reset(); }
};

// The rules' own cost: the look calls go to the no-op hints.
void BM_updateBoardHints(benchmark::State& state) {
    HintLevel lvl(11, static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        lvl.gp.updateBoardHints(true);
        benchmark::ClobberMemory();
    }
    if (lvl.gp._inShuffle) state.SkipWithError("the board had no move");
}
BENCHMARK(BM_updateBoardHints)->Arg(0)->Arg(9)->Repetitions(5)->ReportAggregatesOnly(true);

// With the looks written to the bricks' headless visuals, as on screen.
void BM_updateBoardHintsWithLooks(benchmark::State& state) {
    HintLevel lvl(11, static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        lvl.gp.updateBoardHints(true);
        benchmark::ClobberMemory();
    }
    if (lvl.gp._inShuffle) state.SkipWithError("the board had no move");
}
BENCHMARK(BM_updateBoardHintsWithLooks)->Arg(0)->Arg(9)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
