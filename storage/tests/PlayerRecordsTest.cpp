/*
 * Runs the player record, the game's stored settings and the session data against a real store
 * file and a clock set by hand. Most record tests build a run with NewRun, move the clock, build
 * another run over the same file, and compare what the record holds in memory with what the store
 * holds. Time is counted in ticks of which 10,000,000 make a second. Some tests change
 * process-wide state, such as the time zone, the current clock or the test-mode hook, and put it
 * back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "storage/CurrentSessionData.h"
#include "storage/UserData.h"
#include "storage/VBStorage.h"
#include "storage/WallClock.h"
#include "storage/tests/StorageTestSupport.h"

using StorageTest::TempDir;
using Velbo::ManualClock;
using Velbo::TicksFromDate;
using Velbo::TicksPerDay;
using Velbo::TicksPerHour;
using Velbo::Data::UserData;
using Velbo::Storage::PreferenceStore;

namespace {

class PlayerRecords : public ::testing::Test {
  protected:
    PreferenceStore& Store() { return *_store; }
    // A new run of the game: the file is closed and opened again, the record rebuilt.
    UserData& NewRun() {
        // The record writes through the store it was built with, so it has to go before that store
        // is replaced.
        _user.reset();
        _store = std::make_unique<PreferenceStore>(_dir / "prefs.sqlite3");
        _user = std::make_unique<UserData>(*_store, &_clock);
        return *_user;
    }
    int64_t StoredLong(std::string_view key) {
        int64_t v = 0;
        // The default -12345 comes back for a missing key, so a lost key cannot pass for a real
        // time or for the 0 that unreadable text gives.
        Velbo::Storage::StoredLongData::_getLong(Store(), key, v, -12345);
        return v;
    }

    // Members are destroyed in reverse order: the record, then the store, then the clock, and the
    // folder last, once nothing uses the file in it.
    TempDir _dir;
    // 2024-03-10 09:00 UTC, local zone UTC+2.
    ManualClock _clock{TicksFromDate(2024, 3, 10, 9), 2 * TicksPerHour};
    std::unique_ptr<PreferenceStore> _store;
    std::unique_ptr<UserData> _user;
};

} // namespace

TEST(WallClock, TicksCountFromYearOne) {
    EXPECT_EQ(TicksFromDate(1, 1, 1), 0);
    EXPECT_EQ(TicksFromDate(1970, 1, 1), Velbo::UnixEpochTicks);
    EXPECT_EQ(TicksFromDate(2000, 1, 1), 630822816000000000LL);
    // 28 February to 1 March passes over 29 February in 2024, so two days; in 2023 it is one.
    EXPECT_EQ(TicksFromDate(2024, 3, 1) - TicksFromDate(2024, 2, 28), 2 * TicksPerDay) << "leap year";
    EXPECT_EQ(TicksFromDate(2023, 3, 1) - TicksFromDate(2023, 2, 28), 1 * TicksPerDay);
    EXPECT_EQ(TicksFromDate(2024, 3, 10, 9, 30, 15) - TicksFromDate(2024, 3, 10),
              (9 * 3600 + 30 * 60 + 15) * 10'000'000LL);
}

TEST(WallClock, SystemLocalTimeFollowsTheTimeZone) {
    const char* old = std::getenv("TZ");
    // The text is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = old ? old : "";
    // POSIX zone strings count hours west of UTC, so the sign is turned round: JST-9 is nine hours
    // ahead and EST5 five hours behind.
    for (const auto& [tz, hours] :
         std::vector<std::pair<const char*, int>>{{"UTC0", 0}, {"JST-9", 9}, {"EST5", -5}}) {
        ::setenv("TZ", tz, 1);
        ::tzset();
        const auto& clock = Velbo::WallClock::System();
        const int64_t utc = clock.UtcNowTicks();
        const int64_t offset = clock.LocalNowTicks() - utc;
        // The two clock readings are taken one after the other, so the offset may be out by up to
        // 1e7 ticks, which is one second.
        EXPECT_NEAR(static_cast<double>(offset), static_cast<double>(hours * TicksPerHour), 1e7) << tz;
        EXPECT_GT(utc, TicksFromDate(2020, 1, 1));
    }
    // An unset TZ and an empty one can mean different zones, so a variable that was absent is
    // removed again instead of being set to empty text.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(PlayerRecords, FreshInstallWritesEveryUserKeyWithItsDefault) {
    UserData& user = NewRun();
    // The fixture's clock stands at 09:00 UTC with an offset of two hours, so local time is 11:00.
    // The first open and the session mark are stored in local time, the daily bonus time in UTC.
    const int64_t localNow = TicksFromDate(2024, 3, 10, 11);
    const int64_t utcNow = TicksFromDate(2024, 3, 10, 9);
    EXPECT_EQ(Store().GetInt("core_d_in_g"), 0);
    EXPECT_EQ(StoredLong("core_first_open_tick"), localNow);
    EXPECT_EQ(Store().GetInt("core_coins"), -1);
    EXPECT_EQ(Store().GetInt("core_ispayer"), 0);
    EXPECT_EQ(Store().GetInt("core_dbd"), 0);
    EXPECT_EQ(StoredLong("core_dblct"), utcNow);
    EXPECT_EQ(Store().GetInt("core_ru_later_d"), 0);
    EXPECT_EQ(Store().GetInt("core_ru"), 0);
    EXPECT_EQ(StoredLong("curnt_sess_tick"), localNow);
    EXPECT_EQ(user.Coins.Value, -1);
    EXPECT_EQ(user.RateUs.Value, UserData::RateUsType::NONE);
    EXPECT_FALSE(user.IsPayer.Value);
}

TEST_F(PlayerRecords, LaterRunKeepsStoredValuesAndFirstOpenTime) {
    {
        UserData& user = NewRun();
        user.Coins.SetValue(250);
        user.RateUs.SetValue(UserData::RateUsType::LATER);
        user.IsPayer.SetValue(true);
        user.DailyBonusDay.SetValue(4);
    }
    const int64_t firstOpen = StoredLong("core_first_open_tick");
    // After 30 days a first-open time that was written again would differ from the one saved
    // above.
    _clock.Advance(30 * TicksPerDay);
    UserData& user = NewRun();
    EXPECT_EQ(user.Coins.Value, 250);
    EXPECT_EQ(user.RateUs.Value, UserData::RateUsType::LATER);
    EXPECT_TRUE(user.IsPayer.Value);
    EXPECT_EQ(user.DailyBonusDay.Value, 4);
    EXPECT_EQ(user.FirstOpenTime.Value, firstOpen);
    EXPECT_EQ(StoredLong("core_first_open_tick"), firstOpen) << "never changed";
}

// A day counts when the local time since the session mark is more than TicksPerDay; exactly one
// day is not enough. However long the gap, one run adds one day, and the mark then moves to the
// present. A clock set back gives a negative span and changes nothing.
TEST_F(PlayerRecords, SessionStartedCountsAtMostOneDayPerRun) {
    struct Case {
        const char* what;
        int64_t away;
        int days;
        bool markMoves;
    };
    const std::vector<Case> cases = {
        {"23 hours", 23 * TicksPerHour, 0, false},        {"exactly one day", TicksPerDay, 0, false},
        {"one day and a tick", TicksPerDay + 1, 1, true}, {"25 hours", 25 * TicksPerHour, 1, true},
        {"10 days", 10 * TicksPerDay, 1, true},           {"clock set back", -3 * TicksPerDay, 0, false},
    };
    for (const Case& c : cases) {
        // The first pass has no store yet. Later passes empty it so that the next run writes a new
        // mark; the clock itself carries on from the previous case.
        if (_store) Store().DeleteAll();
        NewRun();
        const int64_t mark = StoredLong("curnt_sess_tick");
        _clock.Advance(c.away);
        // This run finds the mark already stored and keeps it, so the span it measures is the time
        // away.
        UserData& user = NewRun();
        user.SessionStarted();
        EXPECT_EQ(user.DaysInGame.Value, c.days) << c.what;
        EXPECT_EQ(Store().GetInt("core_d_in_g"), c.days) << c.what;
        EXPECT_EQ(StoredLong("curnt_sess_tick"), c.markMoves ? _clock.LocalNowTicks() : mark) << c.what;
    }
}

TEST_F(PlayerRecords, DaysAddUpOverRunsAndAShortRunDoesNotMoveTheMark) {
    NewRun();
    // Each round adds one day: the run at 13 hours leaves the mark alone, and the one at 26 hours
    // counts and moves it. If the short run moved the mark too, no gap would ever pass 13 hours
    // and the total would stay 0.
    for (int run = 0; run < 3; ++run) {
        _clock.Advance(13 * TicksPerHour);
        NewRun().SessionStarted(); // 13 h: nothing
        _clock.Advance(13 * TicksPerHour);
        NewRun().SessionStarted(); // 26 h since the mark: one day
    }
    EXPECT_EQ(NewRun().DaysInGame.Value, 3);
}

TEST_F(PlayerRecords, DayCountingUsesTheLocalClockAcrossTimeZones) {
    NewRun(); // mark at 11:00 local, UTC+2
    // 22 hours later by UTC, but the player flew east to UTC+7: 27 local hours.
    _clock.Advance(22 * TicksPerHour);
    // UTC is now 07:00 on the 11th, so local time is 14:00 on the 11th, 27 hours after the mark at
    // 11:00 on the 10th.
    _clock.SetUtcOffset(7 * TicksPerHour);
    UserData& east = NewRun();
    east.SessionStarted();
    EXPECT_EQ(east.DaysInGame.Value, 1);

    // 26 hours later by UTC, back west to UTC-5: 14 local hours.
    _clock.Advance(26 * TicksPerHour);
    // UTC is now 09:00 on the 12th, so local time is 04:00, 14 hours after the mark of 14:00 on
    // the 11th. Counting by UTC would have added a second day.
    _clock.SetUtcOffset(-5 * TicksPerHour);
    UserData& west = NewRun();
    west.SessionStarted();
    EXPECT_EQ(west.DaysInGame.Value, 1);
}

TEST_F(PlayerRecords, SessionMarkThatIsMissingOrNotANumber) {
    NewRun();
    Store().DeleteKey("curnt_sess_tick");
    {
        // The record writes the mark when it is built, so only a key lost mid-run is missing.
        _user->SessionStarted();
        EXPECT_EQ(_user->DaysInGame.Value, 0);
        EXPECT_FALSE(Store().HasKey("curnt_sess_tick"));
    }
    Store().SetString("curnt_sess_tick", "garbage");
    // The key exists, so building the record leaves the text in place. It reads as tick 0, which
    // lies far more than a day back.
    UserData& user = NewRun();
    user.SessionStarted();
    EXPECT_EQ(user.DaysInGame.Value, 1)
        << "text that is not a number reads 0: a day counts and the mark resets";
    EXPECT_EQ(StoredLong("curnt_sess_tick"), _clock.LocalNowTicks());

    // Taking this smallest 64-bit value away from the current time does not fit in a signed 64-bit
    // number, so a plain subtraction would overflow. The day must still count, taking the total
    // from 1 to 2.
    Store().SetString("curnt_sess_tick", "-9223372036854775808");
    UserData& far = NewRun();
    far.SessionStarted();
    EXPECT_EQ(far.DaysInGame.Value, 2) << "the oldest possible mark does not overflow the span";
}

TEST_F(PlayerRecords, CurrentClockIsUsedWhenNoneIsGiven) {
    ManualClock other(TicksFromDate(2030, 1, 1), 0);
    Velbo::WallClock::SetCurrent(&other);
    _store = std::make_unique<PreferenceStore>(_dir / "prefs.sqlite3");
    {
        // No clock is passed, so the record falls back on the current one; a stored time in 2030
        // shows that it did.
        UserData user(*_store);
        EXPECT_EQ(user.DailyBonusLastCollcetedTime.Value, TicksFromDate(2030, 1, 1));
        other.Advance(2 * TicksPerDay);
        user.SessionStarted();
        EXPECT_EQ(user.DaysInGame.Value, 1);
    }
    // The current clock is a pointer to a local of this test, so it must be dropped before that
    // local goes. Passing null brings the system clock back.
    Velbo::WallClock::SetCurrent(nullptr);
    EXPECT_EQ(&Velbo::WallClock::Current(), &Velbo::WallClock::System());
}

TEST(VBStorage, FirstRunWritesDefaultsAndLaterRunsReadThem) {
    TempDir dir;
    {
        PreferenceStore store(dir / "prefs.sqlite3");
        Velbo::VBStorage vb(store);
        EXPECT_EQ(vb.OpenedLevel.Value, 1);
        EXPECT_EQ(vb.NextLevelReached.Value, 10);
        EXPECT_EQ(store.GetInt("opn_lvl"), 1);
        EXPECT_EQ(store.GetInt("strrchd"), 0);
        EXPECT_EQ(store.GetInt("nxtlvlrchd"), 10);
        EXPECT_EQ(store.GetInt("sfxm"), 0);
        EXPECT_EQ(store.GetInt("bgmsc"), 0);
        EXPECT_EQ(store.GetInt("vb_lvr"), 0);
        vb.OpenedLevel.SetValue(17);
        vb.SFXMuted.SetValue(true);
        vb.LastLevelRetries.SetValue(2);
    }
    PreferenceStore store(dir / "prefs.sqlite3");
    Velbo::VBStorage vb(store);
    EXPECT_EQ(vb.OpenedLevel.Value, 17);
    EXPECT_TRUE(vb.SFXMuted.Value);
    EXPECT_FALSE(vb.BGMusicMuted.Value);
    EXPECT_EQ(vb.LastLevelRetries.Value, 2);
}

TEST(VBStorage, SingletonsUseTheDefaultStore) {
    TempDir dir;
    // This has to come before anything opens the default store, because its file can no longer be
    // chosen after that.
    ASSERT_TRUE(PreferenceStore::SetDefaultFile(dir / "default.sqlite3"));
    Velbo::VBStorage& vb = Velbo::VBStorage::Init();
    EXPECT_EQ(&vb, &Velbo::VBStorage::Instance());
    vb.StarsReached.SetValue(3);
    UserData::Instance().Coins.SetValue(500);
    EXPECT_EQ(PreferenceStore::Default().GetInt("strrchd"), 3);
    EXPECT_EQ(PreferenceStore::Default().GetInt("core_coins"), 500);
}

TEST(CurrentSessionData, EnteringTestModeRunsTheHookOnce) {
    auto& data = Velbo::Data::CurrentSessionData::instance();
    EXPECT_FALSE(data.IsInTestMode);
    int entered = 0;
    data.OnEnterTestMode = [&] { ++entered; };
    data.setInTestMode(true);
    // The value is already true, so this second call is no change and must not run the hook again.
    data.setInTestMode(true);
    EXPECT_TRUE(data.IsInTestMode);
    EXPECT_EQ(entered, 1);
    data.setInTestMode(false);
    EXPECT_FALSE(data.IsInTestMode);
    // The hook refers to a local counter while the session object lives on after the test, so it
    // is taken off here.
    data.OnEnterTestMode = nullptr;
}
