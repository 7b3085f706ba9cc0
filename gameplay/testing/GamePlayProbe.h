#pragma once
// A look inside the rules' areas for the unit tests of one area's own steps (a fill's order, a
// bubble's target, a spread that waits for the falling). Tests of what a player sees go through
// GamePlay's commands and queries instead.
#include <vector>

#include "gameplay/GamePlay.h"

namespace Velbo::Testing {

struct GamePlayProbe {
    static RulesCore& Core(GamePlay& g) { return g._core; }
    static TapRules& Tap(GamePlay& g) { return g._tap; }
    static FallingRules& Falling(GamePlay& g) { return g._falling; }
    static BoosterRules& Boosters(GamePlay& g) { return g._boosters; }
    static CombinationRules& Combinations(GamePlay& g) { return g._combos; }
    static StatusRules& Status(GamePlay& g) { return g._status; }
    static ObstacleTurns& Obstacles(GamePlay& g) { return g._obstacles; }
    static HintRules& Hints(GamePlay& g) { return g._hints; }

    // Area state the tests read or set up.
    static std::vector<std::vector<ItemPtr>>& FallingLists(GamePlay& g) { return g._falling._fallingItems; }
    static std::vector<bool>& MarkedColumns(GamePlay& g) { return g._falling._cols_check_falling; }
    static int LastBlastId(const GamePlay& g) { return g._boosters._bsts_id; }
    static int WaitingSpreadCell(const GamePlay& g) { return g._obstacles._wait_finish_falling_and_s_t_idx; }
    static bool SpreadsThisTurn(const GamePlay& g) { return g._obstacles._canSpreadInThisTurn; }
    static const std::vector<int>& BubbleTargets(const GamePlay& g) { return g._obstacles._in_anims_idxto; }
    static int BubblesToCreate(const GamePlay& g) { return g._obstacles._bubbles_should_create; }
    // A state set directly, as if the rules had reached it.
    static void SetStatus(GamePlay& g, GameStatus s) { g._status.GPStatus = s; }
    static void SetFalling(GamePlay& g, bool falling) { g._falling._inFalling = falling; }
    static void SetShuffling(GamePlay& g, bool shuffling) { g._hints._inShuffle = shuffling; }
    static const std::vector<int>& BubbleCells(const GamePlay& g) { return g._obstacles._idxs_for_bblsm; }
};

} // namespace Velbo::Testing
