#pragma once
// Boosters: the tap on a booster, the booster group it gathers, a blast reaching a cell, the bomb,
// the rocket flight and the lists of boosters fired one by one.
#include <optional>
#include <vector>

#include "gameplay/RulesCore.h"

namespace Velbo {

namespace Testing {
struct GamePlayProbe;
}

class BoosterRules : public RulesConstants {
  public:
    explicit BoosterRules(RulesCore& core);

    // What a tapped booster gathers: itself and every unwrapped booster it touches through
    // boosters, tapped cell first.
    struct BoostsFloodfillResult {
        int BombCount = 0;
        int RocketsCount = 0;
        int ColoredBall = 0;
        EItem ColoredBallType = EItem::NO_CELL; // the first colour ball met
        std::vector<int> GatheredBoosts;
    };

    // A tap on the booster of cell (x, y): a single booster fires, a group fires as a combination.
    void BoosterTapped(int x, int y, int clicked_index);
    BoostsFloodfillResult BoosterGroupAt(int index);
    // A blast of id bst_id reaches cell (cell_x, cell_y): a wrap jelly over it takes the hit,
    // otherwise its item is cleared, hit or set off. Cells off the board are ignored. A brick's
    // column is not marked: the blast that called marks it.
    void BlastReachesCell(int cell_x, int cell_y, int bst_id);
    // One bomb explosion with a new id, chained bombs included, all within this call.
    void ExplodeBomb(int cell_x, int cell_y, int index, ItemPtr bombItem);
    // One rocket flight paced by its timeline; a_bst_id: the id to use, or a new one.
    Core::Task FireRocket(int start_x, int start_y, EROCKET_DIRECTION direction, std::optional<int> a_bst_id);
    // Fire a list of boosters one by one, 0.2 s apart; a falling one is looked for again.
    // The rockets' flights are sub-tasks of owner.
    Core::Task fireRockets(std::vector<ItemPtr> rocketsToFire, Core::SubTasks& owner);
    Core::Task FireBombs(std::vector<ItemPtr> bombsToFire);
    // Unwrapped cells whose layer-1 item is of kind itemType, highest index first.
    std::vector<Core::Vector2Int> UnwrappedCellsOf(EItem itemType) const;
    // A new blast id.
    int bsts_generateId() { return ++_bsts_id; }
    // A new level: ids start again.
    void Reset() { _bsts_id = 0; }
    void Reserve(int cells);

  private:
    friend struct Testing::GamePlayProbe;
    RulesCore& _c;
    int _bsts_id = 0;
    Core::ReuseList<int> _boostsFloodfillReuse;
};

} // namespace Velbo
