/*
 * Takes a snapshot of the engine's clock and tests waits against it.
 */
#include "gameplay/timelines/FrameTime.h"

#include "core/Engine.h"
#include "core/Task.h"

namespace Velbo {

FrameTime FrameTime::Now() {
    const Core::Engine* e = Core::Engine::Current();
    if (!e) return {};
    const Core::Clock& c = e->clock();
    return {c.frameCount(), c.timeAsDouble(), c.deltaTime()};
}

// The frame test makes even a wait of zero seconds last until the next frame.
bool SecondsWait::Due(const FrameTime& now) const {
    return now.frame > _frame && now.time >= _target - Core::detail::SECONDS_TOLERANCE;
}

} // namespace Velbo
