#pragma once
// The framework's player record: coins, daily bonus, day counting and the rate-us answer.
// Built from stored values, so each field is read once and written when it changes.
// UserData::Instance() is created on first use over the default preference store and the
// current wall clock; tests construct their own over a store and clock of their choosing.
#include <string_view>

#include "storage/PreferenceStore.h"
#include "storage/StoredIntData.h"
#include "storage/StoredLongData.h"
#include "storage/StoredWithIntConvertor.h"
#include "storage/WallClock.h"

namespace Velbo::Data {

class UserData {
  public:
    enum class RateUsType : int { NONE = 0, LATER = 1, NEVER = 2, RATED = 3 };

    static constexpr std::string_view KEY_DAYS_IN_GAME = "core_d_in_g";
    static constexpr std::string_view KEY_FIRST_OPEN_TIME = "core_first_open_tick";
    static constexpr std::string_view KEY_COINS = "core_coins";
    static constexpr std::string_view KEY_IS_PAYER = "core_ispayer";
    static constexpr std::string_view KEY_DAILY_BONUS_DAY = "core_dbd";
    static constexpr std::string_view KEY_DAILY_BONUS_LAST_COLLECTED = "core_dblct";
    static constexpr std::string_view KEY_RATE_US_LATER_DAYS = "core_ru_later_d";
    static constexpr std::string_view KEY_RATE_US = "core_ru";
    static constexpr std::string_view KEY_SESSION_TICK = "curnt_sess_tick";

    static UserData& Instance();

    // Builds every field in table order (each writes its default when its key is missing) and
    // marks the start of day counting when it was never marked. `clock` null means
    // WallClock::Current() at each use.
    explicit UserData(Storage::PreferenceStore& store, const WallClock* clock = nullptr);
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    // Once per run: counts one day in the game when more than a whole day (local clock) has
    // passed since the last mark, and moves the mark to now. Counts at most one day.
    void SessionStarted();

  private:
    const WallClock& _now() const { return _clock ? *_clock : WallClock::Current(); }
    bool _getLong(std::string_view name, int64_t& data, int64_t default_value);
    void _setLong(std::string_view name, int64_t data);

    Storage::PreferenceStore* _store;
    const WallClock* _clock;

  public:
    Storage::StoredIntData DaysInGame;
    Storage::StoredLongData FirstOpenTime;
    // -1 until the starting coins are granted.
    Storage::StoredIntData Coins;
    Storage::StoredBoolData IsPayer;
    Storage::StoredIntData DailyBonusDay;
    // UTC ticks.
    Storage::StoredLongData DailyBonusLastCollcetedTime;
    Storage::StoredIntData RateUsLaterDayesInGame;
    Storage::StoredWithIntConvertor<RateUsType> RateUs;
};

} // namespace Velbo::Data
