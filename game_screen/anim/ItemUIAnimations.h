#pragma once
// Small frame tasks that squash and shake board item visuals and the board itself (the gathering
// move of items belongs to the rules: gameplay/timelines/GatheringMove.h). Each
// call makes a new task; start it on a component (StartTask) or step it inside a composite.
// A task stopped midway leaves its target where its last step put it; callers that stop one
// restore the position themselves. Every running frame applies one value and waits one frame;
// the last frame of each task applies its exact end value.
#include "core/Math.h"
#include "core/Task.h"

namespace Core {
class Node;
}

namespace Velbo {

class ItemUIAnimations {
  public:
    ItemUIAnimations() = delete;

    // One bounce of 0.05 cell on the local y: up in 0.1 s, back down in 0.1 s; x and z untouched.
    static Core::Task LandingAfterFaliing(Core::Node* transform);
    // Squash to scale (1.2, 0.8, 0) dipping down_dis in 0.1 s, then back to scale (1, 1, 1) and
    // the starting y in 0.1 s.
    static Core::Task CrushTransform(Core::Node* transform, float down_dis);
    // Damped shake of 20 oscillations along a random direction (look source) for `duration`;
    // local z is 0 while it runs; ends with the transform exactly at its starting local position.
    static Core::Task ShakeTransform(Core::Node* t_shaked, float duration);
};

} // namespace Velbo
