#pragma once
// The app's scenes: one scene root at a time plus the persistent services object. Loading a
// scene takes the old root off the engine at once (nothing of it runs again) and destroys it
// after the frame, so a frame task of the old scene may load the next one.
#include <memory>

#include "core/Node.h"

namespace Core {
class Engine;
}

namespace Velbo {

class SceneHost {
  public:
    explicit SceneHost(Core::Engine& engine) : _engine(engine) {}
    ~SceneHost();
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    // The persistent object: a root of its own, kept across loads. Made on first use.
    Core::Node& Persistent();
    // Replaces the scene (the persistent root stays).
    void Load(std::unique_ptr<Core::Node> scene);
    Core::Node* Scene() const { return _scene.get(); }
    int Loads() const { return _loads; }

  private:
    Core::Engine& _engine;
    std::unique_ptr<Core::Node> _persistent;
    std::unique_ptr<Core::Node> _scene;
    int _loads = 0;
};

} // namespace Velbo
