#include "core/Task.h"

#include "core/Engine.h"
#include "core/TaskScheduler.h"

namespace Core {
namespace detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false; // let the sanitizer see every frame's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

// Freed frames kept per thread, by size rounded up to FRAME_GRAIN bytes. Only trivially
// destructible state, so a frame freed while the thread's other objects are being destroyed
// still finds it valid; the guard below hands the kept blocks back when the thread ends.
constexpr std::size_t FRAME_GRAIN = 64;
constexpr std::size_t FRAME_CLASSES = 16; // frames up to 1 KiB are kept
constexpr int MAX_KEPT_PER_CLASS = 256;

struct FreeBlock {
    FreeBlock* next;
};
struct FrameCache {
    FreeBlock* heads[FRAME_CLASSES];
    int counts[FRAME_CLASSES];
    bool closed;
};
thread_local FrameCache t_frames{};

struct FrameCacheGuard {
    ~FrameCacheGuard() {
        for (std::size_t c = 0; c < FRAME_CLASSES; ++c) {
            while (FreeBlock* b = t_frames.heads[c]) {
                t_frames.heads[c] = b->next;
                ::operator delete(b);
            }
            t_frames.counts[c] = 0;
        }
        t_frames.closed = true;
    }
};
thread_local FrameCacheGuard t_framesGuard;

std::size_t frameClass(std::size_t size) {
    return (size + FRAME_GRAIN - 1) / FRAME_GRAIN - 1;
}

} // namespace

void* PoolAllocate(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (!kPoolFrames || c >= FRAME_CLASSES) return ::operator new(size);
    (void)t_framesGuard; // make sure the guard exists before anything is kept
    if (FreeBlock* b = t_frames.heads[c]) {
        t_frames.heads[c] = b->next;
        --t_frames.counts[c];
        return b;
    }
    return ::operator new((c + 1) * FRAME_GRAIN);
}

void PoolFree(void* p, std::size_t size) noexcept {
    const std::size_t c = frameClass(size);
    if (!kPoolFrames || c >= FRAME_CLASSES || t_frames.closed || t_frames.counts[c] >= MAX_KEPT_PER_CLASS) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = t_frames.heads[c];
    t_frames.heads[c] = b;
    ++t_frames.counts[c];
}

void StampWait(Wait& w, WaitKind kind, double seconds) {
    w.kind = kind;
    Engine* e = Engine::Current();
    if (!e) {
        w.frame = 0;
        w.endOfFrameSerial = 0;
        w.target = seconds;
        return;
    }
    const Clock& c = e->clock();
    w.frame = c.frameCount();
    w.endOfFrameSerial = e->tasks().endOfFrameSerial();
    if (kind == WaitKind::Seconds)
        w.target = c.timeAsDouble() + seconds;
    else if (kind == WaitKind::SecondsRealtime)
        w.target = c.realtimeSinceStartup() + seconds;
    else
        w.target = 0.0;
}

bool IsDue(const Wait& w, DriveMode mode) {
    Engine* e = Engine::Current();
    const Clock* c = e ? &e->clock() : nullptr;
    const bool manual = mode == DriveMode::Manual;
    if (w.kind == WaitKind::None) return true;
    if (mode == DriveMode::EndOfFrame)
        return w.kind == WaitKind::EndOfFrame && e && e->tasks().endOfFrameSerial() > w.endOfFrameSerial;
    // Outside end of frame nothing that began in this frame is due yet.
    if (!manual && (!c || c->frameCount() <= w.frame)) return false;
    switch (w.kind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::EndOfFrame:
        return manual;
    case WaitKind::Seconds:
        return (c ? c->timeAsDouble() : 0.0) >= w.target - SECONDS_TOLERANCE;
    case WaitKind::SecondsRealtime:
        return (c ? c->realtimeSinceStartup() : 0.0) >= w.target - SECONDS_TOLERANCE;
    case WaitKind::Until:
        return !w.cond || w.cond();
    case WaitKind::While:
        return !w.cond || !w.cond();
    case WaitKind::None:
    case WaitKind::SubTask:
        return false;
    }
    return false;
}

