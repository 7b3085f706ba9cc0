// Turn behaviours of obstacles: spreading, on/off, open/close and bubble makers. The checks are
// filled in with the obstacle rules; until then a move's obstacle turn changes nothing.
#include "gameplay/GamePlay.h"

namespace Velbo {

void GamePlay::spread_check() {}
void GamePlay::openclose_check() {}
void GamePlay::onoff_check() {}
void GamePlay::onoff_turnStarted() {}
void GamePlay::bblm_gameStart() {}
void GamePlay::_bubbleMakerHitted(int) {}

} // namespace Velbo
