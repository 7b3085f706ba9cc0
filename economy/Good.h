#pragma once
// One good's stock, stored under "_cgs_<name>" (default: the starting count), with its price
// and pack size. Every change is written to the preference store at once.
#include <string>
#include <string_view>

#include "storage/StoredIntData.h"

namespace Velbo {

class Good {
  public:
    Good(std::string name, int startCount, int coinsPrice, int packCount,
         Velbo::Storage::PreferenceStore& store);
    Good(const Good&) = delete;
    Good& operator=(const Good&) = delete;

    static std::string StorageKey(std::string_view name) { return "_cgs_" + std::string(name); }

    int Count() const { return _storedCount.Value; }
    bool Has() const { return Count() > 0; }
    // Removes one when the stock is above 0; false (stock unchanged) otherwise.
    bool TryTake();
    // Adds `amount` (may be negative); the sum saturates at the limits of int.
    void GiveBoosts(int amount);

  private:
    Velbo::Storage::StoredIntData _storedCount;

  public:
    int CoinsPrice = 0;
    int PackCount = 0;
    std::string AnalyticsName;
};

} // namespace Velbo
