// The parts of DataCenter's goods and gifts that act on the player's stock and coins; they live
// here because the goods manager sits above the level data.
#include "economy/EconomyManager.h"
#include "economy/VBGoodsManager.h"
#include "level/Gifts.h"
#include "level/IAP.h"

namespace Velbo {

void IAP::InitGoodsManager() { InitGoodsManager(VBGoodsManager::Instance()); }

void IAP::InitGoodsManager(VBGoodsManager& manager) {
    std::vector<VBGoodsManager::GoodInit> rows;
    rows.reserve(GoodsTable.size());
    for (const GoodsRow& row : GoodsTable)
        rows.push_back({std::string(GoodKey(row.Good)), row.StartCount, row.CoinsPrice, row.PackCount});
    manager.Init(rows);
}

Good* IAP::GetGood(EGoods egood) {
    const std::string_view key = GoodKey(egood);
    return key.empty() ? nullptr : VBGoodsManager::Instance().Find(key);
}

bool Gifts::GiveGift(const Gift& gift) { return GiveGift(gift, EconomyManager::Instance(), VBGoodsManager::Instance()); }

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
