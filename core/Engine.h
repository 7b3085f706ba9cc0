#pragma once
// The frame loop. An engine owns its clock and its tasks and walks the scene roots it was given.
//
// One frame (RunFrame), in this order, the only place it is written down:
//   1 Input       the input hook (touch that began this frame, back key)
//   2 Update      Start() of components not started yet, then Update() of every active component
//   3 Tasks       tasks waiting one frame, seconds (scaled or real) or until / while a condition resume
//   4 Late        LateUpdate() of every active component that has started (particles advance, audio
//                 flags expire), then the late-work callbacks
//   5 Render      the render hook (render and present)
//   6 EndOfFrame  tasks waiting for the end of the frame resume; then nodes handed to DestroyLater go
// The clock begins the frame before step 1. Components reached from the roots are collected at the
// start of steps 2 and 4: one added during a step runs from the next frame, one destroyed or
// deactivated during a step is skipped.
//
// Threads: each thread has at most one current engine (thread-local); Core::Time and the tasks read it.
// An engine becomes current when built and while it runs a frame; engines on different threads share
// nothing, so bots run one engine per thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/Input.h"
#include "core/Node.h"
#include "core/TaskScheduler.h"

namespace Core {

enum class FramePhase : uint8_t { Idle, Input, Update, Tasks, Late, Render, EndOfFrame };

class Engine {
  public:
    Engine();  // becomes the thread's current engine
    ~Engine(); // ends every task; the thread's previous engine becomes current again if this one was
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    void MakeCurrent();

    Clock& clock() { return _clock; }
    const Clock& clock() const { return _clock; }
    TaskScheduler& tasks() { return _tasks; }

    // Scene roots whose active components get Start / Update / LateUpdate, in the order added. A root
    // that has a parent is skipped (it is reached through its parent if that is a root). A destroyed
    // node leaves the roots by itself.
    void AddRoot(Node* node);
    void RemoveRoot(Node* node);
    const std::vector<Node*>& roots() const { return _roots; }

    // One frame in the order above; realDelta is used in variable-step mode only. Calling it from
    // inside a frame is refused with a message (no nested frame loops).
    void RunFrame(float realDelta = Clock::FIXED_STEP);
    // n frames of FIXED_STEP real time each.
    void RunFrames(int n);

    void SetInputHook(std::function<void()> hook) { _inputHook = std::move(hook); }
    void SetRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }
    // Late work that is not a component (audio, HTTP polling...). Answers an id for RemoveLateWork.
    int AddLateWork(std::function<void()> work);
    void RemoveLateWork(int id);
    // Destroys the node after the end-of-frame step of the current frame (at once when idle).
    void DestroyLater(std::unique_ptr<Node> node);

    FramePhase phase() const { return _phase; }

    // The frame's touch and back key; the back end fills it in the input step.
    Input& input() { return _input; }
    const Input& input() const { return _input; }

    // Appends the active and enabled components of type T under the roots, depth first, parents
    // before children (what a renderer or a sound mixer walks).
    template <class T> void CollectActive(std::vector<T*>& out) const {
        std::vector<T*> found;
        for (Node* r : _roots)
            if (!r->parent()) r->GetComponentsInChildren(found);
        for (T* c : found)
            if (c->isActiveAndEnabled()) out.push_back(c);
    }

  private:
    using WalkEntry = std::pair<class Component*, std::weak_ptr<char>>;
    // Active, enabled components under the roots, depth first, parents before children; the last
    // walk is kept while the scene is unchanged (core/SceneVersion.h).
    void Collect();
    // The entry may still be called: alive, active and enabled.
    bool Live(const WalkEntry& e) const;
    struct LateWork {
        int id;
        std::function<void()> work;
    };

    Input _input;
    Clock _clock;
    TaskScheduler _tasks;
    std::vector<Node*> _roots;
    std::function<void()> _inputHook, _renderHook;
    // Shared so that a frame can walk a snapshot while work adds or removes work.
    std::vector<std::shared_ptr<LateWork>> _late, _lateSnapshot;
    int _nextLateId = 1;
    std::vector<std::unique_ptr<Node>> _doomed;
    // Kept from frame to frame: a frame of an unchanged scene neither walks nor allocates.
    std::vector<WalkEntry> _walk;
    uint64_t _walkVersion = 0;
    bool _walkBuilt = false;
    bool _walkStarted = false; // every component of the kept walk has had its Start
    std::vector<Node*> _stack;
    FramePhase _phase = FramePhase::Idle;
};

} // namespace Core
