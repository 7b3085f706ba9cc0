#pragma once
// The hint overlay of a brick: what its group would become if tapped. The rules set it on their
// hint pass and clear it when a brick leaves its group (cleared, counted, shuffled).
#include "board/Enums.h"

namespace Velbo {

class ColoredBrick;

class ICellHints {
  public:
    virtual ~ICellHints() = default;
    // No overlay at all.
    virtual void ClearHint(ColoredBrick& brick) = 0;
    // The plain look, and the looks of a group that makes a rocket, a bomb, a colour ball.
    virtual void updateHint(ColoredBrick& brick, ECOLOR clr) = 0;
    virtual void updateHintForRocket(ColoredBrick& brick) = 0;
    virtual void updateHintForBomb(ColoredBrick& brick) = 0;
    virtual void updateHintForColorball(ColoredBrick& brick, ECOLOR clr) = 0;
};

} // namespace Velbo
