/*
 * Changes the stored coin balance and tells listeners about it. Taking coins is adding a negative
 * amount, so both directions share AddCoins and its CoinsChanged event, while Init writes the
 * balance directly and raises nothing.
 */
#include "economy/EconomyManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "storage/UserData.h"

namespace Velbo {
namespace {
int saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}
} // namespace

EconomyManager& EconomyManager::Instance() {
    static EconomyManager instance(Velbo::Data::UserData::Instance().Coins);
    return instance;
}

void EconomyManager::Init(Core::Component* /*target*/, int defaultCoins) {
    if (_coins->Value == -1) _coins->SetValue(defaultCoins);
}

void EconomyManager::AddCoins(int amount) {
    const int oldValue = _coins->Value;
    // Summed in 64 bits, so the addition cannot overflow before saturate clamps it.
    if (amount != 0) _coins->SetValue(saturate(static_cast<int64_t>(oldValue) + amount));
    CoinsChanged.Invoke(oldValue, _coins->Value);
}

bool EconomyManager::TryTakeCoins(int amount) {
    if (_coins->Value < amount) return false;
    AddCoins(saturate(-static_cast<int64_t>(amount)));
    return true;
}

int EconomyManager::MoreMovesPrice(int moreMovesCount) {
    // After two purchases the price is 100 * 3 = 300.
    return saturate(static_cast<int64_t>(MORE_MOVES_PRICE_STEP) * (static_cast<int64_t>(moreMovesCount) + 1));
}

} // namespace Velbo
