#pragma once
// A level in play without a window, for the rules' benchmarks: the engine, a visual pool, the
// item factory, the board, goals, moves, the session and the rules, whose frame tasks run on one
// component. No goals unless a level set up through SetUp brings them.
#include <initializer_list>
#include <memory>
#include <vector>

#include "board/ItemFactory.h"
#include "board/SilentItemPresentation.h"
#include "board/visual/HeadlessVisualPool.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GameMove.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "gameplay/LevelSetup.h"

namespace Velbo::Testing {

template <class Pool = HeadlessVisualPool> struct HeadlessLevel {
    // Declared so that the component (and with it every frame task) goes first, then the rules,
    // then the board, then what the items need.
    Core::Engine engine;
    Pool pool;
    CellsSource cells{pool};
    SilentItemPresentation items;
    ItemEnv env{cells, items, {}};
    ItemFactory factory{env};
    BoardItems board;
    GoalsGame goals;
    GameMove moves;
    LevelSession session;
    GamePlay gp;
    std::vector<Goal> noGoals;
    std::unique_ptr<Core::Node> node = std::make_unique<Core::Node>("game");
    Core::Component* screen = node->AddComponent<Core::Component>();

    // A level of the given colours and moves, with an empty 9 x 9 board; play not started.
    explicit HeadlessLevel(std::initializer_list<ECOLOR> colours = {ECOLOR::RED, ECOLOR::BLUE},
                           int levelMoves = 250)
        : _moves(levelMoves) {
        engine.AddRoot(node.get());
        Level level;
        level.Moves = static_cast<uint8_t>(levelMoves);
        for (const ECOLOR c : colours)
            level.ActiveColors.Set(c, true);
        session.Data().Level = level;
        session.Provider().SetItemFactory(&factory);
        session.Provider().Init(session.Data().Level->ActiveColors);
        goals.Init(session, screen, {}, noGoals);
        moves.Init(session, {});
        board.Init(BOARD_CELLS, 0);
    }
    ~HeadlessLevel() { node.reset(); }
    HeadlessLevel(const HeadlessLevel&) = delete;
    HeadlessLevel& operator=(const HeadlessLevel&) = delete;

    // Every cell of layer 1 from make(x, y); what stood there is released first. The moves are
    // filled up again.
    template <class F> void Fill(F&& make) {
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (const ItemPtr& old = board.GetAtL1Index(i); old && !old->IsReleased()) old->Release();
            ItemPtr item = make(i % BOARD_WIDTH, i / BOARD_WIDTH);
            if (item) GPItemsProvider::_setPositionOnBoard(*item, i % BOARD_WIDTH, i / BOARD_WIDTH);
            board.InsertL1(i, std::move(item));
        }
        session.Data().MovesLeft = _moves;
    }
    // The rules started on the board as it stands; taps open.
    void Play() {
        gp.Init(session, screen, board, goals, moves);
        gp.StartPlayBoard();
    }
    // The level left: its tasks stopped, the rules released, the board emptied, every visual back.
    void End() {
        screen->StopAllTasks();
        gp.EndOfGameReleaseAll();
        for (int i = 0; i < board.L1Length(); ++i)
            board.InsertL1(i, nullptr);
        for (int i = 0; i < board.L2Length(); ++i)
            board.InsertL2(i, nullptr);
        pool.EndOfLevel();
    }
    // A shipped or made-up level built from its cell codes, as the game starts one.
    BoardBuild SetUp(const Level& level, int easeValue = 4) {
        return SetUpLevel(session, level, easeValue, board, goals, moves, gp, screen);
    }
    // Frames until the board is quiet, at most limit; answers the frames run.
    int Settle(int limit = 2000) {
        int n = 0;
        do {
            engine.RunFrame();
            ++n;
        } while (!gp.IsQuiet() && n < limit);
        return n;
    }

  private:
    int _moves;
};

} // namespace Velbo::Testing
