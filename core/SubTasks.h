#pragma once
// Tasks started by a task and owned by it, as a local of the owner: when the owner is stopped
// (its frame destroyed before its end) the ones still running are stopped with it. An owner that
// ends normally waits for them first (co_await AllEnded()), so none outlives it.
#include <algorithm>
#include <vector>

#include "core/Task.h"

namespace Core {

class SubTasks {
  public:
    SubTasks() = default;
    SubTasks(const SubTasks&) = delete;
    SubTasks& operator=(const SubTasks&) = delete;
    ~SubTasks() { StopAll(); }

    void Add(TaskHandle handle) {
        if (!handle.IsValid() || handle.IsDone()) return;
        // Ended ones are dropped as new ones come, so a long owner keeps a short list.
        std::erase_if(_tasks, [](const TaskHandle& h) { return h.IsDone(); });
        _tasks.push_back(std::move(handle));
    }
    bool AllDone() const {
        return std::all_of(_tasks.begin(), _tasks.end(), [](const TaskHandle& h) { return h.IsDone(); });
    }
    void StopAll() {
        std::vector<TaskHandle> tasks = std::move(_tasks);
        _tasks.clear();
        for (TaskHandle& h : tasks)
            h.Stop();
    }
    Until AllEnded() const {
        return Until{[this] { return AllDone(); }};
    }

  private:
    std::vector<TaskHandle> _tasks;
};

} // namespace Core
