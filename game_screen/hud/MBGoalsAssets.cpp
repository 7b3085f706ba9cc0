/*
 * Builds the sprite name of a goal kind from a fixed prefix and the kind's own name, except for
 * two kinds whose icons are named differently.
 */
#include "game_screen/hud/MBGoalsAssets.h"

namespace Velbo {

std::string MBGoalsAssets::GetAssets(EGOAL goal) {
    std::string_view kind;
    switch (goal) {
    case EGOAL::FALLING_TOY:
        kind = "TOY";
        break;
    case EGOAL::BOX_COLORER:
        kind = "BOX_COLORED";
        break;
    default:
        // The range is checked first, so ToString() is only asked about numbers from 0 to
        // EGOAL_COUNT - 1.
        kind = ToInt(goal) >= 0 && ToInt(goal) < EGOAL_COUNT ? ToString(goal) : ToString(EGOAL::RED_BRICK);
        break;
    }
    return "GoalIcon." + std::string(kind);
}

} // namespace Velbo