void WaitAwaiter::await_suspend(TaskCoro h) {
    StampWait(h.promise().wait, kind, seconds);
}

void CondAwaiter::await_suspend(TaskCoro h) {
    Wait& w = h.promise().wait;
    StampWait(w, kind, 0.0);
    w.cond = std::move(cond);
}

void SubTaskAwaiter::await_suspend(TaskCoro h) noexcept {
    TaskCoro c = task._h;
    c.promise().parent = h;
    c.promise().ownerSlot = &task._h;
    h.promise().child = c;
    h.promise().wait.kind = WaitKind::SubTask;
}

void SubTaskAwaiter::await_resume() {
    if (task._h && task._h.promise().error) {
        std::exception_ptr e = task._h.promise().error;
        task._h.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

void HandleAwaiter::await_suspend(TaskCoro h) {
    Wait& w = h.promise().wait;
    StampWait(w, WaitKind::Until, 0.0);
    w.cond = [hd = handle] { return hd.IsDone(); };
}

void DriveChain(TaskCoro root, DriveMode mode, const bool* stop) {
    TaskPromise& rp = root.promise();
    for (;;) {
        TaskCoro h = rp.leaf;
        // Cleared field by field: building and move-assigning a whole Wait costs a std::function
        // swap on every resume, and most waits hold no condition.
        Wait& w = h.promise().wait;
        w.kind = WaitKind::None;
        w.frame = 0;
        w.endOfFrameSerial = 0;
        w.target = 0.0;
        if (w.cond) w.cond = nullptr;
        h.resume();
        if (stop && *stop) return;
        if (h.done()) {
            if (h == root) return;
            // A sub-task ended: go on with the frame awaiting it; its awaiter releases the sub-task.
            TaskCoro p = h.promise().parent;
            p.promise().child = {};
            rp.leaf = p;
            continue;
        }
        TaskPromise& hp = h.promise();
        if (hp.wait.kind != WaitKind::SubTask) return; // waits
        // Entered a sub-task: continue at its innermost frame (itself, unless it was stepped before).
        TaskCoro inner = hp.child.promise().leaf;
        rp.leaf = inner;
        const Wait& iw = inner.promise().wait;
        if (iw.kind != WaitKind::None && !IsDue(iw, mode)) return;
    }
}

void DestroyChain(TaskCoro root) noexcept {
    TaskCoro h = root.promise().leaf;
    while (h && h != root) {
        TaskCoro p = h.promise().parent;
        if (h.promise().ownerSlot) *h.promise().ownerSlot = {};
        h.destroy();
        if (p) p.promise().child = {};
        h = p;
    }
    root.destroy();
}

} // namespace detail

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        Destroy();
        _h = o._h;
        o._h = {};
    }
    return *this;
}

void Task::Destroy() noexcept {
    if (!_h) return;
    detail::TaskCoro h = _h;
    _h = {};
    detail::DestroyChain(h);
}

bool Task::Step() {
    if (!_h || _h.done()) return false;
    detail::TaskPromise& rp = _h.promise();
    const detail::Wait& w = rp.leaf.promise().wait;
    if (w.kind != detail::WaitKind::None && !detail::IsDue(w, detail::DriveMode::Manual)) return true;
    detail::DriveChain(_h, detail::DriveMode::Manual, nullptr);
    if (_h.done() && rp.error) {
        std::exception_ptr e = rp.error;
        rp.error = nullptr;
        std::rethrow_exception(e);
    }
    return !_h.done();
}

void TaskHandle::Stop() {
    if (auto r = _rec.lock()) {
        if (r->scheduler) r->scheduler->Stop(*r);
    }
}

bool TaskHandle::IsDone() const {
    auto r = _rec.lock();
    return !r || r->ended || r->stopRequested;
}

} // namespace Core
