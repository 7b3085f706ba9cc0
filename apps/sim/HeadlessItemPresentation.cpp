/*
 * Runs the squash animation as a task of the owner component and keeps its node and callback in
 * _running under a ticket until it ends or is stopped.
 */
#include "apps/sim/HeadlessItemPresentation.h"

#include "core/Component.h"
#include "core/Node.h"
#include "game_screen/anim/ItemUIAnimations.h"

namespace Velbo::Sim {

HeadlessItemPresentation::HeadlessItemPresentation(Core::Component* owner) : _owner(owner) {}

// The tasks use this object, so they must stop before it goes.
HeadlessItemPresentation::~HeadlessItemPresentation() {
    for (auto& [ticket, run] : _running)
        run.task.Stop();
}

AnimationTicket HeadlessItemPresentation::CrushTransform(IVisualHandle& visual, float down_dis,
                                                         std::function<void()> on_end) {
    if (visual.IsFreed() || !_owner) return 0;
    const AnimationTicket ticket = _next++;
    // The entry must exist before the task starts, because crush() looks up its node by ticket.
    auto& run = _running[ticket];
    run.node = std::make_unique<Core::Node>("crush");
    run.onEnd = std::move(on_end);
    run.task = _owner->StartTask(crush(ticket, down_dis));
    if (!run.task.IsValid()) {
        _running.erase(ticket);
        return 0;
    }
    return ticket;
}

Core::Task HeadlessItemPresentation::crush(AnimationTicket ticket, float down_dis) {
    Core::Node* node = _running.at(ticket).node.get();
    co_await ItemUIAnimations::CrushTransform(node, down_dis);
    auto it = _running.find(ticket);
    if (it == _running.end()) co_return;
    // Callback and node are moved out before the entry is erased, so the callback may start or
    // stop animations itself.
    auto onEnd = std::move(it->second.onEnd);
    auto keep = std::move(it->second.node); // the task's node lives until the task ends
    _running.erase(it);
    if (onEnd) onEnd();
}

// A stopped animation never calls its end callback.
void HeadlessItemPresentation::StopAnimation(AnimationTicket ticket) {
    auto it = _running.find(ticket);
    if (it == _running.end()) return;
    it->second.task.Stop();
    _running.erase(it);
}

} // namespace Velbo::Sim
