/*
 * Keeps the ad state of one process-wide instance and hands each banner or interstitial request to
 * an optional provider, counting the try first.
 */
#include "services/AdsManager.h"

namespace Velbo {

AdsManager& AdsManager::Instance() {
    static AdsManager instance;
    return instance;
}

void AdsManager::Init(int intercooldown, Core::Node*) {
    // The provider runs first, so one that throws leaves the cooldown and started flag as they
    // were.
    if (StartProvider) StartProvider(intercooldown);
    _interCooldown = intercooldown;
    _started = true;
}

bool AdsManager::ShowBanner() {
    ++_bannerTries;
    return BannerProvider ? BannerProvider() : false;
}

bool AdsManager::ShowInter() {
    ++_interTries;
    return InterProvider ? InterProvider() : false;
}

void AdsManager::Reset() {
    *this = AdsManager();
}

} // namespace Velbo
