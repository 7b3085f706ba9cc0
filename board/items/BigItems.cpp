/*
 * Applies matches and blasts to the 2 x 2 items. Whichever part is hit, the change lands in the
 * state all four share, so damage adds up across cells, and the returned destroyed flag tells the
 * caller when to remove the whole item. Where a blast may count only once, its id is checked
 * against the shared ring first.
 */
#include "board/items/BigItems.h"

#include "board/BoardItems.h"
#include "core/RandomHelper.h"

namespace Velbo {

// Ids 3 and 23 both use slot 3: once 23 is stored, 3 would count as new again. The slot must be
// read before it is overwritten.
bool BoostIdsRing::BoostHitted(int bst_id) {
    // Kept non-negative for any id, so a stray negative id cannot index outside the ring.
    const int slot = ((bst_id % MAX_BOOSTS) + MAX_BOOSTS) % MAX_BOOSTS;
    const bool seen = BoostsIdsHitted[static_cast<size_t>(slot)] == bst_id;
    BoostsIdsHitted[static_cast<size_t>(slot)] = bst_id;
    return seen;
}

int Big4ClrsItemSharedData::SlotOf(ECOLOR c) {
    for (size_t i = 0; i < COLORS.size(); ++i)
        if (COLORS[i] == c) return static_cast<int>(i);
    return -1;
}
bool Big4ClrsItemSharedData::IsHitted(ECOLOR c) const {
    const int s = SlotOf(c);
    return s >= 0 && Hitted[static_cast<size_t>(s)];
}
bool Big4ClrsItemSharedData::AllHitted() const {
    for (bool h : Hitted)
        if (!h) return false;
    return true;
}

BigHit9Item::BigHit9Item(EItem type, std::shared_ptr<BigHit9ItemSharedData> shared, ItemEnv& env)
    : BigPart(type, std::move(shared), env) {}

// The visual gets the count after the hit and answers with the positions of the dropped pieces,
// kept in the part that was hit, not in the shared state. Blast ids are ignored, so each reported
// cell costs a point.
EffectResult BigHit9Item::hit() {
    SharedData->HitPoints -= 1;
    LastHitedPos.Reset();
    for (const Core::Vector2& p : SharedData->MBUI->Hit(SharedData->HitPoints)) {
        if (LastHitedPos.Length() == LastHitedPos.Capacity()) break;
        LastHitedPos.Add(p);
    }
    return {true, SharedData->HitPoints <= 0};
}
EffectResult BigHit9Item::MatchExploded(EItem, int) {
    return hit();
}
EffectResult BigHit9Item::BoostExploded(int, int) {
    return hit();
}

Big4ClrsItem::Big4ClrsItem(EItem type, std::shared_ptr<Big4ClrsItemSharedData> shared, ItemEnv& env)
    : BigPart(type, std::move(shared), env) {}

// c must be one of COLORS, because SlotOf's -1 would index outside Hitted. Marking comes first so
// that the fourth colour reports destroyed.
EffectResult Big4ClrsItem::take(ECOLOR c) {
    SharedData->Hitted[static_cast<size_t>(Big4ClrsItemSharedData::SlotOf(c))] = true;
    SharedData->MBUI->HitColor(c);
    return {true, SharedData->AllHitted()};
}

EffectResult Big4ClrsItem::MatchExploded(EItem explodedItem, int) {
    const ECOLOR c = BoardItems::EItemToEColor(explodedItem);
    if (Big4ClrsItemSharedData::SlotOf(c) < 0 || SharedData->IsHitted(c)) return {false, false};
    return take(c);
}

EffectResult Big4ClrsItem::BoostExploded(int, int bst_id) {
    if (SharedData->BoostHitted(bst_id)) return {false, false};
    if (Core::RandomSource* random = _env.GameRandom)
        Core::RandomHelper::shuffleList(_clrsForRandom.data(), static_cast<int>(_clrsForRandom.size()),
                                        *random);
    for (ECOLOR c : _clrsForRandom)
        if (!SharedData->IsHitted(c)) return take(c);
    // Reached only when all four colours are taken already, so this reports hit and destroyed.
    return {true, SharedData->AllHitted()};
}

SandcastleItem::SandcastleItem(EItem type, std::shared_ptr<SandcastleItemSharedData> shared, ItemEnv& env)
    : BigPart(type, std::move(shared), env) {}

// From 3 points, the first two blasts change the sprite and play the sound but return {false,
// false}; the third returns {true, true}.
EffectResult SandcastleItem::BoostExploded(int, int bst_id) {
    if (SharedData->BoostHitted(bst_id)) return {false, false};
    if (SharedData->HitPoints > 0) {
        SharedData->HitPoints -= 1;
        if (SharedData->HitPoints > 0) {
            SharedData->MBUI->SetSprite(_env.Cells.GetSandcastleSprite(SharedData->HitPoints));
            _env.Presentation.PlaySound(ItemClips::CastleSandHit);
        }
        _env.Presentation.PlaySandcastleHit(Centre());
    }
    const bool broken = SharedData->HitPoints == 0;
    return {broken, broken};
}

} // namespace Velbo
