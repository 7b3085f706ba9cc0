#pragma once
// Frame tasks: C++20 coroutines that run over several frames.
//
//   Core::Task Gather(GamePlay& gp) {
//       gp._lockToch();                              // runs at once when the task is started
//       co_await Core::Seconds{0.3f};                // scaled time
//       co_await Core::Until{[&] { return done; }};
//       co_await SomeOtherTask(gp);                  // runs it to its end, honouring its waits
//       gp._unlockToch();
//   }
//   TaskHandle h = component->StartTask(Gather(gp));
//
// What a caller may rely on:
// - A Task is lazy: calling the coroutine only creates it. Component::StartTask runs its first
//   section at once; Task::Step() runs it by hand.
// - Every wait that suspends resumes at the earliest in the next frame, in the task phase of the frame
//   (EndOfFrame: in the end-of-frame phase, which may be the current frame's). Tasks resume in the
//   order they were started. See core/Engine.h for the order of one frame.
// - Seconds{s}: due in the first frame whose scaled time is at least s (less 0.1 ms of tolerance for
//   float error) past the scaled time of the frame in which the wait began. At a fixed 1/60 s step,
//   Seconds{0.3f} begun in frame F resumes in frame F + 18; Seconds{0} or less resumes next frame.
//   SecondsRealtime counts real time since start-up the same way, ignoring the time scale.
// - Until{c} / While{w}: checked when awaited (a condition already met does not suspend), then once
//   per frame in the task phase.
// - co_await of a Task takes it over (pass an rvalue) and runs it to its end inside this task,
//   passing on its waits; a sub-task that ends without suspending continues inline in the same frame.
//   An exception escaping a sub-task is rethrown at the co_await.
// - co_await of a TaskHandle waits (once per frame) until that started task has ended or was stopped.
// - Destroying a Task destroys its coroutine frames innermost first (every local is destroyed, RAII
//   holds), however deep the chain of sub-tasks; the scheduler resumes chains from a loop, so deep
//   chains of sub-tasks that end at once do not grow the stack.
// - Waits read the clock of the thread's current engine (Core::Engine::Current()); with no engine
//   current, time does not advance and only NextFrame, EndOfFrame and conditions can end a wait.
// - Only the waits of this header may be awaited inside a Task (others do not compile).
// - g++ 12 destroys a lambda with captures twice when it is built inside a co_await operand
//   (co_await Core::Until{[p] { ... }}): build the wait in a named local first and co_await that.
// - A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame: a task
//   made from a temporary capturing lambda reads freed memory. Pass what a task needs as parameters.
// - An exception that ends a started task is reported on stderr and ends only that task.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Core {

struct NextFrame {}; // one frame
struct Seconds {
    float value;
}; // seconds of scaled time
struct SecondsRealtime {
    float value;
};                    // seconds of real time
struct EndOfFrame {}; // after render of this frame
struct Until {
    std::function<bool()> cond;
}; // until cond() answers true
struct While {
    std::function<bool()> cond;
}; // while cond() answers true

class Task;
class TaskHandle;
class TaskScheduler;

namespace detail {

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    Until,
    While,
    SubTask
};

// Who asks whether a wait is due.
enum class DriveMode : uint8_t {
    Tasks,      // the engine's task phase
    EndOfFrame, // the engine's end-of-frame phase
    Manual,     // Task::Step(): every call is one frame
};

struct Wait {
    WaitKind kind = WaitKind::None;
    int frame = 0;                 // frame in which the wait began
    uint64_t endOfFrameSerial = 0; // end-of-frame phases begun before the wait began
    double target = 0.0;           // time at which a seconds wait is due
    std::function<bool()> cond;
};

// Time tolerance of seconds waits, absorbing float error in summed frame steps.
inline constexpr double SECONDS_TOLERANCE = 1e-4;

// Stamps the wait with the current engine's frame, time and end-of-frame serial.
void StampWait(Wait& w, WaitKind kind, double seconds);
// Whether the wait is due now, as seen by mode.
bool IsDue(const Wait& w, DriveMode mode);

// Blocks from a per-thread free list by size class (frames, task records): a tap starts tasks, and
// the general heap was the largest part of starting them. Blocks over 1 KiB, and every block
// under AddressSanitizer (so that it sees each one), go to the general heap. A block may be given
// back on any thread.
void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

// A standard allocator over the pool, for records that live in shared_ptr control blocks.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

struct TaskPromise;
using TaskCoro = std::coroutine_handle<TaskPromise>;

