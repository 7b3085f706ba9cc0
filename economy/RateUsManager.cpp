/*
 * Decides whether the rating prompt may appear and stores the player's answer. RequestLater and
 * RequestRate write that answer to the player record, and CanRateTheGame reads it back on the next
 * question.
 */
#include "economy/RateUsManager.h"

#include "level/AppSettings.h"
#include "services/Analytics.h"
#include "services/ConnectionManager.h"
#include "storage/UserData.h"

namespace Velbo {

using RateUsType = Data::UserData::RateUsType;

RateUsManager& RateUsManager::Instance() {
    // The lambda runs once, on the first call, so a check set later through SetConnectionCheck is
    // not overwritten.
    static RateUsManager& instance = []() -> RateUsManager& {
        static RateUsManager m(Data::UserData::Instance(),
                               AppSettings::Instance().Find(APP_ID_SETTING).value_or(""));
        // Without a probe back end the connection is unknown, not absent: that does not hold the
        // prompt back.
        m.SetConnectionCheck([] {
            const ConnectionManager& c = ConnectionManager::Instance();
            return !c.Probe || c.IsConnected();
        });
        return m;
    }();
    return instance;
}

bool RateUsManager::CanRateTheGame() const {
    if (_hasConnection && !_hasConnection()) return false;
    switch (_user->RateUs.Value) {
    case RateUsType::NONE:
        return true;
    case RateUsType::LATER:
        // Strictly more: "later" on day 5 still holds on day 7 (7 - 5 = 2) and lapses on day 8.
        return _user->DaysInGame.Value - _user->RateUsLaterDayesInGame.Value > LATER_DAYS;
    default:
        return false;
    }
}

void RateUsManager::RequestLater() {
    _user->RateUsLaterDayesInGame.SetValue(_user->DaysInGame.Value);
    _user->RateUs.SetValue(RateUsType::LATER);
}

void RateUsManager::RequestRate(int stars) {
    if (stars > 4) {
        _user->RateUs.SetValue(RateUsType::RATED);
        // RATED is already stored, so the answer stands even when no page can be opened.
        if (const std::string page = StorePageAddress(); _open && !page.empty()) _open(page);
    } else {
        _user->RateUs.SetValue(RateUsType::NEVER);
    }
    Analytics::LogEvent("z_rate_us_" + std::to_string(stars));
}

} // namespace Velbo
