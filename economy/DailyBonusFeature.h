#pragma once
// The daily bonus: one collection every 24 hours on the universal clock, the prizes following
// the eight-day cycle of Gifts::DailyBonusGifts. A missed day does not reset the cycle; a clock
// set back simply makes the wait longer. State lives in the player record ("core_dbd",
// "core_dblct"); the feature itself keeps none. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "economy/Gifts.h"
#include "storage/WallClock.h"

namespace Core {
class Node;
}

namespace Velbo {

namespace Data {
class UserData;
}

// A time span in ticks of 100 ns, the unit of the stored times.
using TickSpan = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;

class DailyBonusFeature : public Core::Component {
  public:
    static constexpr TickSpan Interval{TicksPerDay};
    static constexpr int DailyBonusStart = 1; // id of the first of the four reminders
    static constexpr int ReminderCount = 4;

    struct Reminder {
        int Id = 0;
        int64_t FireLocalTicks = 0;
        std::string Title;
        std::string Text;
        bool operator==(const Reminder&) const = default;
    };
    // Schedules one local notification, replacing an earlier one of the same id.
    using ReminderScheduler = std::function<void(const Reminder&)>;

    // Over the player record `user`; `clock` null means WallClock::Current() at each use.
    explicit DailyBonusFeature(Data::UserData& user, const WallClock* clock = nullptr);
    ~DailyBonusFeature() override;

    // Adds the feature to the persistent object, makes it Instance() and schedules the
    // reminders a day ahead.
    static DailyBonusFeature* Init(Core::Node& go);
    // The feature Init made; before Init (tools, tests) one over the default player record.
    static DailyBonusFeature& Instance();
    // Where reminders go; unset drops them (no notification service on this platform).
    static void SetReminderScheduler(ReminderScheduler scheduler);

    // Interval minus the time since the last collection; zero or less means ready.
    TickSpan TimeLeft() const;
    bool CanCollect() const { return TimeLeft() <= TickSpan::zero(); }
    // Bonuses collected so far.
    int CurrentDay() const;
    // Counts a collection and restarts the wait; false, changing nothing, when not ready.
    // Gives no prize: the caller hands out GiftsOfCycleDay(CurrentDay() - 1).
    bool TryCollect();
    // TryCollect and, when it succeeded, the gifts of the day just collected.
    std::optional<std::vector<Gifts::Gift>> TryCollectGifts();

    // The gifts of a 0-based day of the cycle, wrapping past the last day.
    static const std::vector<Gifts::Gift>& GiftsOfCycleDay(int day);
    static int CycleLength() { return static_cast<int>(Gifts::DailyBonusGifts.size()); }
    // "HH:MM:SS" with leading zeros; the hours are whole hours, so a clock set back shows more
    // than 24. A negative span reads 00:00:00.
    static std::string NiceTimeString(TickSpan ts);
    // The four reminders scheduled `hours_to_not` hours after `localNowTicks`, a day apart.
    static std::vector<Reminder> RemindersFrom(int64_t localNowTicks, int hours_to_not);

  private:
    const WallClock& _now() const { return _clock ? *_clock : WallClock::Current(); }
    void _registerNotifications(int hours_to_not);

    Data::UserData* _user;
    const WallClock* _clock;
};

} // namespace Velbo
