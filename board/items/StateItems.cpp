/*
 * Implements obstacles whose reaction depends on a stored flag. For three of them matches and
 * blasts meet in one private hit method, so both act alike. It answers {false, false} when the
 * item survives and {true, true} when it is destroyed. The bubble maker has no hit method and is
 * switched off from outside.
 */
#include "board/items/StateItems.h"

namespace Velbo {

OnOffItem::OnOffItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::ON_OFF, std::move(ui), env.Offsets().ShiftByCellOnly, env) {}

EffectResult OnOffItem::hit() {
    if (IsOn) return {true, true};
    // The hit that sets the flag still answers {false, false}; a further hit destroys the item
    // unless ChangeToOff comes in between.
    IsOn = true;
    MBUI->PlayOnOff(true);
    _env.Presentation.PlaySound(ItemClips::OnOffOn);
    return {false, false};
}
EffectResult OnOffItem::MatchExploded(EItem, int) {
    return hit();
}
EffectResult OnOffItem::BoostExploded(int, int) {
    return hit();
}

void OnOffItem::ChangeToOff() {
    // An item already off returns early, so the closing animation and sound do not play for it.
    if (!IsOn) return;
    MBUI->PlayOnOff(false);
    _env.Presentation.PlaySound(ItemClips::OnOffOff);
    IsOn = false;
}

OpenCloseItem::OpenCloseItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::OPEN_CLOSE, std::move(ui), env.Offsets().ShiftByCellOnly, env) {}

EffectResult OpenCloseItem::hit() {
    if (IsOpen) return {true, true};
    _env.Presentation.PlaySound(ItemClips::OpenCloseHit);
    return {false, false};
}
EffectResult OpenCloseItem::MatchExploded(EItem, int) {
    return hit();
}
EffectResult OpenCloseItem::BoostExploded(int, int) {
    return hit();
}

void OpenCloseItem::SwitchState() {
    // Flipped first, because the animation and the sound below both follow the new state.
    IsOpen = !IsOpen;
    MBUI->PlayOpenClose(IsOpen);
    _env.Presentation.PlaySound(IsOpen ? ItemClips::OpenCloseOpen : ItemClips::OpenCloseClose);
}

BubbleMakerItem::BubbleMakerItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::BUBBLE_MAKER, std::move(ui), env.Offsets().ShiftByCellOnly, env) {}

void BubbleMakerItem::TurnOff() {
    MBUI->SetSprite(CellsSource::BubblesMakerOff);
    IsOn = false;
}

FallingAfterHittingItem::FallingAfterHittingItem(VisualRef ui, ItemEnv& env)
    : PlacedItem(EItem::FALIING_AFTER_HITTING, std::move(ui), env.Offsets().ShiftBricksPos, env) {}

FallingAfterHittingItem::~FallingAfterHittingItem() {
    // Zero means no crush was started. This covers an item destroyed without having been released.
    if (_crush != 0) _env.Presentation.StopAnimation(_crush);
}

EffectResult FallingAfterHittingItem::hit(int index) {
    if (IsHitted) return {true, true};
    IsHitted = true;
    MBUI->SetSprite(CellsSource::FallingAfterHit2);
    _env.Presentation.PlaySound(ItemClips::FallingAfterHitHit);
    _env.Presentation.PlayFAHHit(centreOf(index));
    // Stops an earlier crush before its ticket is overwritten, since the ticket is the one means
    // here of stopping it.
    if (_crush != 0) _env.Presentation.StopAnimation(_crush);
    _crush = _env.Presentation.CrushTransform(*MBUI, _env.Offsets().ShiftBricksPos.y / 2.f, {});
    SetPosition(pos);
    return {false, false};
}
EffectResult FallingAfterHittingItem::MatchExploded(EItem, int index) {
    return hit(index);
}
EffectResult FallingAfterHittingItem::BoostExploded(int index, int) {
    return hit(index);
}

void FallingAfterHittingItem::_innerReleaseImp() {
    // The crush works on MBUI, so it is stopped before the visual is given back. Zeroing the
    // ticket keeps the destructor from stopping it again.
    if (_crush != 0) _env.Presentation.StopAnimation(_crush);
    _crush = 0;
    MBUI->Free();
}

} // namespace Velbo
