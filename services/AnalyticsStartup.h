#pragma once
// The analytics start at boot. Events already reach every registered sink without it; what it
// starts is the cloud SDK's readiness check, which no build ships yet. A back end (or a test)
// sets StartProvider; one that throws leaves analytics unstarted, and boot goes on.
#include <functional>

namespace Core {
class Component;
}

namespace Velbo::Analytics {

void Init(Core::Component* target);
bool Started();

// Called by Init; empty starts at once. May throw.
extern std::function<void()> StartProvider;
// Back to unstarted with no provider (tests).
void ResetStartup();

} // namespace Velbo::Analytics
