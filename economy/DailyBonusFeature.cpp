/*
 * Derives readiness from the stored time of the last collection; collecting advances the stored
 * day, restarts the wait and schedules the reminders again. TimeLeft is the single source of
 * readiness, and TryCollectGifts reaches it through TryCollect. The registered feature and the
 * reminder scheduler are shared by the whole process.
 */
#include "economy/DailyBonusFeature.h"

#include <cstdint>
#include <cstdio>

#include "core/Node.h"
#include "storage/UserData.h"

namespace Velbo {
namespace {

DailyBonusFeature* s_instance = nullptr;

// Built on first use, so a scheduler can be set before a feature exists. It starts empty, which
// _registerNotifications checks before calling it.
DailyBonusFeature::ReminderScheduler& scheduler() {
    static DailyBonusFeature::ReminderScheduler s;
    return s;
}

} // namespace

DailyBonusFeature::DailyBonusFeature(Data::UserData& user, const WallClock* clock)
    : _user(&user), _clock(clock) {}

DailyBonusFeature::~DailyBonusFeature() {
    // Destroying a feature that is not the registered one must leave the pointer alone.
    if (s_instance == this) s_instance = nullptr;
}

DailyBonusFeature* DailyBonusFeature::Init(Core::Node& go) {
    auto* feature = go.AddComponent<DailyBonusFeature>(Data::UserData::Instance());
    s_instance = feature;
    feature->_registerNotifications(24);
    return feature;
}

DailyBonusFeature& DailyBonusFeature::Instance() {
    if (s_instance) return *s_instance;
    static DailyBonusFeature fallback(Data::UserData::Instance());
    return fallback;
}

void DailyBonusFeature::SetReminderScheduler(ReminderScheduler s) {
    scheduler() = std::move(s);
}

TickSpan DailyBonusFeature::TimeLeft() const {
    // A damaged stored time may be anywhere in the 64-bit range: saturate instead of overflowing.
    int64_t since = 0, left = 0;
    // The builtin returns true on overflow. Subtracting a negative stored time can only overflow
    // upwards, a positive one only downwards, which picks the limit.
    if (__builtin_sub_overflow(_now().UtcNowTicks(), _user->DailyBonusLastCollcetedTime.Value, &since))
        since = _user->DailyBonusLastCollcetedTime.Value < 0 ? INT64_MAX : INT64_MIN;
    // Interval is positive, so only a hugely negative since overflows, and the result is the
    // longest wait rather than a ready bonus.
    if (__builtin_sub_overflow(Interval.count(), since, &left)) left = since < 0 ? INT64_MAX : INT64_MIN;
    return TickSpan(left);
}

int DailyBonusFeature::CurrentDay() const {
    return _user->DailyBonusDay.Value;
}

bool DailyBonusFeature::TryCollect() {
    if (TimeLeft() > TickSpan::zero()) return false;
    _user->DailyBonusDay.SetValue(_user->DailyBonusDay.Value + 1);
    // Must be stored before TimeLeft is read below: with the old time the span would be zero or
    // less, and the first reminder would not lie ahead.
    _user->DailyBonusLastCollcetedTime.SetValue(_now().UtcNowTicks());
    _registerNotifications(
        static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(TimeLeft()).count()));
    return true;
}

std::optional<std::vector<Gifts::Gift>> DailyBonusFeature::TryCollectGifts() {
    if (!TryCollect()) return std::nullopt;
    // TryCollect has already raised the day, hence the minus one: going from 0 to 1 pays out entry
    // 0.
    return GiftsOfCycleDay(CurrentDay() - 1);
}

const std::vector<Gifts::Gift>& DailyBonusFeature::GiftsOfCycleDay(int day) {
    const int n = CycleLength();
    // In C++ % keeps the sign of the dividend, so n is added and the remainder taken again. With n
    // = 8, day 9 gives 1 and day -1 gives 7.
    return Gifts::DailyBonusGifts[static_cast<size_t>(((day % n) + n) % n)];
}

std::string DailyBonusFeature::NiceTimeString(TickSpan ts) {
    if (ts < TickSpan::zero()) ts = TickSpan::zero();
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(ts).count();
    char buf[32];
    // The hours are not wrapped at a day: 90061 seconds prints as 25:01:01.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>((total / 60) % 60), static_cast<long long>(total % 60));
    return buf;
}

std::vector<DailyBonusFeature::Reminder> DailyBonusFeature::RemindersFrom(int64_t localNowTicks,
                                                                          int hours_to_not) {
    static const char* const kText = "Your next reworded is ready, come and collect it!";
    static const char* const kTitles[2] = {"Come collect your daily bonus!",
                                           "Come collect one more daily bonus!"};
    std::vector<Reminder> out;
    for (int i = 0; i < ReminderCount; ++i) {
        // For hours_to_not = 24 the offsets are 24, 48, 72 and 96 hours, with the two titles
        // alternating.
        const int64_t hours = static_cast<int64_t>(hours_to_not) + 24 * i;
        out.push_back({DailyBonusStart + i, localNowTicks + hours * TicksPerHour, kTitles[i % 2], kText});
    }
    return out;
}

void DailyBonusFeature::_registerNotifications(int hours_to_not) {
    if (!scheduler()) return;
    for (const Reminder& r : RemindersFrom(_now().LocalNowTicks(), hours_to_not))
        scheduler()(r);
}

} // namespace Velbo
