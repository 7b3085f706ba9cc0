#pragma once
// A built-in level for trying the game headless before any level file exists: random bricks of
// four colours, a few boxes and balloons, and a greedy player.
#include <iosfwd>

#include "level/Level.h"

namespace Velbo::Sim {

Level DemoLevel();
// Plays the demo level with the greedy bot and prints the board after every move.
int RunDemo(std::ostream& out, std::ostream& err);

} // namespace Velbo::Sim
