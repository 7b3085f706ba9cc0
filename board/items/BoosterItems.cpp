/*
 * Keeps boosters and their visuals in step: a rocket's position is read from its visual, and
 * releasing a booster frees the visual and then gives back a marker that is still attached.
 */
#include "board/items/BoosterItems.h"

#include "board/BoardItems.h"

namespace Velbo {

void BoostMarker::Show(bool flag, ItemEnv& env, const IVisualHandle& on) {
    if (flag) {
        if (!_multi_bst) _multi_bst = env.Cells.ProvideMultiBoost(on);
        return;
    }
    if (_multi_bst) {
        _multi_bst->Free();
        // Clearing the pointer keeps a second Show(false) from freeing the marker again and lets a
        // later Show(true) attach a new one.
        _multi_bst.reset();
    }
}

RocketItem::RocketItem(EROCKET_DIRECTION direction, VisualRef ui, ItemEnv& env)
    : ABSItem(EItem::ROCKET), Direction(direction), MBUI(std::move(ui)), _env(env) {}

Core::Vector2 RocketItem::shift() const {
    return Direction == EROCKET_DIRECTION::HORIZONTAL ? _env.Offsets().ShiftRocketH
                                                      : _env.Offsets().ShiftRocketV;
}
// Takes off the same shift SetPosition adds, so callers get back the position they set, whatever
// the direction's offset.
Core::Vector2 RocketItem::GetPosition() const {
    return MBUI->GetPosition() - shift();
}
void RocketItem::SetPosition(Core::Vector2 pos) {
    MBUI->SetPosition(pos + shift());
}
void RocketItem::_innerReleaseImp() {
    MBUI->Free();
    AddMultiBoost(false);
}

BombItem::BombItem(VisualRef ui, ItemEnv& env) : ABSItem(EItem::BOMB), MBUI(std::move(ui)), _env(env) {}
void BombItem::_innerReleaseImp() {
    MBUI->Free();
    AddMultiBoost(false);
}

ColorBallItem::ColorBallItem(EItem type, VisualRef ui, ItemEnv& env)
    : ABSItem(type), MBUI(std::move(ui)), _env(env) {}
ECOLOR ColorBallItem::Color() const {
    return BoardItems::EItemToEColor(ItemType);
}
void ColorBallItem::_innerReleaseImp() {
    MBUI->Free();
    AddMultiBoost(false);
}

} // namespace Velbo
