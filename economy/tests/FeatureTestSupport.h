#pragma once
// A fresh store with the two player records over it and a clock that stands still until moved.
#include "economy/tests/EconomyTestSupport.h"
#include "storage/UserData.h"
#include "storage/VBStorage.h"
#include "storage/WallClock.h"

namespace EconomyTest {

struct Records {
    TempDir dir;
    Velbo::Storage::PreferenceStore store{dir.Path() / "prefs.db"};
    // 2026-03-01 10:00 UTC, local clock two hours ahead.
    Velbo::ManualClock clock{Velbo::TicksFromDate(2026, 3, 1, 10), 2 * Velbo::TicksPerHour};
    Velbo::Data::UserData user{store, &clock};
    Velbo::VBStorage game{store};
};

} // namespace EconomyTest
