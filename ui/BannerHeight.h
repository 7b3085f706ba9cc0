#pragma once
// Where the screen layout learns the banner's height, in screen pixels. The ads manager installs its
// answer here; until one is installed the height is 50, as the ads manager answers without an
// implementation. Screens leave the room whether or not a banner is showing.
#include <functional>

namespace Velbo::UI {

using BannerHeightSource = std::function<float()>;

inline constexpr float DEFAULT_BANNER_HEIGHT = 50.f;

// Replaces the source for the calling thread; an empty function restores the default.
void SetBannerHeightSource(BannerHeightSource source);
float GetBannerHight();

} // namespace Velbo::UI
