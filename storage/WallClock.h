#pragma once
// Date and time for stored values: tick counts of 100 ns since 0001-01-01 00:00, on the UTC
// clock or the device's local clock. Records ask WallClock::Current(), which is the system
// clock unless a test or tool set another; a record may also be given its own clock.
#include <cstdint>

namespace Velbo {

inline constexpr int64_t TicksPerSecond = 10'000'000;
inline constexpr int64_t TicksPerHour = 3600 * TicksPerSecond;
inline constexpr int64_t TicksPerDay = 24 * TicksPerHour;
// Ticks at 1970-01-01 00:00.
inline constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

// Ticks of a calendar date and time (proleptic Gregorian, year 1..9999); no time zone applied.
int64_t TicksFromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual int64_t UtcNowTicks() const = 0;
    virtual int64_t LocalNowTicks() const = 0;

    // The system clock; its local time follows the process's time zone (TZ).
    static const WallClock& System();
    static const WallClock& Current();
    // Replaces the current clock (nullptr restores the system clock); the caller keeps it alive.
    static void SetCurrent(const WallClock* clock);
};

// A clock that stands still until told otherwise: a UTC time plus the offset of the local zone.
class ManualClock : public WallClock {
  public:
    explicit ManualClock(int64_t utcTicks = UnixEpochTicks, int64_t utcOffsetTicks = 0)
        : _utc(utcTicks), _offset(utcOffsetTicks) {}

    int64_t UtcNowTicks() const override { return _utc; }
    int64_t LocalNowTicks() const override { return _utc + _offset; }

    void SetUtcTicks(int64_t ticks) { _utc = ticks; }
    // Sets the clock so that the local time reads `ticks` under the current offset.
    void SetLocalTicks(int64_t ticks) { _utc = ticks - _offset; }
    void SetUtcOffset(int64_t offsetTicks) { _offset = offsetTicks; }
    void Advance(int64_t ticks) { _utc += ticks; }

  private:
    int64_t _utc;
    int64_t _offset;
};

} // namespace Velbo
