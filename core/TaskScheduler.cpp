/*
 * Runs started coroutine tasks: Start drives the first section at once, and Resume later drives,
 * in start order, those whose wait is due. Both go through Drive, which hands the chain to
 * DriveChain and ends the record once it has finished or been asked to stop. Task code may start
 * or stop tasks along the way, so the loops that run it raise _iterating to hold off Compact, and
 * running defers the destruction of a task that is executing.
 */
#include "core/TaskScheduler.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/Clock.h"

namespace Core {

namespace {
void ReportEscaped(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "frame task ended by an exception: %s\n", ex.what());
    } catch (...) {
        std::fprintf(stderr, "frame task ended by an unknown exception\n");
    }
}
} // namespace

TaskScheduler::~TaskScheduler() {
    _shuttingDown = true;
    StopAll();
    // A record can outlive the list through a shared pointer held elsewhere; with this cleared,
    // TaskHandle::Stop does nothing instead of reaching a destroyed scheduler.
    for (auto& r : _records)
        r->scheduler = nullptr;
    _records.clear();
}

TaskHandle TaskScheduler::Start(Task task, Component* owner,
                                std::vector<std::weak_ptr<TaskRecord>>* ownerTasks) {
    if (!task.valid() || task.IsDone()) return {};
    if (_shuttingDown) return {};
    if (_iterating == 0) Compact();
    // Records come from the frame pool: one is made per start, often inside a tap.
    std::shared_ptr<TaskRecord> rec = std::allocate_shared<TaskRecord>(detail::PoolAllocator<TaskRecord>{});
    rec->task = std::move(task);
    rec->owner = owner;
    rec->scheduler = this;
    _records.push_back(rec);
    TaskHandle handle{std::weak_ptr<TaskRecord>(rec)};
    if (ownerTasks) ownerTasks->push_back(rec);
    if (!rec->stopRequested) Drive(rec, detail::DriveMode::Tasks);
    return handle;
}

void TaskScheduler::Stop(TaskRecord& rec) {
    if (rec.ended) return;
    rec.stopRequested = true;
    // A coroutine that is executing must not be destroyed, so while running is above zero only the
    // flag is set. DriveChain sees it at the next suspension and Drive then calls End; Resume does
    // so when a condition stopped its own task.
    if (rec.running == 0) End(rec);
}

void TaskScheduler::StopAll() {
    // Index loop: ending a task runs destructors that may start or stop others.
    ++_iterating;
    for (size_t i = 0; i < _records.size(); ++i) {
        std::shared_ptr<TaskRecord> rec = _records[i];
        Stop(*rec);
    }
    --_iterating;
    if (_iterating == 0) Compact();
}

int TaskScheduler::Count() const {
    int n = 0;
    for (const auto& r : _records)
        n += (!r->ended && !r->stopRequested) ? 1 : 0;
    return n;
}

double TaskScheduler::SecondsToNextTimedWait(const Clock& clock) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& r : _records) {
        if (r->ended || r->stopRequested || r->task.IsDone()) continue;
        // The innermost frame holds the wait that counts; the outer ones only wait for their
        // sub-task.
        const detail::Wait& w = r->task._h.promise().leaf.promise().wait;
        double left = soonest;
        // Scaled time left is turned into real time: 1 s at time scale 0.5 takes 2 s. At scale 0
        // the wait cannot come due, so left keeps the current minimum.
        if (w.kind == detail::WaitKind::Seconds && clock.timeScale > 0.f)
            left = (w.target - clock.timeAsDouble()) / static_cast<double>(clock.timeScale);
        else if (w.kind == detail::WaitKind::SecondsRealtime)
            left = w.target - clock.realtimeSinceStartup();
        soonest = std::min(soonest, std::max(0.0, left));
    }
    return soonest;
}

void TaskScheduler::Resume(detail::DriveMode mode) {
    ++_iterating;
    // Tasks started during this pass ran their first section already; they join the next pass.
    const size_t n = _records.size();
    for (size_t i = 0; i < n; ++i) {
        // This copy keeps the record alive and stays valid when a newly started task makes
        // _records reallocate.
        std::shared_ptr<TaskRecord> rec = _records[i];
        if (rec->ended || rec->stopRequested || rec->running || rec->task.IsDone()) continue;
        bool due = false;
        ++rec->running; // a condition may try to stop this very task
        try {
            due = detail::IsDue(rec->task._h.promise().leaf.promise().wait, mode);
        } catch (...) {
            ReportEscaped(std::current_exception());
            rec->stopRequested = true;
        }
        --rec->running;
        if (rec->stopRequested) {
            End(*rec);
            continue;
        }
        if (due) Drive(rec, mode);
    }
    --_iterating;
    if (_iterating == 0) Compact();
}

void TaskScheduler::Drive(const std::shared_ptr<TaskRecord>& rec, detail::DriveMode mode) {
    ++rec->running;
    try {
        detail::DriveChain(rec->task._h, mode, &rec->stopRequested);
    } catch (...) { // a condition checked on the way into a sub-task threw
        ReportEscaped(std::current_exception());
        rec->stopRequested = true;
    }
    --rec->running;
    if (rec->running > 0) return;
    const bool finished = rec->task._h.done();
    // The exception is kept in the root promise, so it has to be read before End destroys the
    // frame.
    if (finished && rec->task._h.promise().error) ReportEscaped(rec->task._h.promise().error);
    if (finished || rec->stopRequested) End(*rec);
}

void TaskScheduler::End(TaskRecord& rec) noexcept {
    if (rec.ended) return;
    // Set before the coroutine is destroyed, so a destructor that stops this same task returns at
    // once.
    rec.ended = true;
    rec.owner = nullptr;
    Task dying = std::move(rec.task);
    dying.Destroy(); // may run destructors that start or stop other tasks
}

void TaskScheduler::Compact() {
    std::erase_if(_records, [](const std::shared_ptr<TaskRecord>& r) { return r->ended; });
}

} // namespace Core
