#pragma once
// The stock of every good, by name ("BST_HAMMER"). Init builds one Good per row; a Good, once
// made, stays at the same address for the manager's life (a second Init updates the existing
// one), so callers may keep pointers to it. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/EconomyManager.h"
#include "economy/Good.h"
#include "storage/PreferenceStore.h"

namespace Velbo {

class VBGoodsManager {
  public:
    using Good = Velbo::Good;

    struct GoodInit {
        std::string Name;
        int StartCount = 0;
        int CoinsPrice = 0;
        int PackCount = 0;
    };

    // Over EconomyManager::Instance() and the default preference store, created on first use.
    static VBGoodsManager& Instance();
    VBGoodsManager(EconomyManager& economy, Velbo::Storage::PreferenceStore& store)
        : _economy(&economy), _store(&store) {}
    VBGoodsManager(const VBGoodsManager&) = delete;
    VBGoodsManager& operator=(const VBGoodsManager&) = delete;

    void Init(const std::vector<GoodInit>& goods);
    // Takes the price and adds one pack; false, changing nothing, when the coins do not suffice.
    bool TryBuyGood(Good& good);
    // The good of that name, or nullptr.
    Good* Find(std::string_view name);
    // The balance the goods are bought with.
    EconomyManager& Economy() const { return *_economy; }

    std::map<std::string, std::unique_ptr<Good>, std::less<>> Goods;

  private:
    EconomyManager* _economy;
    Velbo::Storage::PreferenceStore* _store;
};

} // namespace Velbo
