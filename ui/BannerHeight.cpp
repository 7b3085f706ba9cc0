/*
 * Answers the banner height by calling the thread's own source on every query, without caching it.
 */
#include "ui/BannerHeight.h"

#include <utility>

namespace Velbo::UI {

namespace {
thread_local BannerHeightSource t_source;
}

void SetBannerHeightSource(BannerHeightSource source) {
    t_source = std::move(source);
}

float GetBannerHight() {
    return t_source ? t_source() : DEFAULT_BANNER_HEIGHT;
}

} // namespace Velbo::UI
