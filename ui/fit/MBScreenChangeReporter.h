#pragma once
// Measures the world area the main camera shows at the depth of this object, less a bottom and a
// left inset (and the banner's height for the VISIBLE rectangle), and tells its listeners when the
// screen's pixel size changes.
//
// What a caller may rely on:
// - Depth: the reporter's world z minus the camera's local z.
// - Start remembers the screen's pixel size without notifying anyone (listeners fit themselves when
//   they start, from GetData()). From then on, in any frame whose pixel width or height differs from
//   the remembered one, every listener that still exists gets ScreenChanged once, in array order,
//   with one measurement; an unchanged size notifies nobody.
// - Without a main camera GetData() answers zeros and nothing is reported.
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace Core {
class Camera;
}

namespace Velbo::UI {

class MBScreenChangeReporter : public Core::Component {
  public:
    enum class ESreenRect : int { FULL = 0, VISIBLE = 1 };

    struct EventData {
        Core::Vector2 WorldSize;
        Core::Vector2 WorldBottomLeft;
    };

    class Reportered : public Core::Component {
      public:
        virtual void ScreenChanged(const EventData& data) = 0;

      private:
        friend class MBScreenChangeReporter;
        std::shared_ptr<char> _life = std::make_shared<char>();
    };

    ESreenRect ScreenRect = ESreenRect::FULL;
    float ShiftScreenBottomY = 0.f;     // pixels
    float ShiftScreenLeftXScreen = 0.f; // pixels
    // Listeners in the order they are told; one destroyed since is skipped.
    void AddListener(Reportered& listener);
    std::vector<Reportered*> Listeners() const;
    int last_screen_width = -1;
    int last_screen_height = -1;
    // The camera measured through; null: the thread's main camera.
    Core::Camera* MainCamera = nullptr;

    EventData GetData() const;
    void ForceUpdate();

    void Start() override;
    void Update() override;

  private:
    Core::Camera* Cam() const;
    struct Listener {
        Reportered* listener;
        std::weak_ptr<char> life;
    };
    std::vector<Listener> _listners;
};

} // namespace Velbo::UI
