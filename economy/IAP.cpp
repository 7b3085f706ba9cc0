/*
 * Supplies the offer texts and storage names of goods, and feeds the price table to the goods
 * manager. GoodKey is the link between the enum and the manager: InitGoodsManager registers each
 * table row under that name, and GetGood looks the stock up by the same name. GetGood therefore
 * finds nothing until InitGoodsManager has run.
 */
#include "economy/IAP.h"

#include "economy/VBGoodsManager.h"

namespace Velbo {

std::pair<std::string_view, std::string_view> IAP::GetGoodTexts(EGoods egoods) {
    switch (egoods) {
    case EGoods::BST_ROW:
        return {"Locomotive", "Remove everything in a row!"};
    case EGoods::BST_COL:
        return {"Donut", "Remove everything in a column!"};
    case EGoods::BST_SHFFLE:
        return {"SHFFLE", "Try your luck, Shffle of the board!!"};
    case EGoods::BST_HAMMER:
        return {"Hammer", "Remove any item from board!"};
    case EGoods::SU_BST_ROCKET:
        return {"Rocket", "Start the game with rocket!"};
    case EGoods::SU_BST_BOMB:
        return {"Bomb", "Start the game with bomb!"};
    case EGoods::SU_BST_COLORFULL:
        return {"Color Ball", "Start the game with color ball!"};
    }
    return {"", ""};
}

std::string_view IAP::GoodKey(EGoods egoods) {
    const auto it = EGoodToKey.find(egoods);
    // The view points into the static map's own string, so it stays valid after the return.
    return it == EGoodToKey.end() ? std::string_view() : std::string_view(it->second);
}

void IAP::InitGoodsManager() {
    InitGoodsManager(VBGoodsManager::Instance());
}

void IAP::InitGoodsManager(VBGoodsManager& manager) {
    std::vector<VBGoodsManager::GoodInit> rows;
    rows.reserve(GoodsTable.size());
    for (const GoodsRow& row : GoodsTable)
        rows.push_back({std::string(GoodKey(row.Good)), row.StartCount, row.CoinsPrice, row.PackCount});
    manager.Init(rows);
}

Good* IAP::GetGood(EGoods egood) {
    const std::string_view key = GoodKey(egood);
    // An unknown value stops here, before the manager is asked.
    return key.empty() ? nullptr : VBGoodsManager::Instance().Find(key);
}

} // namespace Velbo
