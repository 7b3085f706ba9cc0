#pragma once
// Items that react when a match next to them, or a booster's blast on their cell, hits them.

#include "board/Enums.h"

namespace Velbo {

// hit: the item was affected in a way the rules must show and count.
// destroyed: the item is gone and must be taken off the board (and released) by the caller.
struct EffectResult {
    bool hit = false;
    bool destroyed = false;
    bool operator==(const EffectResult&) const = default;
};

class IMatchEffected {
  public:
    virtual ~IMatchEffected() = default;
    // A match of bricks of kind explodedItem next to the item's cell index.
    virtual EffectResult MatchExploded(EItem explodedItem, int index) = 0;
    // A blast reaching cell index; one blast carries one bst_id however many cells it reaches.
    virtual EffectResult BoostExploded(int index, int bst_id) = 0;
};

} // namespace Velbo
