#pragma once
// Balloons, boxes (plain and coloured), TWO_HITS and THREE_HITS: items that lose a hit point per
// hit and break at none. A coloured one takes a match only of its own colour; any blast hits it.
// A hit that leaves points shows the sprite of the new count and plays the kind's own hit look;
// it answers (false, false) because the rules have nothing to show or count for it.
#include "board/items/PlacedItem.h"

namespace Velbo {

class MatchEffectedWithHitPointItem final : public PlacedItem<IMatchEffected> {
  public:
    // shift: the display offset (ShiftBricksPos for boxes, ShiftByCellOnly otherwise).
    MatchEffectedWithHitPointItem(EItem type, VisualRef ui, Core::Vector2 shift, ItemEnv& env,
                                  int hitPoints = 1, bool isColored = false);

    EffectResult MatchExploded(EItem explodedItem, int index) override;
    EffectResult BoostExploded(int index, int bst_id) override;
    IMatchEffected* AsMatchEffected() override { return this; }

    bool IsColored() const { return _isColored; }

    int HitPoints;

  private:
    void playHit(int index);
    bool _isColored;
};

} // namespace Velbo
