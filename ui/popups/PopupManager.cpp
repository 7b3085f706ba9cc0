#include "ui/popups/PopupManager.h"

#include <cstdio>

#include "core/Component.h"
#include "core/Engine.h"
#include "core/Node.h"

namespace Velbo::UI {

std::shared_ptr<SimplePopupCB> SimplePopupCB::Create(WillPresentFn willPresent, WillDismissFn willDismiss) {
    auto cb = std::make_shared<SimplePopupCB>();
    cb->_willPresent = std::move(willPresent);
    cb->_willDismiss = std::move(willDismiss);
    return cb;
}

void SimplePopupCB::WillPresent(Core::Component* pop_up) {
    if (_willPresent) _willPresent(pop_up);
}

void SimplePopupCB::RequestDismiss(Core::Component* pop_up, std::function<void()> finish) {
    if (_willDismiss)
        _willDismiss(pop_up, std::move(finish));
    else
        finish();
}

PopupManager& PopupManager::Instance() {
    static PopupManager instance;
    return instance;
}

// The engine may be gone first (the process-wide manager outlives the game's engine): the late work
// checks that the manager is still there instead of being removed here.
PopupManager::~PopupManager() = default;

void PopupManager::Attach(Core::Engine* engine) {
    if (_engine && _lateWork) _engine->RemoveLateWork(_lateWork);
    _engine = engine;
    std::weak_ptr<char> alive = _alive;
    _lateWork = engine ? engine->AddLateWork([this, alive] {
        if (!alive.expired()) Apply();
    })
                       : 0;
}

void PopupManager::PushDialog(Core::Component* pop_up, std::shared_ptr<IPopupCB> cb) {
    if (!pop_up) return;
    _requests.push_back([this, entry = PopupData{pop_up, std::move(cb)}] {
        if (!_currentPopUp) {
            present(entry);
            return;
        }
        _pop_ups_stack.push_back(*_currentPopUp);
        hideCurrent([this, entry] { present(entry); });
    });
}

void PopupManager::PopDialog() {
    _requests.push_back([this] {
        hideCurrent([this] {
            if (_pop_ups_stack.empty()) return;
            PopupData top = _pop_ups_stack.back();
            _pop_ups_stack.pop_back();
            present(top);
        });
    });
}

void PopupManager::ClearAll() {
    _requests.push_back([this] {
        std::puts("<Dialog Manager> ClearAll");
        _pop_ups_stack.clear();
        hideCurrent({});
    });
}

void PopupManager::Apply() {
    // A request may add more (a finish called at once); they run in this same pass.
    while (!_requests.empty()) {
        auto request = std::move(_requests.front());
        _requests.pop_front();
        request();
    }
}

void PopupManager::present(PopupData entry) {
    if (Core::Node* n = entry.popup->node()) n->SetActive(true);
    _currentPopUp = entry;
    if (entry.cb) entry.cb->WillPresent(entry.popup);
}

void PopupManager::hideCurrent(std::function<void()> next) {
    if (!_currentPopUp) {
        if (next) next();
        return;
    }
    PopupData entry = *_currentPopUp;
    _currentPopUp.reset();
    // finish may come at once or from the callback's own frames later: at once, the switch goes on
    // in this pass; later, it waits for the next pass.
    auto inCall = std::make_shared<bool>(true);
    std::weak_ptr<char> alive = _alive;
    auto finish = [this, alive, inCall, popup = entry.popup, next = std::move(next)] {
        if (alive.expired()) return;
        auto apply = [popup, next] {
            if (Core::Node* n = popup->node()) n->SetActive(false);
            if (next) next();
        };
        if (*inCall)
            apply();
        else
            _requests.push_back(apply);
    };
    if (entry.cb)
        entry.cb->RequestDismiss(entry.popup, finish);
    else
        finish();
    *inCall = false;
}

} // namespace Velbo::UI
