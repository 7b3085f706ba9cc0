#include "flow/main/SceneHost.h"

#include "core/Component.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"

namespace Velbo {

namespace {

// Keeps frames coming over a scene load: the new scene's components start in the next frame, and
// a window that sees no task and no change in between would sleep until input.
class SceneLoading final : public Core::Component {
  public:
    Core::Task Wait() {
        co_await Core::NextFrame{};
        co_await Core::NextFrame{};
    }
};

} // namespace

SceneHost::~SceneHost() {
    if (_scene) _engine.RemoveRoot(_scene.get());
    if (_persistent) _engine.RemoveRoot(_persistent.get());
}

Core::Node& SceneHost::Persistent() {
    if (!_persistent) {
        _persistent = std::make_unique<Core::Node>("NoDestroy");
        _engine.AddRoot(_persistent.get());
    }
    return *_persistent;
}

void SceneHost::Load(std::unique_ptr<Core::Node> scene) {
    if (_scene) {
        _engine.RemoveRoot(_scene.get());
        _engine.DestroyLater(std::move(_scene));
    }
    _scene = std::move(scene);
    if (_scene) _engine.AddRoot(_scene.get());
    ++_loads;
    Core::Node& keeper = Persistent();
    auto* loading = keeper.GetComponent<SceneLoading>();
    if (!loading) loading = keeper.AddComponent<SceneLoading>();
    loading->StartTask(loading->Wait());
}

} // namespace Velbo
