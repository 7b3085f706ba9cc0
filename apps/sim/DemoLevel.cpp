/*
 * Builds a fixed level and lets a greedy player play it, drawing the board as text after each tap.
 * RunDemo settles a new SimRunner, then repeats: ask CandidateTaps for the possible taps, score
 * them with GreedyScore, tap the best one and print the state. It returns 0 however the game ends,
 * and 2 if the runner reports an error at the start.
 */
#include "apps/sim/DemoLevel.h"

#include <ostream>
#include <string>

#include "apps/sim/SimBots.h"
#include "apps/sim/SimRunner.h"
#include "board/BoardItems.h"
#include "board/items/BoosterItems.h"

namespace Velbo::Sim {
namespace {

// The empty and released cases come first, so the later tests can rely on a live item.
char glyph(const ABSItem* item) {
    if (!item || item->IsReleased()) return '.';
    const EItem k = item->ItemType;
    // Uses the item's enum value as an index into the letters, so coloured bricks must keep the
    // values 0 to 5 in this order.
    if (BoardItems::isColoredBrick(k)) return "RYPBOG"[ToInt(k)];
    if (k == EItem::ROCKET) {
        // The direction belongs to RocketItem, not to the base item; if the cast fails the rocket
        // is drawn as horizontal.
        const auto* r = dynamic_cast<const RocketItem*>(item);
        return r && r->Direction == EROCKET_DIRECTION::VERTICAL ? '|' : '-';
    }
    if (k == EItem::BOMB) return '*';
    if (BoardItems::isColoredBall(k)) return '@';
    if (k == EItem::NO_CELL) return ' ';
    // Not '#': that is a hole in level files.
    if (k == EItem::BOX) return 'X';
    if (k == EItem::BALOON) return 'o';
    return '?';
}

void drawBoard(const SimRunner& r, std::ostream& out) {
    const BoardItems& b = r.Board();
    // Row 0 is the bottom of the board, so the rows are printed from the highest down.
    for (int y = BOARD_WIDTH - 1; y >= 0; --y) {
        out << "  ";
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            // The layer may hold fewer cells than the board; an index past its end is drawn as an
            // empty cell.
            const int idx = y * BOARD_WIDTH + x;
            out << glyph(idx < b.L1Length() ? b.GetAtL1Index(idx).get() : nullptr) << ' ';
        }
        out << '\n';
    }
}

} // namespace

Level DemoLevel() {
    Level level;
    level.ActiveColors.RED = level.ActiveColors.YELLOW = level.ActiveColors.BLUE = level.ActiveColors.GREEN =
        true;
    level.Moves = 20;
    // The goals match what is placed below: four BOX_1 and two BOX_2 make 6, and two rows with two
    // balloons each make 4. Changing the cells means changing these counts and the text in
    // RunDemo.
    level.Goals = {Goal{EGOAL::BOX, 6}, Goal{EGOAL::BALOON, 4}, Goal{EGOAL::RED_BRICK, 25}};
    // Must come before the single cells below, since assign replaces the whole list. A cell's
    // index is row * BOARD_WIDTH + column.
    level.CellsLayer1.assign(BOARD_CELLS, CellLayer1{ECELL_L1_TYPE::RANDOM_BRCIK});
    for (int x : {1, 3, 5, 7})
        level.CellsLayer1[static_cast<size_t>(2 * BOARD_WIDTH + x)].Layer1 = ECELL_L1_TYPE::BOX_1;
    for (int x : {0, 8})
        level.CellsLayer1[static_cast<size_t>(5 * BOARD_WIDTH + x)].Layer1 = ECELL_L1_TYPE::BOX_2;
    for (int x : {2, 6})
        level.CellsLayer1[static_cast<size_t>(6 * BOARD_WIDTH + x)].Layer1 = ECELL_L1_TYPE::BALOON;
    for (int x : {3, 5})
        level.CellsLayer1[static_cast<size_t>(4 * BOARD_WIDTH + x)].Layer1 = ECELL_L1_TYPE::BALOON;
    return level;
}

int RunDemo(std::ostream& out, std::ostream& err) {
    // Level number 1, seed 7 and ease 0 are fixed.
    SimRunner runner({DemoLevel(), 1, 7, 0, nullptr});
    if (!runner.Error().empty()) {
        err << "velbo-sim: demo level: " << runner.Error() << "\n";
        return 2;
    }
    out << "Velbo demo: a greedy player on the built-in board (R Y B G bricks, X boxes, o balloons,\n"
           "- | rockets, * bombs, @ colour balls). Goals: 6 boxes, 4 balloons, 25 red bricks in 20 "
           "moves.\n\n";
    runner.Settle();
    drawBoard(runner, out);
    // The limit of 40 is twice the level's 20 moves, as rounds spent waiting for a tappable board
    // count too.
    for (int move = 1; move <= 40 && !runner.IsWon() && !runner.IsLost(); ++move) {
        const auto taps = CandidateTaps(runner);
        if (taps.empty()) {
            runner.Settle();
            runner.Frames(30);
            continue;
        }
        Tap best = taps.front();
        // Lower than the scores in use, so the first tap is always taken. The strict comparison
        // keeps the earlier tap on a tie.
        double bestScore = -1e9;
        for (const Tap& t : taps)
            if (const double s = GreedyScore(runner, t); s > bestScore) {
                bestScore = s;
                best = t;
            }
        runner.Tap(best.x, best.y);
        out << "\ntap (" << best.x << ", " << best.y << ")  moves left " << runner.MovesLeft() << "  score "
            << runner.Score() << "  goals left " << runner.GoalsLeft() << "\n";
        drawBoard(runner, out);
    }
    // "Stopped." appears when the 40 rounds run out with the game still open.
    out << "\n" << (runner.IsWon() ? "Level won." : runner.IsLost() ? "Out of moves." : "Stopped.") << "\n";
    return 0;
}

} // namespace Velbo::Sim
