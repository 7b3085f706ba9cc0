#pragma once
// The coin balance. It has no state of its own: the balance is the player record's stored coins
// ("core_coins"), -1 until the starting coins are granted. Spending goes through TryTakeCoins,
// which never lets the balance go below what is taken. Main thread only.
#include "economy/Event.h"
#include "storage/StoredIntData.h"

namespace Core {
class Component;
}

namespace Velbo {

class EconomyManager {
  public:
    // Extra moves when a level is lost: 5 moves for 100 x (packs already bought + 1) coins.
    static constexpr int MORE_MOVES_PRICE_STEP = 100;
    static constexpr int MORE_MOVES_ADDED = 5;

    // Over the player record's coins (UserData::Instance()), created on first use.
    static EconomyManager& Instance();
    explicit EconomyManager(Velbo::Storage::StoredIntData& coins) : _coins(&coins) {}
    EconomyManager(const EconomyManager&) = delete;
    EconomyManager& operator=(const EconomyManager&) = delete;

    int Coins() const { return _coins->Value; }

    // Grants `defaultCoins` when the balance was never granted (-1). The start-up passes its
    // persistent component; the balance needs no frame tasks of its own.
    void Init(Core::Component* target, int defaultCoins);
    void Init(int defaultCoins) { Init(nullptr, defaultCoins); }

    // Stores balance + amount when amount is not 0, then raises CoinsChanged(old, new) in every
    // case. The sum saturates at the limits of int.
    void AddCoins(int amount);
    // False, changing nothing, when the balance is below `amount`; otherwise takes it.
    bool TryTakeCoins(int amount);

    // Price of the next extra moves after `moreMovesCount` bought in this level.
    static int MoreMovesPrice(int moreMovesCount);

    Event<int, int> CoinsChanged; // (oldValue, newValue)

  private:
    Velbo::Storage::StoredIntData* _coins;
};

} // namespace Velbo
