/*
 * Runs an animation as a frame task that ends without a further wait once Step answers false.
 */
#include "flow/map/MapAnim.h"

namespace Velbo::MapAnim {

Core::Task Drive(UI::Animation::IAnimationPtr anim, std::function<void()> apply) {
    while (anim->Step()) {
        if (apply) apply();
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo::MapAnim
