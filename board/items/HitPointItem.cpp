/*
 * Counts down hit points and reports when an item breaks. A match passes a colour check and then
 * takes the same path as a blast, so points are lost in one place. While points remain, playHit
 * picks the look and sound by kind.
 */
#include "board/items/HitPointItem.h"

#include "board/BoardItems.h"

namespace Velbo {

MatchEffectedWithHitPointItem::MatchEffectedWithHitPointItem(EItem type, VisualRef ui, Core::Vector2 shift,
                                                             ItemEnv& env, int hitPoints, bool isColored)
    : PlacedItem(type, std::move(ui), shift, env), HitPoints(hitPoints), _isColored(isColored) {}

EffectResult MatchEffectedWithHitPointItem::MatchExploded(EItem explodedItem, int index) {
    // A match of another colour costs no hit point: a red match next to BOX_BLUE ends here.
    if (_isColored && BoardItems::EItemToEColor(explodedItem) != BoardItems::EItemToEColor(ItemType))
        return {};
    // The second argument is unused by BoostExploded, so -1 just fills the place of a booster id.
    return BoostExploded(index, -1);
}

EffectResult MatchEffectedWithHitPointItem::BoostExploded(int index, int) {
    HitPoints -= 1;
    // Runs after the decrement, so playHit sees the new count, which is at least 1: a box with 3
    // points asks for the sprite of 2.
    if (HitPoints > 0) playHit(index);
    // At or below zero: a count that started invalid must still break rather than live forever.
    const bool broken = HitPoints <= 0;
    return {broken, broken};
}

void MatchEffectedWithHitPointItem::playHit(int index) {
    auto& cells = _env.Cells;
    auto& fx = _env.Presentation;
    const ECOLOR clr = BoardItems::EItemToEColor(ItemType);
    switch (ItemType) {
    case EItem::BOX:
        MBUI->SetSprite(cells.GetBoxSprite(HitPoints));
        fx.PlaySmallWoodExploded(centreOf(index));
        fx.PlaySound(ItemClips::WhoodBoxSmall);
        break;
    case EItem::BOX_RED:
    case EItem::BOX_YELLOW:
    case EItem::BOX_PURPLE:
    case EItem::BOX_BLUE:
    case EItem::BOX_ORANGE:
    case EItem::BOX_GREEN:
        MBUI->SetSprite(cells.GetColoredBoxeSprites(HitPoints, clr));
        fx.PlaySmallWoodExploded(centreOf(index), clr);
        fx.PlaySound(ItemClips::WhoodBoxSmall);
        break;
    case EItem::TWO_HITS:
        MBUI->SetSprite(cells.GetTWoHitsSprites(HitPoints));
        fx.PlaySound(ItemClips::BulbOn);
        break;
    case EItem::THREE_HITS:
        MBUI->SetSprite(cells.GetThreeHitsSprite(HitPoints));
        fx.PlayCoconutHit(centreOf(index));
        fx.PlaySound(ItemClips::CoconutHit);
        break;
    default: // balloons have one look whatever their count
        break;
    }
}

} // namespace Velbo
