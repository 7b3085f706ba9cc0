#pragma once
// The 2 x 2 items: the nine-hit stand, the four-colour stand and the sandcastle. Each is four
// parts (kinds _1 lower-left, _2 lower-right, _3 upper-left, _4 upper-right) sharing one state,
// one visual and one position (the lower-left cell's; only part 1 is ever placed). Releasing any
// part gives the shared visual back: the rules remove the item whole and release one part.
#include <array>
#include <limits>
#include <memory>

#include "board/items/PlacedItem.h"
#include "core/ReuseList.h"

namespace Velbo {

// The ids of the last blasts that hit an item, so that one blast (one id) hits it once however
// many of its cells it covers. Slot bst_id mod MAX_BOOSTS; an id is remembered until a later id
// takes its slot.
class BoostIdsRing {
  public:
    static constexpr int MAX_BOOSTS = 20;
    // Stores bst_id in its slot; answers whether the slot held it already.
    bool BoostHitted(int bst_id);

    std::array<int, MAX_BOOSTS> BoostsIdsHitted = filled();

  private:
    static constexpr std::array<int, MAX_BOOSTS> filled() {
        std::array<int, MAX_BOOSTS> a{};
        a.fill(std::numeric_limits<int>::min()); // no blast carries this id
        return a;
    }
};

struct BigSharedVisual {
    VisualRef MBUI;
    Core::Vector2 Pos;
};

struct BigHit9ItemSharedData : BigSharedVisual {
    static constexpr int START_HIT_POINTS = 9;
    int HitPoints = START_HIT_POINTS;
};

struct Big4ClrsItemSharedData : BigSharedVisual, BoostIdsRing {
    // The four colours the item takes, in the order BLUE, RED, GREEN, YELLOW.
    static constexpr std::array<ECOLOR, 4> COLORS = {ECOLOR::BLUE, ECOLOR::RED, ECOLOR::GREEN,
                                                     ECOLOR::YELLOW};
    std::array<bool, 4> Hitted{};
    // Index of c in COLORS; -1 for the two colours the item does not take.
    static int SlotOf(ECOLOR c);
    bool IsHitted(ECOLOR c) const;
    bool AllHitted() const;
};

struct SandcastleItemSharedData : BigSharedVisual, BoostIdsRing {
    static constexpr int START_HIT_POINTS = 3;
    int HitPoints = START_HIT_POINTS;
};

// Common part plumbing: position and sorting go to the shared visual at Pos + ShiftBigWithExtra.
template <class Shared> class BigPart : public ABSItem, public IMatchEffected {
  public:
    Core::Vector2 GetPosition() const override { return SharedData->Pos; }
    void SetPosition(Core::Vector2 p) override {
        SharedData->Pos = p;
        SharedData->MBUI->SetPosition(p + _env.Offsets().ShiftBigWithExtra);
    }
    void SetSorting(int s) override { SharedData->MBUI->SetSorting(s); }
    IMatchEffected* AsMatchEffected() override { return this; }
    // Centre of the whole item: one cell right and up of its position.
    Core::Vector2 Centre() const { return SharedData->Pos + Core::Vector2{CELL_WORLD_SIZE, CELL_WORLD_SIZE}; }

    std::shared_ptr<Shared> SharedData;

  protected:
    BigPart(EItem type, std::shared_ptr<Shared> shared, ItemEnv& env)
        : ABSItem(type), SharedData(std::move(shared)), _env(env) {}
    void _innerReleaseImp() override { SharedData->MBUI->Free(); }

    ItemEnv& _env;
};

// Nine shared hit points; every hit, by a match next to a cell or a blast on one, takes one and
// drops the stand's pieces above the new count (their positions are kept for the flying pieces).
class BigHit9Item final : public BigPart<BigHit9ItemSharedData> {
  public:
    // type: BIG_9_HIT_1..4; the shared visual is a stand wood.
    BigHit9Item(EItem type, std::shared_ptr<BigHit9ItemSharedData> shared, ItemEnv& env);
    EffectResult MatchExploded(EItem explodedItem, int index) override;
    EffectResult BoostExploded(int index, int bst_id) override;

    Core::ReuseList<Core::Vector2> LastHitedPos{BigHit9ItemSharedData::START_HIT_POINTS};

  private:
    EffectResult hit();
};

// Broken by the four colours BLUE, RED, GREEN, YELLOW: a match takes its own colour once; a blast
// takes one colour not yet taken, chosen at random, once per blast id.
class Big4ClrsItem final : public BigPart<Big4ClrsItemSharedData> {
  public:
    // type: BIG_4_CLRS_1..4; the shared visual is a magic bottles stand.
    Big4ClrsItem(EItem type, std::shared_ptr<Big4ClrsItemSharedData> shared, ItemEnv& env);
    EffectResult MatchExploded(EItem explodedItem, int index) override;
    EffectResult BoostExploded(int index, int bst_id) override;

    // Order in which a blast tries the colours; shuffled (game random source) on each use.
    std::array<ECOLOR, 4> _clrsForRandom = {ECOLOR::BLUE, ECOLOR::GREEN, ECOLOR::RED, ECOLOR::YELLOW};

  private:
    EffectResult take(ECOLOR c);
};

// Three shared hit points, taken only by blasts, once per blast id.
class SandcastleItem final : public BigPart<SandcastleItemSharedData> {
  public:
    // type: SANDCASTLE_1..4; the shared visual is a one-sprite visual.
    SandcastleItem(EItem type, std::shared_ptr<SandcastleItemSharedData> shared, ItemEnv& env);
    EffectResult MatchExploded(EItem, int) override { return {false, false}; }
    EffectResult BoostExploded(int index, int bst_id) override;
};

} // namespace Velbo
