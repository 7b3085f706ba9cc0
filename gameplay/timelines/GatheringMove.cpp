/*
 * Computes a two-part move, a recoil and then the approach, one position per call. Advance feeds
 * each part through Half::Step and switches parts within a single call, so no frame is lost
 * between them. MoveItem drives it from the frame clock and applies each position to an item.
 */
#include "gameplay/timelines/GatheringMove.h"

#include <algorithm>

#include "board/BoardGeometry.h"
#include "core/Time.h"
#include "ui/Animators.h"

namespace Velbo {

namespace {
using Velbo::UI::Animation::Animators;

// The cell size cancels out, leaving a quarter of the whole distance: from x = 4 towards x = 0 the
// recoil ends at x = 5.
Core::Vector2 recoilOf(Core::Vector2 p, Core::Vector2 destination) {
    const float s = CELL_WORLD_SIZE;
    return p + ((p - destination) / s) * (0.25f * s);
}
} // namespace

GatheringMove::GatheringMove(Core::Vector2 from, Core::Vector2 destination, float duration)
    : _destination(destination), _half(duration / 2.f), _position(from) {
    _back.start = from;
    _back.end = recoilOf(from, destination);
    _back.duration = _half;
    _back.easeOut = true;
}

bool GatheringMove::Half::Step(float dt, Core::Vector2& out) {
    switch (phase) {
    case NOT_STARTED:
        diff = end - start;
        timer = 0.f;
        phase = RUNNING;
        [[fallthrough]];
    case RUNNING:
        // The timer is tested before dt is added, so t can exceed 1. With a duration of 0.5 and
        // steps of 0.2 the third call has t = 1.2, and the fourth gives the exact end. A zero
        // duration gives the end at once.
        if (duration > 0.f && timer <= duration) {
            timer += dt;
            const float t = timer / duration;
            out = start + diff * (easeOut ? Animators::easeOutQuad(t) : Animators::easeInQuad(t));
            return true;
        }
        out = end;
        phase = END_GIVEN;
        return true;
    case END_GIVEN:
        phase = FINISHED;
        return false;
    case FINISHED:
        return false;
    }
    return false;
}

bool GatheringMove::Advance(float dt) {
    if (!_inSecondHalf) {
        if (_back.Step(dt, _position)) return true;
        _inSecondHalf = true;
        _gather.start = _position;
        _gather.end = _destination;
        _gather.duration = _half;
    }
    Core::Vector2 p;
    if (!_gather.Step(dt, p)) return false;
    // Never past the destination on either axis.
    const Core::Vector2 from = _gather.start, to = _destination;
    // Needed because the ease-in overshoots when t exceeds 1.
    _position = {from.x < to.x ? std::min(p.x, to.x) : std::max(p.x, to.x),
                 from.y < to.y ? std::min(p.y, to.y) : std::max(p.y, to.y)};
    return true;
}

Core::Task GatheringMove::MoveItem(ItemPtr item, Core::Vector2 destination, float duration) {
    GatheringMove move(item->GetPosition(), destination, duration);
    while (move.Advance(Core::Time::deltaTime())) {
        // The item may be released while the task is suspended, so this is tested again before
        // every SetPosition.
        if (item->IsReleased()) co_return;
        item->SetPosition(move.Position());
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo
