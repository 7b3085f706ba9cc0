/*
 * Runs frames over the scene roots: RunFrame steps through the phases and calls hooks, components,
 * tasks and late work in turn. Collect flattens the active tree into _walk, which is reused until
 * the scene version changes, so code that alters the scene must report it through SceneChanged.
 * Callbacks may change or destroy what is being walked: Live guards the entries, late work runs
 * from a snapshot, and nodes given to DestroyLater during a frame wait in _doomed. The engine
 * makes itself current for the length of its frame.
 */
#include "core/Engine.h"

#include <algorithm>
#include <cstdio>

#include "core/Component.h"
#include "core/Node.h"
#include "core/SceneVersion.h"

namespace Core {

namespace {
thread_local Engine* t_current = nullptr;
thread_local std::vector<Engine*> t_engines; // live engines of this thread, oldest first
} // namespace

Engine::Engine() {
    t_engines.push_back(this);
    t_current = this;
}

Engine::~Engine() {
    // Idle makes DestroyLater delete at once, so a node handed over by a destructor below does not
    // land on a list that is about to go.
    _phase = FramePhase::Idle;
    std::vector<std::unique_ptr<Node>> doomed = std::move(_doomed);
    doomed.clear();
    Engine* const before = t_current;
    t_current = this; // tasks' destructors may read the clock
    _tasks.StopAll();
    // Roots may outlive the engine; without this, a later AddRoot elsewhere would call RemoveRoot
    // on a dead engine.
    for (Node* r : _roots)
        r->_engine = nullptr;
    _roots.clear();
    std::erase(t_engines, this);
    // If this engine was current, the newest one left takes over; otherwise the current one stays.
    t_current = before == this ? (t_engines.empty() ? nullptr : t_engines.back()) : before;
}

Engine* Engine::Current() {
    return t_current;
}

void Engine::MakeCurrent() {
    t_current = this;
}

void Engine::AddRoot(Node* node) {
    if (!node || std::find(_roots.begin(), _roots.end(), node) != _roots.end()) return;
    // A node is a root of one engine at a time, so adding it here moves it.
    if (node->_engine && node->_engine != this) node->_engine->RemoveRoot(node);
    node->_engine = this;
    _roots.push_back(node);
    detail::SceneChanged();
}

void Engine::RemoveRoot(Node* node) {
    auto it = std::find(_roots.begin(), _roots.end(), node);
    if (it == _roots.end()) return;
    _roots.erase(it);
    node->_engine = nullptr;
    detail::SceneChanged();
}

int Engine::AddLateWork(std::function<void()> work) {
    const int id = _nextLateId++;
    _late.push_back(std::make_shared<LateWork>(LateWork{id, std::move(work)}));
    return id;
}

void Engine::RemoveLateWork(int id) {
    std::erase_if(_late, [id](const std::shared_ptr<LateWork>& w) { return w->id == id; });
}

void Engine::DestroyLater(std::unique_ptr<Node> node) {
    if (!node) return;
    if (_phase == FramePhase::Idle)
        node.reset();
    else
        _doomed.push_back(std::move(node));
}

void Engine::Collect() {
    const uint64_t version = detail::SceneVersion();
    if (_walkBuilt && version == _walkVersion) return; // nothing changed since the last walk
    _walk.clear();
    std::vector<Node*>& stack = _stack;
    stack.clear();
    // Pushed last to first, so that the first root is popped first; children are pushed the same
    // way to keep their order.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
        if (!(*it)->parent()) stack.push_back(*it);
    // Only active nodes are entered, so a component's own flags decide whether it is live.
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->activeSelf() || n->_destroying) continue;
        for (auto& c : n->_components)
            if (c->_enabled && !c->_destroying) _walk.emplace_back(c.get(), c->_token);
        const auto& kids = n->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(*it);
    }
    _walkVersion = version;
    _walkBuilt = true;
    _walkStarted = false;
}

// The token is tested before the pointer is used, as the component may be gone.
bool Engine::Live(const WalkEntry& e) const {
    // While the scene is as walked, every entry is alive, active and enabled.
    return detail::SceneVersion() == _walkVersion || (!e.second.expired() && e.first->isActiveAndEnabled());
}

void Engine::RunFrame(float realDelta) {
    if (_phase != FramePhase::Idle) {
        std::fprintf(stderr, "Engine::RunFrame called inside a frame; ignored\n");
        return;
    }
    Engine* const before = t_current;
    t_current = this;
    struct Restore {
        Engine* self;
        Engine* before;
        ~Restore() {
            self->_phase = FramePhase::Idle;
            t_current = before ? before : self;
        }
    } restore{this, before};

    _clock.BeginFrame(realDelta);

    _phase = FramePhase::Input;
    if (_inputHook) _inputHook();

    _phase = FramePhase::Update;
    Collect();
    if (!_walkStarted) {
        bool all = true;
        for (const WalkEntry& e : _walk) {
            if (!Live(e)) {
                all = false;
            } else if (!e.first->_started) {
                // Set before the call, because Start() may destroy the component.
                e.first->_started = true;
                e.first->Start();
            }
        }
        // Until the walk changes there is nothing left to start.
        _walkStarted = all && detail::SceneVersion() == _walkVersion;
    }
    for (const WalkEntry& e : _walk)
        if (Live(e)) e.first->Update();

    _phase = FramePhase::Tasks;
    _tasks.Resume(detail::DriveMode::Tasks);

    _phase = FramePhase::Late;
    Collect();
    // A component first collected here has had no Start yet and is passed over until a later
    // frame.
    for (const WalkEntry& e : _walk)
        if (Live(e) && (_walkStarted || e.first->_started)) e.first->LateUpdate();
    _lateSnapshot.assign(_late.begin(), _late.end()); // work may add or remove work
    for (const auto& w : _lateSnapshot)
        if (w->work) w->work();
    // Lets go of the snapshot, so that work removed during the frame is destroyed now.
    _lateSnapshot.clear();

    _phase = FramePhase::Render;
    if (_renderHook) _renderHook();

    _phase = FramePhase::EndOfFrame;
    _tasks.BeginEndOfFrame();
    _tasks.Resume(detail::DriveMode::EndOfFrame);

    if (!_doomed.empty()) {
        // Moved out first: a destructor here may call DestroyLater, which still appends to _doomed
        // in this phase. Such nodes go at the end of the next frame.
        std::vector<std::unique_ptr<Node>> doomed = std::move(_doomed);
        _doomed.clear();
        doomed.clear();
    }
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i)
        RunFrame(Clock::FIXED_STEP);
}

} // namespace Core
