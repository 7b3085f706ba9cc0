#pragma once
// The goals bar icons: the theme sprite of each goal kind.
#include <string>

#include "board/Enums.h"

namespace Velbo {

class MBGoalsAssets {
  public:
    // The icon of a goal kind: "GoalIcon.<kind>", the toy goal as TOY and the coloured-box goal as
    // BOX_COLORED; a value that is no goal kind shows the red brick.
    static std::string GetAssets(EGOAL goal);
};

} // namespace Velbo
