/*
 * Converts between a brick's board position and its shifted visual, and keeps an optional glow as
 * a second visual with its own lifetime.
 */
#include "board/items/ColoredBrick.h"

#include "board/BoardItems.h"
#include "board/ItemSortHelper.h"

namespace Velbo {

ColoredBrick::ColoredBrick(EItem type, VisualRef ui, ItemEnv& env)
    : ABSItem(type), MBUI(std::move(ui)), _env(env) {}

Core::Vector2 ColoredBrick::GetPosition() const {
    return MBUI->GetPosition() - _env.Offsets().ShiftBricksPos;
}
void ColoredBrick::SetPosition(Core::Vector2 pos) {
    MBUI->SetPosition(pos + _env.Offsets().ShiftBricksPos);
}
void ColoredBrick::SetSorting(int s) {
    MBUI->SetSorting(s);
}

ECOLOR ColoredBrick::Color() const {
    return BoardItems::EItemToEColor(ItemType);
}

void ColoredBrick::AddGlow() {
    // A second glow would overwrite the handle of the first without the Free call that RemoveGlow
    // makes.
    if (_glow) return;
    _glow = _env.Cells.ProvideBrickGlow(MBUI.get());
    _glow->SetSorting(ItemSortHelper::BRICK_GLOW);
    _glow->SetPosition({0.f, 0.f});
}

void ColoredBrick::RemoveGlow() {
    if (!_glow) return;
    _glow->Free();
    // Clearing the handle makes HasGlow false and lets AddGlow work again.
    _glow.reset();
}

void ColoredBrick::_innerReleaseImp() {
    MBUI->Free();
    RemoveGlow();
}

} // namespace Velbo
