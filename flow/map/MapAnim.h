#pragma once
// Steps an animation once per frame and applies its members' values, the way every map piece
// drives its tweens: step, apply, wait a frame, until the animation has given its end values.
#include <functional>

#include "core/Task.h"
#include "ui/Animation.h"

namespace Velbo::MapAnim {

// apply reads the members' current values; it runs after every step that answered true.
Core::Task Drive(UI::Animation::IAnimationPtr anim, std::function<void()> apply);

} // namespace Velbo::MapAnim
