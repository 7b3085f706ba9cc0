#pragma once
// Advertisements as the game asks for them. No ad network ships with this build: Init records the
// interstitial cooldown and ShowBanner / ShowInter answer false (nothing shown), so the flows run as
// they would with no ad ready. A back end, or a test, sets the providers; every try is counted.
#include <functional>

namespace Core {
class Node;
}

namespace Velbo {

class AdsManager {
  public:
    static AdsManager& Instance();

    // Starts the ads on the persistent services object; an interstitial is offered at most once
    // per `intercooldown` seconds (the back end keeps the clock).
    void Init(int intercooldown, Core::Node* noDestroy);
    bool Started() const { return _started; }
    int InterCooldown() const { return _interCooldown; }

    // True when a banner is shown.
    bool ShowBanner();
    // True when an interstitial is being shown.
    bool ShowInter();

    int BannerTries() const { return _bannerTries; }
    int InterTries() const { return _interTries; }

    // What a back end answers; empty answers false.
    std::function<bool()> BannerProvider;
    std::function<bool()> InterProvider;
    // Throws when a start should fail (a back end that cannot start); empty starts.
    std::function<void(int intercooldown)> StartProvider;

    // Back to the state before Init, providers dropped (tests).
    void Reset();

  private:
    bool _started = false;
    int _interCooldown = 0;
    int _bannerTries = 0;
    int _interTries = 0;
};

} // namespace Velbo
