#pragma once
// A dialog stack: pushing a popup while another is shown hides that one and shows the new one;
// popping hides the current one and shows the one below again.
//
// Switches are only requested by PushDialog / PopDialog / ClearAll; they are carried out by Apply(),
// which an engine that the manager is attached to calls in the late step of every frame (after the
// frame tasks, before drawing). So a popup appears or goes at one point of the frame, whichever task
// or button asked, and the frame that is drawn already shows it.
//
// Hiding clears the current entry at once; a callback's RequestDismiss may call finish later (when
// its own exit has played); the popup is deactivated and what was to follow is shown at the next
// Apply after finish. Until then no popup is current.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Core {
class Component;
class Engine;
} // namespace Core

namespace Velbo::UI {

class IPopupCB {
  public:
    virtual ~IPopupCB() = default;
    virtual void WillPresent(Core::Component* pop_up) = 0;
    virtual void RequestDismiss(Core::Component* pop_up, std::function<void()> finish) = 0;
};

class SimplePopupCB final : public IPopupCB {
  public:
    using WillPresentFn = std::function<void(Core::Component*)>;
    using WillDismissFn = std::function<void(Core::Component*, std::function<void()>)>;
    static std::shared_ptr<SimplePopupCB> Create(WillPresentFn willPresent, WillDismissFn willDismiss);
    void WillPresent(Core::Component* pop_up) override;
    void RequestDismiss(Core::Component* pop_up, std::function<void()> finish) override;

  private:
    WillPresentFn _willPresent;
    WillDismissFn _willDismiss;
};

struct PopupData {
    Core::Component* popup = nullptr;
    std::shared_ptr<IPopupCB> cb;
};

class PopupManager {
  public:
    static PopupManager& Instance();
    PopupManager() = default;
    ~PopupManager();
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

    void Init() {}
    // Apply() then runs in the late step of every frame of engine (null detaches; the engine must
    // still be alive when detaching or attaching elsewhere).
    void Attach(Core::Engine* engine);

    void PushDialog(Core::Component* pop_up, std::shared_ptr<IPopupCB> cb = {});
    void PopDialog();
    bool HasPopUpOnScreen() const { return _currentPopUp.has_value(); }
    void ClearAll();
    // Carries out the switches asked for since the last call, in order.
    void Apply();

    Core::Component* Current() const { return _currentPopUp ? _currentPopUp->popup : nullptr; }
    std::size_t StackSize() const { return _pop_ups_stack.size(); }

  private:
    void present(PopupData entry);
    // Hides the current entry; then runs next (empty: nothing follows).
    void hideCurrent(std::function<void()> next);

    std::optional<PopupData> _currentPopUp;
    std::vector<PopupData> _pop_ups_stack;
    std::deque<std::function<void()>> _requests;
    Core::Engine* _engine = nullptr;
    int _lateWork = 0;
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

} // namespace Velbo::UI
