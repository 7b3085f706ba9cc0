/*
 * Draws chest gifts and hands gifts to the player. Coins go straight to the EconomyManager; other
 * kinds pass through GoodOf to a key, by which VBGoodsManager finds the Good whose stock grows.
 */
#include "economy/Gifts.h"

#include "economy/EconomyManager.h"
#include "economy/VBGoodsManager.h"

#include "core/Random.h"
#include "core/RandomHelper.h"

namespace Velbo {
namespace {

Gifts::Gift drawnCount(Gifts::EGift kind) {
    return {kind, kind == Gifts::EGift::COINS_PACK ? Core::Random::Range(5, 10) : 1};
}

} // namespace

bool Gifts::GoodOf(EGift kind, IAP::EGoods& good) {
    const int v = static_cast<int>(kind);
    // Starting at 1 leaves out COINS_PACK, which is no good; SU_BST_ROCKET, 5, gives the good with
    // value 4.
    if (v < 1 || v > IAP::GOODS_COUNT) return false;
    good = static_cast<IAP::EGoods>(v - 1);
    return true;
}

std::vector<Gifts::Gift> Gifts::GenerateStarsReachedGifts() {
    std::vector<EGift> kinds = {EGift::COINS_PACK, EGift::SU_BST_ROCKET, EGift::SU_BST_BOMB,
                                EGift::SU_BST_COLORFULL};
    // Taking the first two entries of one shuffled list keeps the gifts different. The kinds in
    // the later branches are not in this list, so they cannot repeat the first gift either.
    Core::RandomHelper::shuffleList(kinds, Core::Random::Game());

    std::vector<Gift> gifts;
    gifts.push_back(drawnCount(kinds[0]));
    const float v = Core::Random::Range(0.f, 1.f);
    // A uniform draw gives the thresholds 75, 10, 10 and 5 percent, the last split evenly between
    // BST_COL and BST_ROW.
    if (v < 0.75f)
        gifts.push_back(drawnCount(kinds[1]));
    else if (v < 0.85f)
        gifts.push_back({EGift::BST_SHFFLE, 1});
    else if (v < 0.95f)
        gifts.push_back({EGift::BST_HAMMER, 1});
    else
        gifts.push_back({Core::Random::Range(0.f, 1.f) < 0.5f ? EGift::BST_COL : EGift::BST_ROW, 1});
    return gifts;
}

bool Gifts::GiveGift(const Gift& gift) {
    return GiveGift(gift, EconomyManager::Instance(), VBGoodsManager::Instance());
}

bool Gifts::GiveGift(const Gift& gift, EconomyManager& economy, VBGoodsManager& goods) {
    if (gift.EGift == EGift::COINS_PACK) {
        economy.AddCoins(gift.Count);
        return true;
    }
    IAP::EGoods kind;
    if (!GoodOf(gift.EGift, kind)) return false;
    Good* good = goods.Find(IAP::GoodKey(kind));
    if (good == nullptr) return false;
    good->GiveBoosts(gift.Count);
    return true;
}

} // namespace Velbo
