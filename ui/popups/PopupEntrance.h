#pragma once
// The standard popup entrance: the dimmer's alpha goes to 0.8 over 0.5 s while the container drops
// from just above the top of the screen to its rest position (0, 0) over 1 s with easeOutBack.
#include "core/Node.h"
#include "core/Task.h"
#include "core/widgets/Graphic.h"

namespace Velbo::UI {

inline constexpr float POPUP_SHADE_ALPHA = 0.8f;
inline constexpr float POPUP_SHADE_SECONDS = 0.5f;
inline constexpr float POPUP_DROP_SECONDS = 1.f;

// The container's y, in its parent's space, at which it sits just above the top of the screen: the
// top of the parent's rectangle (the popup's full-screen root) plus half the container's height.
float StartHeightAboveScreen(const Core::Node& container);

// Runs the entrance; either may be null (the won popup has no dimmer). Ends with the exact rest
// values. The caller sets State around it.
Core::Task StandardEntrance(Core::Graphic* blocker, Core::Node* container);

} // namespace Velbo::UI
