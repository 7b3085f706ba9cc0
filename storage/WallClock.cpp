/*
 * Turns calendar dates and the system time into 100 ns ticks, and holds the process-wide choice of
 * clock. SetCurrent replaces one shared pointer, which Current reads at each call, falling back to
 * System when it is null.
 */
#include "storage/WallClock.h"

#include <chrono>
#include <ctime>

namespace Velbo {

int64_t TicksFromDate(int year, int month, int day, int hour, int minute, int second) {
    // Days since 0001-01-01 by the civil-from-days inverse (March-based years).
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yoe = y - era * 400;
    // March becomes month 0 and February month 11, so a leap day falls at the end of the counted
    // year.
    const int mp = (month + 9) % 12;
    // Days before the month plus the day: April 1 has mp 1, so (153 + 2) / 5 + 0 = 31, the length
    // of March.
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFrom0000_03_01 = static_cast<int64_t>(era) * 146097 + doe;
    // 0001-01-01 is 306 days after 0000-03-01.
    const int64_t days = daysFrom0000_03_01 - 306;
    return days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond;
}

namespace {

class SystemClock : public WallClock {
  public:
    int64_t UtcNowTicks() const override {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        return UnixEpochTicks + ns / 100;
    }
    int64_t LocalNowTicks() const override {
        const int64_t utc = UtcNowTicks();
        const std::time_t t = static_cast<std::time_t>((utc - UnixEpochTicks) / TicksPerSecond);
        std::tm tm{};
        localtime_r(&t, &tm);
        // The offset is the one in force at this instant, daylight time included; adding it to utc
        // keeps the fraction of a second that t dropped.
        return utc + static_cast<int64_t>(tm.tm_gmtoff) * TicksPerSecond;
    }
};

const WallClock*& currentClock() {
    static const WallClock* clock = nullptr;
    return clock;
}

} // namespace

const WallClock& WallClock::System() {
    static const SystemClock clock;
    return clock;
}

const WallClock& WallClock::Current() {
    const WallClock* c = currentClock();
    return c ? *c : System();
}

void WallClock::SetCurrent(const WallClock* clock) {
    currentClock() = clock;
}

} // namespace Velbo
