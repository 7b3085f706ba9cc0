/*
 * Counts hits over a group of cells that share one total, whether they come from matches or
 * blasts.
 */
#include "board/items/MultiHitItem.h"

namespace Velbo {

MultiHitItem::MultiHitItem(std::shared_ptr<MultiHitItemSharedData> shared, VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::MULTI_HIT, std::move(ui), env.Offsets().ShiftByCellOnly, env),
      SharedData(std::move(shared)) {}

EffectResult MultiHitItem::hit() {
    if (IsHitted) return {false, false};
    // Keeps one cell from taking two points. In a group of four, three cells answer {true, false}
    // and the last {true, true}.
    IsHitted = true;
    SharedData->HitPoints -= 1;
    MBUI->SetUnderSprite("");
    return {true, SharedData->HitPoints <= 0};
}
EffectResult MultiHitItem::MatchExploded(EItem, int) {
    return hit();
}
EffectResult MultiHitItem::BoostExploded(int, int) {
    return hit();
}

} // namespace Velbo