// Resumes the chain rooted at root from its innermost frame until it waits or ends, or *stop turns
// true. Sub-tasks are entered and left from this loop, never by nested resumes.
void DriveChain(TaskCoro root, DriveMode mode, const bool* stop);
// Destroys the chain rooted at root innermost first.
void DestroyChain(TaskCoro root) noexcept;

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TaskCoro h);
    void await_resume() const noexcept {}
};

struct CondAwaiter {
    WaitKind kind; // Until or While
    std::function<bool()> cond;
    bool await_ready() { return !cond || (kind == WaitKind::Until ? cond() : !cond()); }
    void await_suspend(TaskCoro h);
    void await_resume() const noexcept {}
};

struct SubTaskAwaiter;
struct HandleAwaiter;

struct TaskPromise {
    // Frames come from the pool (PoolAllocate).
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }

    Task get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame) noexcept { return {WaitKind::NextFrame}; }
    WaitAwaiter await_transform(Seconds s) noexcept { return {WaitKind::Seconds, s.value}; }
    WaitAwaiter await_transform(SecondsRealtime s) noexcept { return {WaitKind::SecondsRealtime, s.value}; }
    WaitAwaiter await_transform(EndOfFrame) noexcept { return {WaitKind::EndOfFrame}; }
    CondAwaiter await_transform(Until u) { return {WaitKind::Until, std::move(u.cond)}; }
    CondAwaiter await_transform(While w) { return {WaitKind::While, std::move(w.cond)}; }
    SubTaskAwaiter await_transform(Task&& t) noexcept;
    HandleAwaiter await_transform(const TaskHandle& h);

    Wait wait;                     // what this frame waits for while suspended
    TaskCoro parent;               // the frame awaiting this one, if any
    TaskCoro child;                // the sub-task this frame awaits, if any
    TaskCoro leaf;                 // on a chain's root: its innermost frame
    TaskCoro* ownerSlot = nullptr; // the handle in the parent's awaiter that owns this frame
    std::exception_ptr error;
};

} // namespace detail

// A frame task; move-only owner of its coroutine.
class Task {
  public:
    using promise_type = detail::TaskPromise;

    Task() = default;
    Task(Task&& o) noexcept : _h(o._h) { o._h = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    // True for a Task that holds a coroutine (not default-built or moved from).
    bool valid() const noexcept { return static_cast<bool>(_h); }
    // True when it has no coroutine or its coroutine has run to its end.
    bool IsDone() const noexcept { return !_h || _h.done(); }
    // Runs it by hand for one frame: the first call runs the first section; later calls resume it if
    // its wait is due (NextFrame and EndOfFrame always are, Seconds by the current clock, conditions
    // when met). Answers true while it has not finished. An exception that ended it is rethrown here.
    bool Step();
    // Destroys the coroutine now (its locals are destroyed); afterwards IsDone() is true.
    void Destroy() noexcept;

  private:
    friend struct detail::TaskPromise;
    friend struct detail::SubTaskAwaiter;
    friend class TaskScheduler;
    explicit Task(detail::TaskCoro h) noexcept : _h(h) {}
    detail::TaskCoro _h;
};

// A weak reference to a started task; stays safe to use after the task ended or its engine is gone.
struct TaskRecord;
class TaskHandle {
  public:
    TaskHandle() = default;
    // Ends the task now (its locals are destroyed). A task that stops itself, or is stopped while one
    // of its own resumes is on the stack, runs on to its next wait and ends there.
    void Stop();
    // True when the task has ended, was stopped, or the handle refers to no task.
    bool IsDone() const;
    // True when the handle was given by a successful start (even if the task has ended since).
    bool IsValid() const { return _valid; }

  private:
    friend class TaskScheduler;
    explicit TaskHandle(std::weak_ptr<TaskRecord> r) : _rec(std::move(r)), _valid(true) {}
    std::weak_ptr<TaskRecord> _rec;
    bool _valid = false;
};

namespace detail {

struct SubTaskAwaiter {
    Task task;
    bool await_ready() const noexcept { return task.IsDone(); }
    void await_suspend(TaskCoro h) noexcept;
    void await_resume();
};

struct HandleAwaiter {
    TaskHandle handle;
    bool await_ready() const { return handle.IsDone(); }
    void await_suspend(TaskCoro h);
    void await_resume() const noexcept {}
};

inline Task TaskPromise::get_return_object() noexcept {
    auto h = TaskCoro::from_promise(*this);
    leaf = h;
    return Task(h);
}
inline SubTaskAwaiter TaskPromise::await_transform(Task&& t) noexcept {
    return SubTaskAwaiter{std::move(t)};
}
inline HandleAwaiter TaskPromise::await_transform(const TaskHandle& h) {
    return HandleAwaiter{h};
}

} // namespace detail

} // namespace Core
