#pragma once
// Obstacles with a state of their own that the obstacles' turn switches: on/off, open/close, the
// bubble maker, and the item that falls until its first hit.
#include "board/items/PlacedItem.h"

namespace Velbo {

// A hit switches it on; a hit while on destroys it. The turn switches it off again.
class OnOffItem final : public PlacedItem<IMatchEffected> {
  public:
    // ui: an on/off chest (CellsSource::ProvideOnOff).
    OnOffItem(VisualRef ui, ItemEnv& env);
    EffectResult MatchExploded(EItem explodedItem, int index) override;
    EffectResult BoostExploded(int index, int bst_id) override;
    IMatchEffected* AsMatchEffected() override { return this; }
    // When on: the chest closes and the item is off again.
    void ChangeToOff();

    bool IsOn = false;

  private:
    EffectResult hit();
};

// Destroyed by a hit while open; a hit while closed only plays a knock. Every move flips it.
class OpenCloseItem final : public PlacedItem<IMatchEffected> {
  public:
    // ui: an open/close case (CellsSource::ProvideOpenClose).
    OpenCloseItem(VisualRef ui, ItemEnv& env);
    EffectResult MatchExploded(EItem explodedItem, int index) override;
    EffectResult BoostExploded(int index, int bst_id) override;
    IMatchEffected* AsMatchEffected() override { return this; }
    void SwitchState();

    bool IsOpen = false;

  private:
    EffectResult hit();
};

// Blows bubbles onto the board while on; the rules call it on matches and blasts next to it.
class BubbleMakerItem final : public PlacedItem<> {
  public:
    BubbleMakerItem(VisualRef ui, ItemEnv& env);
    // Shows the switched-off sprite; a maker once off stays off.
    void TurnOff();

    bool IsOn = true;
};

// Falls like a brick until its first hit fixes it in place; the second hit destroys it.
class FallingAfterHittingItem final : public PlacedItem<IMatchEffected> {
  public:
    FallingAfterHittingItem(VisualRef ui, ItemEnv& env);
    ~FallingAfterHittingItem() override;
    EffectResult MatchExploded(EItem explodedItem, int index) override;
    EffectResult BoostExploded(int index, int bst_id) override;
    IMatchEffected* AsMatchEffected() override { return this; }

    bool IsHitted = false;

  protected:
    void _innerReleaseImp() override;

  private:
    EffectResult hit(int index);
    AnimationTicket _crush = 0;
};

} // namespace Velbo
