#pragma once
// The goods: four in-game boosters and three pre-level boosts, their names (which key their
// stock in storage and name them in analytics), prices, starting stock and texts.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "level/Goods.h"

namespace Velbo {

class Good;
class VBGoodsManager;

class IAP {
  public:
    using EGoods = Velbo::EGoods;
    static constexpr int GOODS_COUNT = 7;

    // The good's name, spelled as the member.
    static inline const std::map<EGoods, std::string> EGoodToKey = {
        {EGoods::BST_ROW, "BST_ROW"},
        {EGoods::BST_COL, "BST_COL"},
        {EGoods::BST_SHFFLE, "BST_SHFFLE"},
        {EGoods::BST_HAMMER, "BST_HAMMER"},
        {EGoods::SU_BST_ROCKET, "SU_BST_ROCKET"},
        {EGoods::SU_BST_BOMB, "SU_BST_BOMB"},
        {EGoods::SU_BST_COLORFULL, "SU_BST_COLORFULL"},
    };

    static constexpr int DEFAULT_COINS = 200;

    struct GoodsRow {
        EGoods Good;
        int StartCount; // stock on the first run
        int CoinsPrice; // price of one pack
        int PackCount;  // received per pack
    };
    // In the order the goods manager is initialised.
    static constexpr std::array<GoodsRow, GOODS_COUNT> GoodsTable = {{
        {EGoods::BST_ROW, 3, 400, 3},
        {EGoods::BST_COL, 3, 400, 3},
        {EGoods::BST_SHFFLE, 3, 200, 3},
        {EGoods::BST_HAMMER, 3, 200, 3},
        {EGoods::SU_BST_ROCKET, 3, 100, 3},
        {EGoods::SU_BST_BOMB, 3, 150, 3},
        {EGoods::SU_BST_COLORFULL, 3, 200, 3},
    }};

    // (title, description) shown when the good is offered; two empty texts for an unknown value.
    static std::pair<std::string_view, std::string_view> GetGoodTexts(EGoods egoods);
    // The name of the good, or an empty text for an unknown value.
    static std::string_view GoodKey(EGoods egoods);

    // Passes GoodsTable, named through EGoodToKey, to VBGoodsManager::Instance().Init; called
    // once at start-up. The second form fills a manager of the caller's (tools, tests).
    static void InitGoodsManager();
    static void InitGoodsManager(VBGoodsManager& manager);
    // The stock of a good; nullptr before InitGoodsManager or for an unknown value.
    static Good* GetGood(EGoods egood);
};

} // namespace Velbo
