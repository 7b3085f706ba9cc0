#pragma once
// The started tasks of one engine, resumed in the order they were started.
//
// Safe from inside a resume: starting tasks (they run their first section at once and join the next
// frame's pass), stopping any task, stopping the running task itself or disabling / destroying its
// owner. A task stopped while its own resume is on the stack ends at its next wait. Stopping a task
// destroys its coroutine frames (locals destroyed) before Stop returns whenever it is not running.
#include <memory>
#include <vector>

#include "core/Task.h"

namespace Core {

class Component;

struct TaskRecord {
    Task task;
    Component* owner = nullptr;
    TaskScheduler* scheduler = nullptr;
    bool stopRequested = false;
    bool ended = false;
    int running = 0;
};

class TaskScheduler {
  public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler(); // destroys every task still running

    // Runs the first section of the task now and keeps it if it waits. owner may be null.
    // ownerTasks (if given) gets the record before the first section runs: the owner's list of
    // its tasks, which it stops when it goes.
    TaskHandle Start(Task task, Component* owner,
                     std::vector<std::weak_ptr<TaskRecord>>* ownerTasks = nullptr);
    void Stop(TaskRecord& rec);
    void StopAll();
    // Resumes every task whose wait is due for mode (Tasks or EndOfFrame phase).
    void Resume(detail::DriveMode mode);
    // The end-of-frame phase begins: waits for the end of frame begun before now become due.
    void BeginEndOfFrame() { ++_endOfFrameSerial; }
    uint64_t endOfFrameSerial() const { return _endOfFrameSerial; }
    // Tasks started and not yet ended.
    int Count() const;
    // Real seconds from now until the first wait of seconds (scaled or real) is due, by this clock;
    // infinity when no task waits seconds. Tasks waiting frames or conditions are not counted: they
    // poll, and a window with nothing to show may let them poll less often.
    double SecondsToNextTimedWait(const class Clock& clock) const;

  private:
    void Drive(const std::shared_ptr<TaskRecord>& rec, detail::DriveMode mode);
    void End(TaskRecord& rec) noexcept;
    void Compact();

    std::vector<std::shared_ptr<TaskRecord>> _records;
    uint64_t _endOfFrameSerial = 0;
    int _iterating = 0;
    bool _shuttingDown = false;
};

} // namespace Core
