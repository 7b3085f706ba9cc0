#pragma once
// The rate-us rule. Asked after a win once the player is past level 20 and online: when never
// answered, or when "later" was chosen more than two counted days of play ago. Rating with five
// stars opens the game's store page; any answer but "later" is final. The answer is the player
// record's "core_ru", the day of the last "later" its "core_ru_later_d". Main thread only.
#include <functional>
#include <string>

namespace Velbo {

namespace Data {
class UserData;
}

class RateUsManager {
  public:
    static constexpr int MIN_OPENED_LEVEL = 21;
    // Counted days of play that must pass after "later" before asking again.
    static constexpr int LATER_DAYS = 2;
    // The setting naming the game in the platform's software centre (its AppStream component id).
    static constexpr const char* APP_ID_SETTING = "store_app_id";

    // Over UserData::Instance() and the app id of the settings file, created on first use.
    static RateUsManager& Instance();
    explicit RateUsManager(Data::UserData& user, std::string appId = {})
        : _user(&user), _appId(std::move(appId)) {}
    RateUsManager(const RateUsManager&) = delete;
    RateUsManager& operator=(const RateUsManager&) = delete;

    // Answers whether the device is online; unset counts as online.
    void SetConnectionCheck(std::function<bool()> hasConnection) {
        _hasConnection = std::move(hasConnection);
    }
    // Opens an address in the platform's software centre or browser; unset opens nothing.
    void SetPageOpener(std::function<void(const std::string&)> open) { _open = std::move(open); }
    void SetAppId(std::string id) { _appId = std::move(id); }

    bool CanRateTheGame() const;
    // The won flow's question: past level 20 and CanRateTheGame().
    bool ShouldAsk(int openedLevel) const { return openedLevel >= MIN_OPENED_LEVEL && CanRateTheGame(); }
    // Closed without rating: ask again after LATER_DAYS more counted days.
    void RequestLater();
    // More than 4 stars: RATED and the store page opens (when there is one); otherwise NEVER. Logs
    // "z_rate_us_<stars>".
    void RequestRate(int stars);
    // The store's page of the game; empty without an app id.
    std::string StorePageAddress() const { return _appId.empty() ? std::string() : "appstream://" + _appId; }

  private:
    Data::UserData* _user;
    std::string _appId;
    std::function<bool()> _hasConnection;
    std::function<void(const std::string&)> _open;
};

} // namespace Velbo
