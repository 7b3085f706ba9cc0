/*
 * Loads the player record from a preference store and advances its day counter. The constructor
 * ties each field to its key, then sets a session mark if the store has none; SessionStarted later
 * compares that mark with the local clock.
 */
#include "storage/UserData.h"

#include <climits>
#include <string>

namespace Velbo::Data {

using Storage::StoredLongData;

UserData& UserData::Instance() {
    static UserData instance(Storage::PreferenceStore::Default());
    return instance;
}

// _store and _clock are declared before the public fields, so they are set first; the tick
// defaults below call _now(), which reads _clock.
UserData::UserData(Storage::PreferenceStore& store, const WallClock* clock)
    : _store(&store), _clock(clock), DaysInGame(std::string(KEY_DAYS_IN_GAME), 0, store),
      FirstOpenTime(std::string(KEY_FIRST_OPEN_TIME), _now().LocalNowTicks(), store),
      Coins(std::string(KEY_COINS), -1, store), IsPayer(std::string(KEY_IS_PAYER), false, store),
      DailyBonusDay(std::string(KEY_DAILY_BONUS_DAY), 0, store),
      DailyBonusLastCollcetedTime(std::string(KEY_DAILY_BONUS_LAST_COLLECTED), _now().UtcNowTicks(), store),
      RateUsLaterDayesInGame(std::string(KEY_RATE_US_LATER_DAYS), 0, store),
      RateUs(
          std::string(KEY_RATE_US), RateUsType::NONE, [](int v) { return static_cast<RateUsType>(v); },
          [](RateUsType t) { return static_cast<int>(t); }, store) {
    RateUs.Init();
    if (!_store->HasKey(KEY_SESSION_TICK)) _setLong(KEY_SESSION_TICK, _now().LocalNowTicks());
}

bool UserData::_getLong(std::string_view name, int64_t& data, int64_t default_value) {
    return StoredLongData::_getLong(*_store, name, data, default_value);
}

void UserData::_setLong(std::string_view name, int64_t data) {
    StoredLongData::_setLong(*_store, name, data);
}

void UserData::SessionStarted() {
    int64_t mark = -1;
    _getLong(KEY_SESSION_TICK, mark, -1);
    if (mark == -1) return;
    const int64_t now = _now().LocalNowTicks();
    // now - mark > one day, written so that no mark read from the store can overflow it.
    if (mark >= now - TicksPerDay) return;
    // At INT_MAX the counter stays put instead of overflowing, while the mark still moves.
    if (DaysInGame.Value < INT_MAX) DaysInGame.SetValue(DaysInGame.Value + 1);
    // The mark becomes now, not mark plus one day: after 3.5 days away one day is counted and the
    // rest is dropped.
    _setLong(KEY_SESSION_TICK, now);
}

} // namespace Velbo::Data
