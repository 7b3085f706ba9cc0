// Boosters and combinations. The tap on a booster is filled in with the booster rules; until
// then it changes nothing on the board (the tap still spends its move).
#include "gameplay/GamePlay.h"

namespace Velbo {

void GamePlay::_boostClicked(int, int, int) {}

} // namespace Velbo
