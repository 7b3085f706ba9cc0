#pragma once
// Runs a frame task as a member of an animation composite (RunInParallel / RunInSequnce of
// untyped members), so that a consumer can step tasks and tweens side by side in its own frame.
// Each step resumes the task once (Core::Task::Step); the step that ends the task answers false.
// The task reads the frame time itself: the dt given to the step is not passed on.
#include <memory>

#include "core/Task.h"
#include "ui/Animation.h"

namespace Velbo::UI::Animation {

class TaskAnimation final : public IAnimation {
  public:
    explicit TaskAnimation(Core::Task task) : _task(std::move(task)) {}

  protected:
    bool Advance(float) override { return _task.Step(); }

  private:
    Core::Task _task;
};

inline IAnimationPtr AsAnimation(Core::Task task) {
    return std::make_shared<TaskAnimation>(std::move(task));
}

} // namespace Velbo::UI::Animation
