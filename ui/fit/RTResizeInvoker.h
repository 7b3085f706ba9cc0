#pragma once
// A chain that passes a rectangle's size down a tree of listeners. An invoker reports its own
// rectangle's width and height to its listeners in order; every listener is an invoker too, so after
// reacting it can report its own rectangle further down.
//
// What a caller may rely on:
// - ReporteSize() delivers (rect width, rect height) to each listener through SafeResize and then
//   remembers that size. Listeners are scene references: they live as long as the invoker's screen.
// - SafeResize on a listener that is not active and enabled keeps the size (the last one wins) and
//   applies it when the listener is next enabled; an active one reacts at once.
// - RTAutoResizeInvoker reports in any frame whose rectangle width or height differs exactly from the
//   last reported (and so in its first frame); RTAutoScreenChange in any frame whose screen pixel size
//   differs from the last seen (and so in its first frame).
// - UpdateListener(recursive) rebuilds the list from the scene (listeners on the same object, or on
//   each direct child in order), never listing the invoker itself.
#include <optional>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace Core {
class Camera;
class RectTransform;
} // namespace Core

namespace Velbo::UI {

class RTResizeInvoker : public Core::Component {
  public:
    enum class EListneresMethod : int { RECURSIVE_CHILD = 0, SAME_TRANSFORM = 1 };

    class ABSMBListener;

    Core::RectTransform* RT = nullptr; // own rectangle; found on the node when not set
    std::vector<ABSMBListener*> Listeners;
    EListneresMethod ListneresMethod = EListneresMethod::RECURSIVE_CHILD;

    void ReporteSize();
    Core::Vector2 GetCurrentSize();
    void UpdateListener(bool recursive);

    void Awake() override;

  protected:
    Core::RectTransform* Rt();
    float _last_sd_w = -1.f;
    float _last_sd_h = -1.f;
};

class RTResizeInvoker::ABSMBListener : public RTResizeInvoker {
  public:
    // A size received while inactive, applied when next enabled.
    std::optional<Core::Vector2> noactivedata;

    void SafeResize(float p_w, float p_h);
    virtual void Resize(float p_w, float p_h) = 0;

    void OnEnable() override;
};

class RTAutoResizeInvoker : public RTResizeInvoker {
  public:
    void Update() override;
};

class RTAutoScreenChange : public RTResizeInvoker {
  public:
    Core::Camera* MainCamera = nullptr; // null: the thread's main camera
    void Update() override;

  private:
    Core::Vector2Int _last_screnn_s{0, 0};
};

} // namespace Velbo::UI
