#pragma once
// What an owner does with each reward popup, for the map's hooks: show it, run its entrance, wait
// for its final state, hide it. Each ends at once when the popup is missing, and goes on (as if
// closed) when the popup is taken away meanwhile, so the map never waits on a popup that is gone.
#include <vector>

#include "core/Task.h"
#include "economy/Gifts.h"

namespace Velbo {

class MBPopups;
enum class ChestKind : int;

namespace RewardPopupFlows {

// The daily bonus popup until it is closed or claimed; *collected becomes the gifts of the day
// claimed, empty when nothing was. The popup-in sound is the caller's (the map's button plays it).
Core::Task DailyBonus(MBPopups& popups, std::vector<Gifts::Gift>* collected);
// The chest popup of that kind showing `gifts`, run to its end; plays the popup-in sound.
Core::Task Chest(MBPopups& popups, std::vector<Gifts::Gift> gifts, ChestKind kind);
// The winning streak popup stepping from `fromStage` to the next stage, until continued; plays the
// popup-in sound.
Core::Task Streak(MBPopups& popups, int fromStage);

} // namespace RewardPopupFlows
} // namespace Velbo
