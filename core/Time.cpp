/*
 * Forwards each reading to the clock of whatever engine is current at the moment of the call, so
 * nothing is kept here between calls.
 */
#include "core/Time.h"

#include "core/Engine.h"

namespace Core::Time {

namespace {
// Null when no engine is current, so callers test the result before they read the clock.
const Clock* Current() {
    Engine* e = Engine::Current();
    return e ? &e->clock() : nullptr;
}
} // namespace

float deltaTime() {
    return Current() ? Current()->deltaTime() : 0.f;
}
float unscaledDeltaTime() {
    return Current() ? Current()->unscaledDeltaTime() : 0.f;
}
float time() {
    return Current() ? Current()->time() : 0.f;
}
double realtimeSinceStartup() {
    return Current() ? Current()->realtimeSinceStartup() : 0.0;
}
int frameCount() {
    return Current() ? Current()->frameCount() : 0;
}
float timeScale() {
    return Current() ? Current()->timeScale : 1.f;
}
void SetTimeScale(float scale) {
    if (Engine* e = Engine::Current()) e->clock().timeScale = scale;
}

} // namespace Core::Time
