#include "board/items/ToyItem.h"

namespace Velbo {

ToyItem::ToyItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::FALLING_TOY, std::move(ui), env.Offsets().ShiftByCellOnly, env) {}

// The landing's completion refers to this item: it must not outlive it.
ToyItem::~ToyItem() {
    if (_corutineLanding != 0) _env.Presentation.StopAnimation(_corutineLanding);
}

void ToyItem::stopLanding() {
    if (_corutineLanding == 0) return;
    _env.Presentation.StopAnimation(_corutineLanding);
    _corutineLanding = 0;
    FinishFalling = true;
}

void ToyItem::SetPosition(Core::Vector2 p) {
    stopLanding();
    MBUI->SetScale({1.f, 1.f});
    PlacedItem::SetPosition(p);
}

void ToyItem::ActFinishFalling() {
    stopLanding();
    FinishFalling = false;
    const AnimationTicket t =
        _env.Presentation.CrushTransform(*MBUI, _env.Offsets().ShiftByCellOnly.y / 2.f, [this] {
            _corutineLanding = 0;
            FinishFalling = true;
        });
    // A landing that ended inside the call has nothing left to stop.
    if (!FinishFalling) _corutineLanding = t;
}

void ToyItem::_innerReleaseImp() {
    stopLanding();
    MBUI->Free();
}

} // namespace Velbo
