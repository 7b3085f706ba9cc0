#pragma once
// The JSON shape of the runner's state lines: one object per item, null for an empty cell.
#include <nlohmann/json.hpp>

#include "board/ABSItem.h"
#include "board/BoardItems.h"

namespace Velbo::Sim {

// null, or {"kind": ..., and where they apply "hp", "on", "open", "hit", "direction", "colors"}.
nlohmann::ordered_json ItemJson(const ABSItem* item);
// One array per layer, that layer's length, in board index order.
nlohmann::ordered_json LayerJson(const BoardItems& board, BoardItems::EBoardLayer layer);

} // namespace Velbo::Sim
