#pragma once
// Builds the game's popups in code over the theme, each inactive under its own full-screen root,
// and registers them in one MBPopups on a node under parent (whose rectangle is the screen).
#include "core/Node.h"

namespace Velbo {

class MBPopups;
class VBGoodsManager;

// goods: where the boosts' stock is read and bought; null for the player's goods.
MBPopups* BuildPopups(Core::Node* parent, VBGoodsManager* goods = nullptr);

} // namespace Velbo
