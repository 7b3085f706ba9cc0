/*
 * Drives a component's callbacks from its own flags and its node's state, and ties tasks to it.
 * SetEnabled and Destroying change a flag and then call Refresh, which compares the wanted state
 * with _live and acts only on a difference. Callbacks and task destructors may delete the
 * component, so a weak reference to _token is taken before such calls and tested before members
 * are touched again.
 */
#include "core/Component.h"

#include <algorithm>
#include <cstdio>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/SceneVersion.h"
#include "core/TaskScheduler.h"

namespace Core {

Component::~Component() {
    StopAllTasks();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    detail::SceneChanged();
    Refresh();
}

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroying && _node && _node->activeInHierarchy();
}

void Component::Refresh() {
    // A component being destroyed gets past here only if it is live, so that it still receives its
    // OnDisable.
    if (!_node || _destroying) {
        if (!_live) return;
    }
    if (!_awoken && _node && !_destroying && _node->activeInHierarchy()) {
        _awoken = true;
        std::weak_ptr<char> alive = _token;
        Awake();
        if (alive.expired()) return;
    }
    const bool want = isActiveAndEnabled();
    if (want == _live) return;
    // Set before the callback, so that a Refresh from inside OnEnable or OnDisable sees the new
    // state and does not repeat the call.
    _live = want;
    if (want) {
        OnEnable();
    } else {
        std::weak_ptr<char> alive = _token;
        OnDisable();
        if (!alive.expired()) StopAllTasks();
    }
}

void Component::Destroying() {
    // Set first: isActiveAndEnabled() is false from here on, so Refresh disables and StartTask
    // refuses new tasks.
    _destroying = true;
    detail::SceneChanged();
    std::weak_ptr<char> alive = _token;
    Refresh(); // OnDisable and the tasks' end, if it was live
    if (alive.expired()) return;
    StopAllTasks();
    if (alive.expired()) return;
    if (_awoken) OnDestroy();
}

TaskHandle Component::StartTask(Task task) {
    if (!isActiveAndEnabled()) {
        std::fprintf(stderr,
                     "StartTask: component on node \"%s\" is not active and enabled; task not started\n",
                     _node ? _node->name().c_str() : "");
        return {};
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        std::fprintf(stderr, "StartTask: no engine is current on this thread; task not started\n");
        return {};
    }
    // Sweeps out ended tasks only at sizes 32, 64, 128 and so on (64 & 63 is 0, but 48 & 47 is
    // 32), so most starts pay for no scan.
    if (_tasks.size() >= 32 && (_tasks.size() & (_tasks.size() - 1)) == 0) {
        std::erase_if(_tasks, [](const std::weak_ptr<TaskRecord>& w) {
            auto r = w.lock();
            return !r || r->ended;
        });
    }
    return engine->tasks().Start(std::move(task), this, &_tasks);
}

void Component::StopAllTasks() {
    // Stopping runs destructors that may start tasks or destroy this component: work on a copy.
    std::vector<std::weak_ptr<TaskRecord>> tasks = std::move(_tasks);
    _tasks.clear();
    std::weak_ptr<char> alive = _token;
    for (auto& w : tasks) {
        if (auto r = w.lock()) {
            if (r->scheduler) r->scheduler->Stop(*r);
        }
    }
    // The list keeps its storage for the next starts (a level left and begun again).
    if (alive.expired() || !_tasks.empty()) return;
    tasks.clear();
    _tasks.swap(tasks);
}

int Component::RunningTaskCount() const {
    int n = 0;
    for (auto& w : _tasks) {
        auto r = w.lock();
        n += (r && !r->ended && !r->stopRequested) ? 1 : 0;
    }
    return n;
}

} // namespace Core
