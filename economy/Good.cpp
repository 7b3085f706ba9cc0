/*
 * Keeps a good's stock in a stored integer, which TryTake and GiveBoosts rewrite.
 */
#include "economy/Good.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Velbo {

// Members initialise in declaration order: _storedCount comes before AnalyticsName, so the key is
// built before name is moved away.
Good::Good(std::string name, int startCount, int coinsPrice, int packCount,
           Velbo::Storage::PreferenceStore& store)
    : _storedCount(StorageKey(name), startCount, store), CoinsPrice(coinsPrice), PackCount(packCount),
      AnalyticsName(std::move(name)) {}

bool Good::TryTake() {
    if (Count() <= 0) return false;
    _storedCount.SetValue(Count() - 1);
    return true;
}

void Good::GiveBoosts(int amount) {
    const int64_t sum = static_cast<int64_t>(Count()) + amount;
    _storedCount.SetValue(static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
}

} // namespace Velbo
