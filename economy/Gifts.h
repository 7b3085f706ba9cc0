#pragma once
// Prizes: the daily bonus table and the draw of a chest's two gifts.
#include <vector>

#include "economy/IAP.h"

namespace Velbo {

class EconomyManager;
class VBGoodsManager;

class Gifts {
  public:
    // Every kind but COINS_PACK names the good whose EGoods value is one less.
    enum class EGift : int {
        COINS_PACK = 0,
        BST_ROW = 1,
        BST_COL = 2,
        BST_SHFFLE = 3,
        BST_HAMMER = 4,
        SU_BST_ROCKET = 5,
        SU_BST_BOMB = 6,
        SU_BST_COLORFULL = 7,
    };

    struct Gift {
        Gifts::EGift EGift = Gifts::EGift::COINS_PACK;
        int Count = 0; // coins for COINS_PACK, otherwise pieces of the good
        bool operator==(const Gift&) const = default;
    };

    // One entry per day, collected in order and then again from the first day.
    static inline const std::vector<std::vector<Gift>> DailyBonusGifts = {
        {{EGift::COINS_PACK, 5}},  {{EGift::SU_BST_COLORFULL, 1}},
        {{EGift::COINS_PACK, 7}},  {{EGift::BST_ROW, 1}},
        {{EGift::COINS_PACK, 10}}, {{EGift::BST_COL, 1}},
        {{EGift::COINS_PACK, 12}}, {{EGift::BST_SHFFLE, 2}, {EGift::COINS_PACK, 25}},
    };

    // The good a gift kind names; false for COINS_PACK and values outside the enumeration.
    static bool GoodOf(EGift kind, IAP::EGoods& good);

    // Two gifts of a star chest or a level chest, drawn on the game random source. The two never
    // share a kind; coins come in 5 to 9, everything else as 1.
    static std::vector<Gift> GenerateStarsReachedGifts();

    // Hands a gift to the player: coins through EconomyManager::AddCoins, goods through their
    // Good::GiveBoosts. A kind outside the enumeration, or a good the manager does not hold,
    // does nothing and answers false. The second form acts on instances of the caller's.
    static bool GiveGift(const Gift& gift);
    static bool GiveGift(const Gift& gift, EconomyManager& economy, VBGoodsManager& goods);
};

} // namespace Velbo
