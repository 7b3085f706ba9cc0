#pragma once
// The seven goods as values: the map data keys the chosen pre-level boosts by them. Their names,
// prices and stock live with the economy (economy/IAP.h, where they are IAP::EGoods).
namespace Velbo {

enum class EGoods : int {
    BST_ROW = 0,
    BST_COL = 1,
    BST_SHFFLE = 2,
    BST_HAMMER = 3,
    SU_BST_ROCKET = 4,
    SU_BST_BOMB = 5,
    SU_BST_COLORFULL = 6,
};

} // namespace Velbo
