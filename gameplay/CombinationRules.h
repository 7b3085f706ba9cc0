#pragma once
// Colour balls and the combinations of boosters: the gathering onto the tapped cell, then the
// timeline that paces the blasts. Every task takes its locks in its first section.
#include <vector>

#include "gameplay/RulesCore.h"

namespace Velbo {

class CombinationRules : public RulesConstants {
  public:
    explicit CombinationRules(RulesCore& core) : _c(core) {}

    Core::Task ColorBallAlone(int x, int y, EItem itemType);
    // Takes the boosters off the board and moves them onto the tapped cell in 0.3 s, then
    // releases them.
    Core::Task GatherAndReleaseBoosters(int clicked_x, int clicked_y, std::vector<int> boosts);
    Core::Task RocketAndRocket(int x, int y, std::vector<int> boosts);
    Core::Task BombAndRocket(int x, int y, std::vector<int> boosts);
    Core::Task BombAndBomb(int x, int y, std::vector<int> boosts);
    Core::Task ColorBallWithRocketsOrBombs(int clicked_x, int clicked_y, EItem color_ball_item,
                                           std::vector<int> boosts, bool put_bomb);
    Core::Task ColorBallAndColorBall(int x, int y, std::vector<int> boosts);
    // A colour ball's blast on its targets (in the timeline's order) as one match of kind target.
    void ColorBallBlast(EItem target, const std::vector<Core::Vector2Int>& targets, int x);

  private:
    RulesCore& _c;
};

} // namespace Velbo
