#pragma once
// Builds the board's background under the board frame's node: four mesh nodes at its origin (the
// background, the strips, the outer and the inner corners) and the MBBoardBG that fills them. The
// caller rebuilds it for each level (UpdateForNewLevel or Build).
#include "core/Colour.h"

namespace Core {
class Node;
}

namespace Velbo {

class MBBoardBG;

MBBoardBG* AddBoardBackground(Core::Node& board, Core::Colour background);

} // namespace Velbo
