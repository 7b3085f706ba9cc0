/*
 * Runs the optional start provider and remembers whether the start went through.
 */
#include "services/AnalyticsStartup.h"

namespace Velbo::Analytics {

std::function<void()> StartProvider;

namespace {
bool started = false;
}

void Init(Core::Component*) {
    // Cleared first, so a provider that throws during a repeated Init leaves analytics unstarted.
    started = false;
    if (StartProvider) StartProvider();
    started = true;
}

bool Started() {
    return started;
}

void ResetStartup() {
    StartProvider = nullptr;
    started = false;
}

} // namespace Velbo::Analytics
