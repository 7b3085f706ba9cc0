#include "flow/main/SceneHost.h"

#include "core/Engine.h"

namespace Velbo {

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
}

} // namespace Velbo
