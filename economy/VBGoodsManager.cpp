/*
 * Keeps the goods by name and sells packs of them for coins. Init must run before Find can return
 * a good to pass to TryBuyGood.
 */
#include "economy/VBGoodsManager.h"

namespace Velbo {

VBGoodsManager& VBGoodsManager::Instance() {
    static VBGoodsManager instance(EconomyManager::Instance(), Velbo::Storage::PreferenceStore::Default());
    return instance;
}

void VBGoodsManager::Init(const std::vector<GoodInit>& goods) {
    for (const GoodInit& row : goods) {
        auto it = Goods.find(row.Name);
        if (it != Goods.end()) {
            // A known name keeps its object and stock; StartCount is ignored and only price and
            // pack size change.
            it->second->CoinsPrice = row.CoinsPrice;
            it->second->PackCount = row.PackCount;
            continue;
        }
        Goods.emplace(row.Name, std::make_unique<Good>(row.Name, row.StartCount, row.CoinsPrice,
                                                       row.PackCount, *_store));
    }
}

bool VBGoodsManager::TryBuyGood(Good& good) {
    // Payment comes first, so a refusal leaves the stock untouched.
    if (!_economy->TryTakeCoins(good.CoinsPrice)) return false;
    good.GiveBoosts(good.PackCount);
    return true;
}

VBGoodsManager::Good* VBGoodsManager::Find(std::string_view name) {
    const auto it = Goods.find(name);
    return it == Goods.end() ? nullptr : it->second.get();
}

} // namespace Velbo
