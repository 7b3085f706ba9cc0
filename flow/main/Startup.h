#pragma once
// Boot: the start-up operations run one per frame, in their fixed order, while the loading bar
// fills; then the main scene is loaded.
//
// The bar's maximum is the number of operations plus 2; each advance sets it to
// max / operations x advances (clamped by the bar), so with seven operations it reads 9/7 after
// the set-up advance, 18/7 after the first operation and is full from the sixth on.
// Only the analytics and the ads starts are guarded: an exception there is logged and boot goes
// on; one from any other operation ends boot at that operation (the main scene is not loaded).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Task.h"

namespace Core {
class Slider;
}

namespace Velbo {

class ZNoDestroyGameObj;

struct StartUpOperation {
    std::string Name; // for messages
    std::function<void()> Run;
};

class Startup : public Core::Component {
  public:
    static constexpr int INTER_COOLDOWN = 90;

    ZNoDestroyGameObj* NoDestoryObject = nullptr;
    Core::Slider* LoadingSilder = nullptr;
    // Replaces the boot scene with the main scene; called once, after the last advance.
    std::function<void()> LoadMainScene;
    // Start-up log lines; empty writes them as crash-log breadcrumbs.
    std::function<void(std::string_view)> Log;
    // Error lines; empty writes them to stderr and the crash log.
    std::function<void(std::string_view)> LogError;

    // The operations in their order, bound to the persistent object.
    std::vector<StartUpOperation> GetStartUpOprations(ZNoDestroyGameObj* noDestoryObject);
    void UpdateSilder();

    void Start() override;

    int CurrentOperation() const { return _currentOperation; }
    int OperationsCount() const { return _operationsCount; }
    // The main scene was asked for.
    bool Finished() const { return _finished; }

  private:
    Core::Task boot();
    void log(std::string_view line) const;
    void logError(std::string_view line) const;
    // Runs what, logging an exception as the failed `service` start instead of passing it on.
    void guarded(std::string_view service, const std::function<void()>& what) const;

    int _currentOperation = 0;
    int _operationsCount = 0;
    bool _finished = false;
};

} // namespace Velbo
