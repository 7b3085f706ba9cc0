/*
 * Fixes the kind and display offset each item hands to PlacedItem; the answers to hits are in the
 * class definitions.
 */
#include "board/items/SimpleItems.h"

namespace Velbo {

BubbleItem::BubbleItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::BUBBLE, std::move(ui), env.Offsets().ShiftByCellOnly, env) {}

// Takes the brick offset, unlike the other items here with a fixed kind.
BoxMetalItem::BoxMetalItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::BOX_METAL, std::move(ui), env.Offsets().ShiftBricksPos, env) {}

StrongFishItem::StrongFishItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::STRONG_FISH, std::move(ui), env.Offsets().ShiftByCellOnly, env) {}

HitAndRescueItem::HitAndRescueItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::HIT_AND_RESCUE, std::move(ui), env.Offsets().ShiftByCellOnly, env) {}

// Serves several kinds, so the caller has to choose the offset that fits the kind.
SimpleMatchEffected::SimpleMatchEffected(EItem type, VisualRef ui, Core::Vector2 shift, ItemEnv& env)
    : PlacedItem(type, std::move(ui), shift, env) {}

ItemForGoal::ItemForGoal(EItem type, VisualRef ui, Core::Vector2 shift, ItemEnv& env)
    : PlacedItem(type, std::move(ui), shift, env) {}

} // namespace Velbo
