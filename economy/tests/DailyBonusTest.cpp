/*
 * Checks the daily bonus on a clock the tests move by hand: when it becomes ready, which gifts it
 * gives, what it stores and which reminders it schedules. Most tests share a fixture that joins a
 * player record, the feature and a list catching the reminders. The reminder scheduler and the
 * current wall clock are static, shared by all tests in the process, so whoever sets them must
 * reset them before its captured objects go away.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Node.h"
#include "economy/DailyBonusFeature.h"
#include "economy/tests/FeatureTestSupport.h"

using namespace Velbo;
using namespace std::chrono_literals;
using Gift = Gifts::Gift;
using EGift = Gifts::EGift;

namespace {

constexpr int64_t H = TicksPerHour;
constexpr int64_t S = TicksPerSecond;

class DailyBonus : public ::testing::Test {
  protected:
    // Declared before the feature, which is built on its user record and clock.
    EconomyTest::Records r;
    DailyBonusFeature feature{r.user, &r.clock};
    // The clock's time at set-up, which the record also holds as its first waiting point; the
    // tests count their hours from here.
    int64_t start = r.clock.UtcNowTicks();

    void SetUp() override {
        DailyBonusFeature::SetReminderScheduler(
            [this](const DailyBonusFeature::Reminder& rem) { reminders.push_back(rem); });
    }
    // The scheduler captures this fixture, so it must not outlive it.
    void TearDown() override { DailyBonusFeature::SetReminderScheduler(nullptr); }

    std::vector<DailyBonusFeature::Reminder> reminders;
};

} // namespace

TEST(DailyBonusText, NiceTimeString) {
    struct Case {
        TickSpan span;
        const char* text;
    };
    const Case cases[] = {
        {TickSpan::zero(), "00:00:00"},
        {5h + 7min + 9s, "05:07:09"},
        {23h + 59min + 59s + 999ms, "23:59:59"}, // a part second is not rounded up
        {24h, "24:00:00"},
        {30h + 1s, "30:00:01"}, // clock set back: whole hours
        {125h + 10min, "125:10:00"},
        {-3s, "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyBonusFeature::NiceTimeString(c.span), c.text) << c.text;
}

TEST_F(DailyBonus, FirstBonusIsReadyADayAfterTheFirstRun) {
    struct Case {
        int64_t after;
        bool ready;
        const char* left;
    };
    // At 23:52:51 after the start, 24:00:00 - 23:52:51 leaves 00:07:09. One tick before the full
    // day the text already reads 00:00:00, yet the bonus is not ready, so the text cannot serve as
    // the readiness test.
    const Case cases[] = {
        {0, false, "24:00:00"},
        {S, false, "23:59:59"},
        {23 * H + 52 * 60 * S + 51 * S, false, "00:07:09"},
        {24 * H - 1, false, "00:00:00"},
        {24 * H, true, "00:00:00"},
        {100 * H, true, "00:00:00"},
    };
    for (const auto& c : cases) {
        r.clock.SetUtcTicks(start + c.after);
        EXPECT_EQ(feature.CanCollect(), c.ready) << c.left;
        EXPECT_EQ(DailyBonusFeature::NiceTimeString(feature.TimeLeft()), c.left);
    }
}

TEST_F(DailyBonus, CollectingWhileWaitingGivesNothingAndStoresNothing) {
    r.clock.SetUtcTicks(start + 23 * H);
    EXPECT_FALSE(feature.TryCollect());
    EXPECT_FALSE(feature.TryCollectGifts().has_value());
    EXPECT_EQ(feature.CurrentDay(), 0);
    EXPECT_EQ(r.store.GetInt("core_dbd"), 0);
    // The stored time is still the first run's, so a refused claim does not restart the wait.
    EXPECT_EQ(r.store.GetString("core_dblct"), std::to_string(start));
    EXPECT_TRUE(reminders.empty());
}

TEST_F(DailyBonus, ReadyAgainAtTheSameUtcTimeWhateverTheZone) {
    // Collect at 10:00 UTC the day after the first run, then travel across zones.
    r.clock.SetUtcTicks(TicksFromDate(2026, 3, 2, 10));
    ASSERT_TRUE(feature.TryCollect());
    // Only the zone changes between rounds; a wait measured on local time would shift by the
    // offset and fail here.
    for (int64_t offset : {-8 * H, 0 * H, 9 * H}) {
        r.clock.SetUtcOffset(offset);
        r.clock.SetUtcTicks(TicksFromDate(2026, 3, 3, 9, 59, 59));
        EXPECT_FALSE(feature.CanCollect()) << offset / H;
        r.clock.SetUtcTicks(TicksFromDate(2026, 3, 3, 10));
        EXPECT_TRUE(feature.CanCollect()) << offset / H;
    }
}

TEST_F(DailyBonus, TheCycleGoesOnOverMissedDaysAndWrapsAfterEightCollections) {
    // Waits between collections: some exactly a day, some with missed days in between.
    const int64_t waits[] = {24 * H, 24 * H, 72 * H, 25 * H, 24 * H, 240 * H, 24 * H, 24 * H, 30 * H, 24 * H};
    // The first eight entries are one whole cycle and the last two repeat its start. The 72 and
    // 240 hour waits skip no entry, because the cycle moves by collections and not by calendar
    // days.
    const std::vector<std::vector<Gift>> expected = {
        {{EGift::COINS_PACK, 5}},  {{EGift::SU_BST_COLORFULL, 1}},
        {{EGift::COINS_PACK, 7}},  {{EGift::BST_ROW, 1}},
        {{EGift::COINS_PACK, 10}}, {{EGift::BST_COL, 1}},
        {{EGift::COINS_PACK, 12}}, {{EGift::BST_SHFFLE, 2}, {EGift::COINS_PACK, 25}},
        {{EGift::COINS_PACK, 5}},  {{EGift::SU_BST_COLORFULL, 1}},
    };
    int64_t now = start;
    for (size_t i = 0; i < std::size(waits); ++i) {
        now += waits[i];
        r.clock.SetUtcTicks(now);
        const auto gifts = feature.TryCollectGifts();
        ASSERT_TRUE(gifts.has_value()) << "collection " << i + 1;
        EXPECT_EQ(*gifts, expected[i]) << "collection " << i + 1;
        // The day counter itself is not wrapped: it reads 9 at the ninth collection, while the
        // gift is that of the first.
        EXPECT_EQ(feature.CurrentDay(), static_cast<int>(i) + 1);
        // The wait restarts from the moment of collecting, so time beyond the 24 hours is not
        // credited to the next bonus.
        EXPECT_EQ(DailyBonusFeature::NiceTimeString(feature.TimeLeft()), "24:00:00");
        // A second claim the same moment is refused.
        EXPECT_FALSE(feature.TryCollect());
    }
    EXPECT_EQ(r.store.GetInt("core_dbd"), 10);
    EXPECT_EQ(r.store.GetString("core_dblct"), std::to_string(now));
}

TEST_F(DailyBonus, ClockSetBackMakesTheWaitLonger) {
    r.clock.SetUtcTicks(start + 24 * H);
    ASSERT_TRUE(feature.TryCollect());
    const int64_t collected = r.clock.UtcNowTicks();
    r.clock.SetUtcTicks(collected - 6 * H);
    EXPECT_FALSE(feature.CanCollect());
    // Six hours before the stored time, the wait is 6 + 24 = 30 hours.
    EXPECT_EQ(DailyBonusFeature::NiceTimeString(feature.TimeLeft()), "30:00:00");
    EXPECT_FALSE(feature.TryCollect());
    // Moving forward again: ready only at the stored time plus a day, not 24 hours after the jump.
    r.clock.SetUtcTicks(collected + 24 * H - S);
    EXPECT_FALSE(feature.CanCollect());
    r.clock.SetUtcTicks(collected + 24 * H);
    EXPECT_TRUE(feature.TryCollect());
}

TEST_F(DailyBonus, DamagedStoredTimesNeverOverflow) {
    struct Case {
        const char* stored;
        bool ready;
    };
    // The two extremes would overflow a plain 64-bit subtraction or the addition of a day. The
    // lowest value, unreadable text and 0 count as long past and are ready; the highest lies in
    // the future and keeps waiting.
    const Case cases[] = {
        {"-9223372036854775808", true}, {"not a number", true}, {"0", true}, {"9223372036854775807", false}};
    for (const auto& c : cases) {
        r.store.SetString("core_dblct", c.stored);
        // A new record and feature are built for each case, so they start from the text just put
        // in the store.
        Data::UserData again(r.store, &r.clock);
        DailyBonusFeature f(again, &r.clock);
        EXPECT_EQ(f.CanCollect(), c.ready) << c.stored;
        EXPECT_FALSE(DailyBonusFeature::NiceTimeString(f.TimeLeft()).empty()) << c.stored;
        EXPECT_EQ(f.TryCollect(), c.ready) << c.stored;
    }
}

TEST_F(DailyBonus, CollectionSurvivesTheNextRun) {
    r.clock.SetUtcTicks(start + 26 * H);
    ASSERT_TRUE(feature.TryCollect());
    r.clock.Advance(H);
    // Only the store is carried over, so the day and the time must both come from what was saved.
    Data::UserData nextRun(r.store, &r.clock);
    DailyBonusFeature again(nextRun, &r.clock);
    EXPECT_EQ(again.CurrentDay(), 1);
    // One hour of the 24 has passed since collecting.
    EXPECT_EQ(DailyBonusFeature::NiceTimeString(again.TimeLeft()), "23:00:00");
}

TEST_F(DailyBonus, CollectingSchedulesFourRemindersADayApartOnTheLocalClock) {
    r.clock.SetUtcTicks(start + 24 * H);
    ASSERT_TRUE(feature.TryCollect());
    // The clock moves only by hand, so this is still the moment of the collection.
    const int64_t local = r.clock.LocalNowTicks();
    ASSERT_EQ(reminders.size(), 4u);
    const char* const titles[] = {"Come collect your daily bonus!", "Come collect one more daily bonus!",
                                  "Come collect your daily bonus!", "Come collect one more daily bonus!"};
    for (int i = 0; i < 4; ++i) {
        const auto& rem = reminders[static_cast<size_t>(i)];
        EXPECT_EQ(rem.Id, DailyBonusFeature::DailyBonusStart + i);
        // The first reminder comes 24 hours after collecting and the last, at i = 3, after 96.
        EXPECT_EQ(rem.FireLocalTicks, local + (24 + 24 * i) * H) << i;
        EXPECT_EQ(rem.Title, titles[i]);
        EXPECT_EQ(rem.Text, "Your next reworded is ready, come and collect it!");
    }
    // A refused claim schedules nothing new.
    EXPECT_FALSE(feature.TryCollect());
    EXPECT_EQ(reminders.size(), 4u);
}

TEST(DailyBonusCycle, DaysWrapBothWays) {
    EXPECT_EQ(DailyBonusFeature::CycleLength(), 8);
    EXPECT_EQ(DailyBonusFeature::GiftsOfCycleDay(8), DailyBonusFeature::GiftsOfCycleDay(0));
    EXPECT_EQ(DailyBonusFeature::GiftsOfCycleDay(15), DailyBonusFeature::GiftsOfCycleDay(7));
    // Negative days count back from the end: -1 is day 7. A plain C++ remainder would give -1 % 8
    // = -1, which is no valid index.
    EXPECT_EQ(DailyBonusFeature::GiftsOfCycleDay(-1), DailyBonusFeature::GiftsOfCycleDay(7));
}

TEST(DailyBonusStart, InitAttachesTheFeatureAndRemindsADayAhead) {
    // Over the default player record (the test's own data folder) and a clock of the test's.
    ManualClock clock{TicksFromDate(2026, 7, 1, 8), -4 * TicksPerHour};
    // Init takes no clock, so the test's clock is made the current one before the call.
    WallClock::SetCurrent(&clock);
    std::vector<DailyBonusFeature::Reminder> reminders;
    const void* attached = nullptr;
    DailyBonusFeature::SetReminderScheduler(
        [&](const DailyBonusFeature::Reminder& r) { reminders.push_back(r); });
    {
        // The inner scope ends the node's life, and the feature's with it, before the last check.
        Core::Node go("Persistent");
        DailyBonusFeature* feature = DailyBonusFeature::Init(go);
        ASSERT_NE(feature, nullptr);
        // Kept as a bare address for comparison only; it is not dereferenced once the node is
        // gone.
        attached = feature;
        EXPECT_EQ(&DailyBonusFeature::Instance(), feature);
        EXPECT_EQ(go.GetComponent<DailyBonusFeature>(), feature);
        // Init alone schedules all four, without a collection.
        ASSERT_EQ(reminders.size(), 4u);
        EXPECT_EQ(reminders[0].Id, DailyBonusFeature::DailyBonusStart);
        EXPECT_EQ(reminders[0].FireLocalTicks, clock.LocalNowTicks() + 24 * H);
        EXPECT_EQ(reminders[3].FireLocalTicks, clock.LocalNowTicks() + 96 * H);
    }
    // Gone with its object: Instance() falls back to one of its own, never a dangling one.
    EXPECT_NE(static_cast<const void*>(&DailyBonusFeature::Instance()), attached);
    // The scheduler refers to the local list and the current clock is a local too, so both are
    // reset before they go out of scope.
    DailyBonusFeature::SetReminderScheduler(nullptr);
    WallClock::SetCurrent(nullptr);
}
