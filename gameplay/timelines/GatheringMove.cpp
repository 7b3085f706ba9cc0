#include "gameplay/timelines/GatheringMove.h"

#include "board/BoardGeometry.h"
#include "core/Time.h"
#include "ui/Animators.h"

namespace Velbo {

namespace {
using Velbo::UI::Animation::Animators;
using Velbo::UI::Animation::LerpTween;

Core::Vector2 recoilOf(Core::Vector2 p, Core::Vector2 destination) {
    const float s = CELL_WORLD_SIZE;
    return p + ((p - destination) / s) * (0.25f * s);
}
} // namespace

GatheringMove::GatheringMove(Core::Vector2 from, Core::Vector2 destination, float duration)
    : _destination(destination), _half(duration / 2.f), _position(from),
      _back(from, recoilOf(from, destination), duration / 2.f, Animators::easeOutQuad),
      _gather(from, destination, duration / 2.f, Animators::easeInQuad) {}

bool GatheringMove::Advance(float dt) {
    if (!_inSecondHalf) {
        if (_back.Step(dt)) {
            _position = _back.Current();
            return true;
        }
        _inSecondHalf = true;
        _gather = LerpTween<Core::Vector2>(_position, _destination, _half, Animators::easeInQuad);
        _limit = Animators::Limiter(_position, _destination);
    }
    if (!_gather.Step(dt)) return false;
    _position = _limit(_gather.Current());
    return true;
}

Core::Task GatheringMove::MoveItem(ItemPtr item, Core::Vector2 destination, float duration) {
    GatheringMove move(item->GetPosition(), destination, duration);
    while (move.Advance(Core::Time::deltaTime())) {
        if (item->IsReleased()) co_return;
        item->SetPosition(move.Position());
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo
