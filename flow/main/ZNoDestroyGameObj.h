#pragma once
// Marks its scene object to outlive scene loads: the services started at boot hang their
// components and frame tasks on it. A scene load (SceneHost::Load) keeps every marked root.
#include "core/Component.h"

namespace Velbo {

class ZNoDestroyGameObj : public Core::Component {
  public:
    void Awake() override;
    bool IsStarted() const { return _is_started_once; }

  private:
    bool _is_started_once = false;
};

} // namespace Velbo
