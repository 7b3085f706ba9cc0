#pragma once
// Items with a fixed answer to every hit, and the ones that never react: bubbles (layer 2),
// metal boxes, hit-and-rescue items, spreading items and wrap jellies, strong fish, and the goal
// pieces that fly to the goals bar in an item's place.
#include "board/items/PlacedItem.h"

namespace Velbo {

// A bubble over a cell (layer 2). The rules pop it when what lies under it is cleared.
class BubbleItem final : public PlacedItem<> {
  public:
    BubbleItem(VisualRef ui, ItemEnv& env);
};

// Only boosters break it.
class BoxMetalItem final : public PlacedItem<IMatchEffected> {
  public:
    BoxMetalItem(VisualRef ui, ItemEnv& env);
    EffectResult MatchExploded(EItem, int) override { return {false, false}; }
    EffectResult BoostExploded(int, int) override { return {true, true}; }
    IMatchEffected* AsMatchEffected() override { return this; }
};

// Only boosters break it.
class StrongFishItem final : public PlacedItem<IMatchEffected> {
  public:
    StrongFishItem(VisualRef ui, ItemEnv& env);
    EffectResult MatchExploded(EItem, int) override { return {false, false}; }
    EffectResult BoostExploded(int, int) override { return {true, true}; }
    IMatchEffected* AsMatchEffected() override { return this; }
};

// Hit by everything, never destroyed; every hit yields a goal piece.
class HitAndRescueItem final : public PlacedItem<IMatchEffected> {
  public:
    HitAndRescueItem(VisualRef ui, ItemEnv& env);
    EffectResult MatchExploded(EItem, int) override { return {true, false}; }
    EffectResult BoostExploded(int, int) override { return {true, false}; }
    IMatchEffected* AsMatchEffected() override { return this; }
};

// SPREAD and WRAP_JELLY (layer 2): destroyed by any hit.
class SimpleMatchEffected final : public PlacedItem<IMatchEffected> {
  public:
    SimpleMatchEffected(EItem type, VisualRef ui, Core::Vector2 shift, ItemEnv& env);
    EffectResult MatchExploded(EItem, int) override { return {true, true}; }
    EffectResult BoostExploded(int, int) override { return {true, true}; }
    IMatchEffected* AsMatchEffected() override { return this; }
};

// The piece that flies to the goals bar for a hit-and-rescue, open/close or multi-hit item.
class ItemForGoal final : public PlacedItem<> {
  public:
    ItemForGoal(EItem type, VisualRef ui, Core::Vector2 shift, ItemEnv& env);
};

} // namespace Velbo
