// Every item class against matches and blasts: the (hit, destroyed) answers in order, what each
// step asked of the presentation, and the state left behind.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardItems.h"
#include "board/testing/TestBoardEnv.h"

using namespace Velbo;
using Velbo::Testing::TestBoardEnv;

namespace Velbo {
// Readable failures: "(hit, destroyed)".
void PrintTo(const EffectResult& r, std::ostream* os) {
    *os << "(" << r.hit << ", " << r.destroyed << ")";
}
} // namespace Velbo

namespace {

// The index is row-major: adding 1 moves one cell in x and adding BOARD_WIDTH moves one row in y.
// The multi-cell tests below build their neighbours that way.
constexpr int X = 4, Y = 2, IDX = Y * BOARD_WIDTH + X; // centre (4.5, 2.5)

// Reads the state recorded behind a handle. The result of StateOf is dereferenced unchecked, so
// pass only handles that came from the headless pool.
const HeadlessVisual& ui(const VisualRef& v) {
    return *HeadlessVisualPool::StateOf(v);
}

// A cast to a reference throws std::bad_cast when the item is of another class, so a case with the
// wrong type fails instead of reading foreign memory.
template <class T> T& as(ABSItem& item) {
    return dynamic_cast<T&>(item);
}

// The kind decides which fields count: MATCH reads brick, BLAST reads bst_id and ACT runs act. The
// expected answer is compared for MATCH and BLAST only, but calls is compared for all three, so an
// empty list demands a silent step.
struct Step {
    enum Kind { MATCH, BLAST, ACT } kind;
    EItem brick = EItem::RED_BRICK;
    int bst_id = 0;
    std::function<void(ABSItem&)> act;
    EffectResult expect;
    std::vector<std::string> calls; // presentation lines of this step, in order
};

// Leaving out calls is itself a check: the match must then ask nothing of the presentation.
Step Match(EItem brick, EffectResult r, std::vector<std::string> calls = {}) {
    return {Step::MATCH, brick, 0, {}, r, std::move(calls)};
}
Step Blast(int id, EffectResult r, std::vector<std::string> calls = {}) {
    return {Step::BLAST, EItem::RED_BRICK, id, {}, r, std::move(calls)};
}
// Changes the item directly between hits, for state switches that no match or blast causes. There
// is no answer to compare, so expect stays at its default and is not read.
Step Act(std::function<void(ABSItem&)> f, std::vector<std::string> calls = {}) {
    return {Step::ACT, EItem::RED_BRICK, 0, std::move(f), {}, std::move(calls)};
}

// NONE covers both an ignored hit and a hit that merely took a point from a box, so the calls of
// the step or the item's state afterwards must tell the two apart.
constexpr EffectResult NONE{false, false};
constexpr EffectResult HIT{true, false};
constexpr EffectResult GONE{true, true};

// One scenario, run on a fresh board. An empty steps list still checks whether the item reacts at
// all, and a null after skips the final look at the state.
struct Case {
    std::string name;
    std::function<ItemPtr(ItemFactory&)> make;
    std::vector<Step> steps;
    std::function<void(ABSItem&)> after;
};

// Only the first part is placed and handed to the case. That is enough, because the points and
// colours of a big item sit in SharedData and a hit through one part counts for the whole.
template <class Items> ItemPtr placedFirst(Items parts) {
    ItemFactory::PlaceAt(*parts[0], X, Y);
    return parts[0];
}

// Builds the table that the test below walks through. The yellow shorthand is Yl because Y already
// names the row.
std::vector<Case> cases() {
    const auto R = EItem::RED_BRICK, G = EItem::GREEN_BRICK, B = EItem::BLUE_BRICK, Yl = EItem::YELLOW_BRICK,
               P = EItem::PURPLE_BRICK;
    std::vector<Case> c;

    // Hit points: a hit that leaves points answers (false, false) and plays the kind's own look.
    c.push_back({"box with 3 points breaks on the third hit",
                 [](ItemFactory& f) { return f.Box(3); },
                 {Match(R, NONE, {"PlaySmallWoodExploded 4.5 2.5", "sound WhoodBoxSmall"}),
                  Blast(1, NONE, {"PlaySmallWoodExploded 4.5 2.5", "sound WhoodBoxSmall"}), Match(G, GONE)},
                 [](ABSItem& i) {
                     // The points go 3, 2, 1, 0. The sprite is still the one-point "Box" because
                     // the breaking hit does not look up a new one: a lookup for 0 would report
                     // box_hp, and the runner accepts no reports.
                     EXPECT_EQ(as<MatchEffectedWithHitPointItem>(i).HitPoints, 0);
                     EXPECT_EQ(ui(as<MatchEffectedWithHitPointItem>(i).MBUI).Sprite, "Box");
                 }});
    // One hit takes the count from 3 to 2, and the sprite must follow in the same step.
    c.push_back(
        {"box shows the sprite of its new count",
         [](ItemFactory& f) { return f.Box(3); },
         {Match(Yl, NONE, {"PlaySmallWoodExploded 4.5 2.5", "sound WhoodBoxSmall"})},
         [](ABSItem& i) { EXPECT_EQ(ui(as<MatchEffectedWithHitPointItem>(i).MBUI).Sprite, "Box2"); }});
    // The blue match and the blast both answer NONE, but only the blast plays anything: it takes
    // the count from 2 to 1, so the red match can break the box.
    c.push_back(
        {"red box ignores a blue match, takes a blast and a red match",
         [](ItemFactory& f) { return f.Box(ECOLOR::RED, 2); },
         {Match(B, NONE, {}), Blast(4, NONE, {"PlaySmallWoodExploded 4.5 2.5 RED", "sound WhoodBoxSmall"}),
          Match(R, GONE)},
         nullptr});
    // Two wrong colours in a row must leave both the count and the sprite untouched, so the box is
    // still at 3.
    c.push_back({"ignored match leaves the coloured box as it was",
                 [](ItemFactory& f) { return f.Box(ECOLOR::ORANGE, 3); },
                 {Match(G, NONE), Match(P, NONE)},
                 [](ABSItem& i) {
                     EXPECT_EQ(as<MatchEffectedWithHitPointItem>(i).HitPoints, 3);
                     EXPECT_EQ(ui(as<MatchEffectedWithHitPointItem>(i).MBUI).Sprite, "ColoredBoxs3.ORANGE");
                 }});
    // The count drops from 3 to 2, which selects the second set of coloured sprites while the
    // colour part of the name stays.
    c.push_back(
        {"orange box shows its own colour per count",
         [](ItemFactory& f) { return f.Box(ECOLOR::ORANGE, 3); },
         {Match(EItem::ORANGE_BRICK, NONE, {"PlaySmallWoodExploded 4.5 2.5 ORANGE", "sound WhoodBoxSmall"})},
         [](ABSItem& i) {
             EXPECT_EQ(ui(as<MatchEffectedWithHitPointItem>(i).MBUI).Sprite, "ColoredBoxs2.ORANGE");
         }});
    c.push_back({"plain balloon pops on any colour",
                 [](ItemFactory& f) { return f.Baloon(); },
                 {Match(G, GONE)},
                 nullptr});
    // The two wrong colours come first to show that they wear nothing down: the first green match
    // still pops it at once.
    c.push_back({"green balloon pops only on green",
                 [](ItemFactory& f) { return f.Baloon(ECOLOR::GREEN); },
                 {Match(R, NONE), Match(B, NONE), Match(G, GONE)},
                 nullptr});
    // A blast carries no colour, so the colour test that matches go through does not apply to it.
    c.push_back({"coloured balloon pops on any blast",
                 [](ItemFactory& f) { return f.Baloon(ECOLOR::YELLOW); },
                 {Blast(2, GONE)},
                 nullptr});
    // The blast takes the count from 2 to 1 and selects TwoHits1. The match then takes the last
    // point silently and leaves that sprite, since no sprite stands for 0.
    c.push_back(
        {"two-hits lights up then breaks",
         [](ItemFactory& f) { return f.TwoHits(); },
         {Blast(1, NONE, {"sound BulbOn"}), Match(R, GONE)},
         [](ABSItem& i) { EXPECT_EQ(ui(as<MatchEffectedWithHitPointItem>(i).MBUI).Sprite, "TwoHits1"); }});
    // The count goes 3, 2, 1, 0. The two cracking hits play the same effect and sound, while the
    // breaking hit plays nothing here and leaves the one-point sprite.
    c.push_back(
        {"three-hits cracks twice then breaks",
         [](ItemFactory& f) { return f.ThreeHits(); },
         {Match(R, NONE, {"PlayCoconutHit 4.5 2.5", "sound CoconutHit"}),
          Blast(1, NONE, {"PlayCoconutHit 4.5 2.5", "sound CoconutHit"}), Blast(2, GONE, {})},
         [](ABSItem& i) { EXPECT_EQ(ui(as<MatchEffectedWithHitPointItem>(i).MBUI).Sprite, "ThreeHits1"); }});

    // Fixed answers.
    c.push_back({"metal box: only boosters",
                 [](ItemFactory& f) { return f.BoxMetal(); },
                 {Match(R, NONE), Match(G, NONE), Blast(1, GONE)},
                 nullptr});
    c.push_back({"strong fish: only boosters",
                 [](ItemFactory& f) { return f.StrongFish(); },
                 {Match(B, NONE), Blast(9, GONE)},
                 nullptr});
    // Blast 1 comes twice and is answered HIT both times, so this kind does not filter repeated
    // blast ids as the sandcastle and the four-colour item do.
    c.push_back({"hit-and-rescue is hit every time and never destroyed",
                 [](ItemFactory& f) { return f.HitAndRescue(); },
                 {Match(R, HIT), Blast(1, HIT), Blast(1, HIT), Match(G, HIT)},
                 nullptr});
    c.push_back(
        {"spread goes on a match", [](ItemFactory& f) { return f.Spread(); }, {Match(P, GONE)}, nullptr});
    c.push_back({"wrap jelly goes on a blast",
                 [](ItemFactory& f) { return f.WrapJelly(); },
                 {Blast(3, GONE)},
                 nullptr});

    // 2 x 2 items.
    c.push_back({"nine-hit loses a point per hit, blasts of one id included",
                 [](ItemFactory& f) { return placedFirst(f.BigHit9()); },
                 {Match(R, HIT), Blast(1, HIT), Blast(1, HIT)},
                 [](ABSItem& i) {
                     auto& big = as<BigHit9Item>(i);
                     // Three hits take 9 down to 6, although two of them share blast id 1.
                     EXPECT_EQ(big.SharedData->HitPoints, 6);
                     EXPECT_EQ(big.LastHitedPos.Length(), 1); // the piece of the last point
                     // Pieces are counted from 0, and those at or above the count are hidden. With
                     // 6 points left, piece 6 is gone and piece 5 is the highest still standing.
                     EXPECT_EQ(ui(big.SharedData->MBUI).StandPieces[6], false);
                     EXPECT_EQ(ui(big.SharedData->MBUI).StandPieces[5], true);
                 }});
    {
        // Eight blasts bring the count from 9 to 1 and still answer HIT. The closing match takes
        // the last point and answers GONE, so both sorts of hit draw on one count.
        std::vector<Step> nine;
        for (int k = 0; k < 8; ++k)
            nine.push_back(Blast(k + 1, HIT));
        nine.push_back(Match(G, GONE));
        c.push_back({"nine-hit breaks on the ninth hit",
                     [](ItemFactory& f) { return placedFirst(f.BigHit9()); }, nine,
                     [](ABSItem& i) { EXPECT_EQ(as<BigHit9Item>(i).SharedData->HitPoints, 0); }});
    }
    // Purple and orange are not among its colours, and the second red finds red already taken, so
    // these three answer NONE. Blue, green and finally yellow complete the set.
    c.push_back({"four-colour takes each of its colours once from matches",
                 [](ItemFactory& f) { return placedFirst(f.Big4Clrs()); },
                 {Match(P, NONE), Match(EItem::ORANGE_BRICK, NONE), Match(R, HIT), Match(R, NONE),
                  Match(B, HIT), Match(G, HIT), Match(Yl, GONE)},
                 [](ABSItem& i) {
                     // Every bottle must be hidden once the last colour is taken, which ties the
                     // visual to the shared flags.
                     const auto& bottles = ui(as<Big4ClrsItem>(i).SharedData->MBUI).Bottles;
                     for (bool shown : bottles)
                         EXPECT_FALSE(shown);
                 }});
    // A repeated id answers NONE, so the four different ids are what empties the item. The test
    // leaves open which colour each blast picks.
    c.push_back(
        {"four-colour takes one new colour per blast id",
         [](ItemFactory& f) { return placedFirst(f.Big4Clrs()); },
         {Blast(1, HIT), Blast(1, NONE), Blast(2, HIT), Blast(3, HIT), Blast(3, NONE), Blast(4, GONE)},
         nullptr});
    // Red is taken first, so the blast has to pick one of the other three. The second red match
    // then finds nothing to take.
    c.push_back({"four-colour blast after a red match takes another colour",
                 [](ItemFactory& f) { return placedFirst(f.Big4Clrs()); },
                 {Match(R, HIT), Blast(1, HIT), Match(R, NONE)},
                 [](ABSItem& i) {
                     const auto& sh = *as<Big4ClrsItem>(i).SharedData;
                     // Adding the flags as 0 or 1 counts the taken colours: red from the match and
                     // one more from the blast make 2.
                     int taken = 0;
                     for (bool h : sh.Hitted)
                         taken += h;
                     EXPECT_EQ(taken, 2);
                     EXPECT_TRUE(sh.IsHitted(ECOLOR::RED));
                 }});
    // Of the 3 points, blasts 5, 6 and 7 take one each, and the repeat of 5 is silent. The last
    // blast shows the hit but leaves out the sand sound. The effect is at 5 3, the middle of a 2 x
    // 2 block whose corner cell is (4, 2).
    c.push_back({"sandcastle: matches do nothing, one point per blast id",
                 [](ItemFactory& f) { return placedFirst(f.Sandcastle()); },
                 {Match(R, NONE, {}), Blast(5, NONE, {"sound CastleSandHit", "PlaySandcastleHit 5 3"}),
                  Blast(5, NONE, {}), Blast(6, NONE, {"sound CastleSandHit", "PlaySandcastleHit 5 3"}),
                  Blast(7, GONE, {"PlaySandcastleHit 5 3"})},
                 [](ABSItem& i) { EXPECT_EQ(as<SandcastleItem>(i).SharedData->HitPoints, 0); }});
    // One blast lowers the count from 3 to 2, which must show as Sandcastle2.
    c.push_back(
        {"sandcastle shows its count",
         [](ItemFactory& f) { return placedFirst(f.Sandcastle()); },
         {Blast(1, NONE, {"sound CastleSandHit", "PlaySandcastleHit 5 3"})},
         [](ABSItem& i) { EXPECT_EQ(ui(as<SandcastleItem>(i).SharedData->MBUI).Sprite, "Sandcastle2"); }});

    // States.
    c.push_back({"on/off: first hit switches on, second destroys",
                 [](ItemFactory& f) { return f.OnOff(); },
                 {Match(R, NONE, {"sound OnOffOn"}), Blast(1, GONE, {})},
                 [](ABSItem& i) {
                     // The destroying hit does not switch the item back, so both the flag and the
                     // animation still show the open chest.
                     EXPECT_TRUE(as<OnOffItem>(i).IsOn);
                     EXPECT_EQ(ui(as<OnOffItem>(i).MBUI).AnimatorState, "chest_onoff_open");
                 }});
    // The second ChangeToOff must be silent, because switching off an item that is already off
    // does nothing. After that the item needs two hits again, one to switch on and one to destroy.
    c.push_back({"on/off switched off takes a hit to come on again",
                 [](ItemFactory& f) { return f.OnOff(); },
                 {Blast(1, NONE, {"sound OnOffOn"}),
                  Act([](ABSItem& i) { as<OnOffItem>(i).ChangeToOff(); }, {"sound OnOffOff"}),
                  Act([](ABSItem& i) { as<OnOffItem>(i).ChangeToOff(); }, {}),
                  Match(G, NONE, {"sound OnOffOn"}), Match(G, GONE)},
                 nullptr});
    // While closed, hits only knock and are not counted, so two of them bring it no closer to
    // breaking. After SwitchState opens it, a single blast is enough.
    c.push_back({"open/close: closed knocks, open breaks",
                 [](ItemFactory& f) { return f.OpenClose(); },
                 {Match(R, NONE, {"sound OpenCloseHit"}), Blast(1, NONE, {"sound OpenCloseHit"}),
                  Act([](ABSItem& i) { as<OpenCloseItem>(i).SwitchState(); }, {"sound OpenCloseOpen"}),
                  Blast(2, GONE, {})},
                 [](ABSItem& i) {
                     EXPECT_TRUE(as<OpenCloseItem>(i).IsOpen);
                     EXPECT_EQ(ui(as<OpenCloseItem>(i).MBUI).AnimatorState, "open_close_open");
                 }});
    // SwitchState is a toggle, so the second call closes the item again and the match after it
    // only knocks.
    c.push_back(
        {"open/close closes again",
         [](ItemFactory& f) { return f.OpenClose(); },
         {Act([](ABSItem& i) { as<OpenCloseItem>(i).SwitchState(); }, {"sound OpenCloseOpen"}),
          Act([](ABSItem& i) { as<OpenCloseItem>(i).SwitchState(); }, {"sound OpenCloseClose"}),
          Match(R, NONE, {"sound OpenCloseHit"})},
         [](ABSItem& i) { EXPECT_EQ(ui(as<OpenCloseItem>(i).MBUI).AnimatorState, "open_close_close"); }});
    // The first hit answers NONE although it changes the item. That change shows in IsHitted, the
    // new sprite and the position, and it makes the next hit final.
    c.push_back({"falling-after-hitting: first hit fixes it, second destroys",
                 [](ItemFactory& f) { return f.FallingAfterHit(); },
                 {Match(R, NONE, {"sound FallingAfterHitHit", "PlayFAHHit 4.5 2.5", "CrushTransform 0.3"}),
                  Blast(1, GONE, {})},
                 [](ABSItem& i) {
                     auto& fah = as<FallingAfterHittingItem>(i);
                     EXPECT_TRUE(fah.IsHitted);
                     EXPECT_EQ(ui(fah.MBUI).Sprite, "FallingAfterHit2");
                     // The new y is 2 + 0.6, the shift bricks get, while the effect of the hit was
                     // played at the plain cell centre, 2.5.
                     EXPECT_EQ(ui(fah.MBUI).Position, (Core::Vector2{4.5f, 2.6f})); // placed again
                 }});
    c.push_back({"multi-hit group of one breaks on its hit",
                 [](ItemFactory& f) {
                     // The group has as many points as cells, here one, so its first hit is also
                     // its last.
                     const int cells[] = {IDX};
                     return ItemPtr(f.MultiHit(cells)[0]);
                 },
                 {Blast(1, GONE)},
                 nullptr});

    // Kinds that never take a hit.
    for (EItem kind :
         {EItem::RED_BRICK, EItem::GREEN_BRICK, EItem::ROCKET, EItem::BOMB, EItem::COLOR_BALL_BLUE,
          EItem::BUBBLE, EItem::FALLING_TOY, EItem::BUBBLE_MAKER, EItem::NO_CELL}) {
        // The kind is captured by value because the lambda runs long after this loop has moved on.
        // With no steps, the case checks only that no reaction interface is offered.
        c.push_back({std::string(ToString(kind)) + " does not react",
                     [kind](ItemFactory& f) { return f.Make(kind); },
                     {},
                     [](ABSItem& i) { EXPECT_EQ(i.AsMatchEffected(), nullptr); }});
    }
    // The goal piece has the type MULTI_HIT, whose board items do react, and yet it offers no
    // reaction. Its type alone therefore cannot tell whether it can be hit.
    c.push_back({"goal piece does not react",
                 [](ItemFactory& f) { return ItemPtr(f.MultiHitGoal()); },
                 {},
                 [](ABSItem& i) {
                     EXPECT_EQ(i.AsMatchEffected(), nullptr);
                     EXPECT_EQ(i.ItemType, EItem::MULTI_HIT);
                 }});
    return c;
}

// Runs each case from creation to its final state check. A failed EXPECT lets the run go on, but a
// failed ASSERT leaves the whole test, so the cases after it are not run.
TEST(ItemReactions, EveryKindAgainstMatchesAndBlasts) {
    for (const Case& tc : cases()) {
        // Adds the case name to each failure in this scope. The step trace below does the same for
        // the step, counted from 1.
        SCOPED_TRACE(tc.name);
        // A new environment per case keeps recorded calls and bug reports from leaking into the
        // next one.
        TestBoardEnv t;
        ItemPtr item = tc.make(t.Factory);
        ASSERT_NE(item, nullptr);
        // Big items were placed by placedFirst and multi-hit groups by the factory, cell by cell,
        // so placing them here again would be wrong. NO_CELL is left unplaced.
        if (item->ItemType != EItem::NO_CELL && !BoardItems::IsBigItem(item->ItemType) &&
            item->ItemType != EItem::MULTI_HIT)
            ItemFactory::PlaceAt(*item, X, Y);
        t.Presentation.Clear();
        IMatchEffected* me = item->AsMatchEffected();
        // The kind says whether items on the board react; goal pieces never sit on the board.
        if (!dynamic_cast<ItemForGoal*>(item.get())) {
            // The lookup by type and the interface the object offers are two separate sources of
            // the same fact. A new item kind must update both or it fails here.
            EXPECT_EQ(me != nullptr, BoardItems::IsMatchEffected(item->ItemType)) << ToString(item->ItemType);
        }
        for (size_t s = 0; s < tc.steps.size(); ++s) {
            const Step& step = tc.steps[s];
            SCOPED_TRACE("step " + std::to_string(s + 1));
            // Clearing before each step makes the comparison below cover that step alone.
            t.Presentation.Clear();
            if (step.kind == Step::ACT) {
                step.act(*item);
            } else {
                ASSERT_NE(me, nullptr);
                // The two calls take the cell in different positions: second for a match, first
                // for a blast. Both get the cell the item was placed on.
                const EffectResult r = step.kind == Step::MATCH ? me->MatchExploded(step.brick, IDX)
                                                                : me->BoostExploded(IDX, step.bst_id);
                // The two halves are compared separately, so a failure names the one that differs.
                EXPECT_EQ(r.hit, step.expect.hit);
                EXPECT_EQ(r.destroyed, step.expect.destroyed);
            }
            // The whole list is compared, so a missing, extra or reordered call fails too.
            EXPECT_EQ(t.Presentation.Calls, step.calls);
        }
        if (tc.after) tc.after(*item);
        EXPECT_FALSE(item->IsReleased()); // reactions never release: the rules do
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(t.Bugs.empty()) << t.Bugs.front();
    }
}

} // namespace

namespace {

// Hits all four parts of two big items with one blast id, as a blast covering the whole block
// would, then uses new ids to show that the filter is tied to the id and not to the item.
TEST(BlastIds, OneBlastHitsABigItemOnceHoweverManyCellsItCovers) {
    TestBoardEnv t;
    auto castle = t.Factory.Sandcastle();
    auto bottles = t.Factory.Big4Clrs();
    // The 2 x 2 block in the same order as the parts: k = 1 is the right neighbour, and k = 2 and
    // 3 are those two cells one row further.
    const int cells[4] = {IDX, IDX + 1, IDX + BOARD_WIDTH, IDX + BOARD_WIDTH + 1};
    int hits = 0;
    for (int k = 0; k < 4; ++k) {
        hits += castle[static_cast<size_t>(k)]->BoostExploded(cells[k], 11).hit ? 1 : 0;
        hits += bottles[static_cast<size_t>(k)]->BoostExploded(cells[k], 11).hit ? 1 : 0;
    }
    // Four calls with id 11 take one point, 3 to 2. The castle part was a different one each time,
    // so the memory of ids must be shared between the parts.
    EXPECT_EQ(castle[0]->SharedData->HitPoints, 2);
    EXPECT_EQ(hits, 1); // the bottles' colour; the castle's point was a mere hit
    int taken = 0;
    for (bool h : bottles[0]->SharedData->Hitted)
        taken += h;
    EXPECT_EQ(taken, 1);

    // Two separate blasts on two cells take two points.
    castle[1]->BoostExploded(cells[1], 12);
    // Ids 12 and 13 are both new, so the count goes from 2 through 1 to 0, even though they reach
    // different parts.
    castle[3]->BoostExploded(cells[3], 13);
    EXPECT_EQ(castle[0]->SharedData->HitPoints, 0);
}

// BoostHitted both asks and records: the first call with an id answers false and stores it, and a
// repeat answers true while the id is still held.
TEST(BlastIds, AnIdIsRememberedUntilTwentyLaterIdsPassedItsSlot) {
    BoostIdsRing ring;
    EXPECT_FALSE(ring.BoostHitted(5));
    EXPECT_TRUE(ring.BoostHitted(5));
    // Ids 6 to 24 fill the other 19 slots and leave the one holding 5 alone.
    for (int id = 6; id < 25; ++id)
        EXPECT_FALSE(ring.BoostHitted(id)); // 19 later ids
    EXPECT_TRUE(ring.BoostHitted(5));
    EXPECT_FALSE(ring.BoostHitted(25)); // the 20th later id takes slot 5
    // Id 25 lies 20 after 5 and shares its slot, so 5 has been forgotten and counts as new.
    EXPECT_FALSE(ring.BoostHitted(5));

    // No id is seen before it came, 0 included; odd ids stay inside the ring.
    BoostIdsRing fresh;
    // Id 0 must be new as well, so an empty slot may not look like a stored 0.
    EXPECT_FALSE(fresh.BoostHitted(0));
    // In C++ the remainder of a negative number is negative, -3 % 20 being -3, so it could not
    // serve as a slot index as it is.
    EXPECT_FALSE(fresh.BoostHitted(-3));
    EXPECT_TRUE(fresh.BoostHitted(-3));
}

// The group is an L of three cells: (4, 2), (5, 2) and (5, 3). Its items share one count and one
// list of cells, and each cell can take only one point.
TEST(MultiHit, ThreeCellGroupBreaksOnTheThirdDistinctCell) {
    TestBoardEnv t;
    const int cells[] = {IDX, IDX + 1, IDX + 1 + BOARD_WIDTH};
    auto group = t.Factory.MultiHit(cells);
    // This is an ASSERT because the lines below index the group up to 2.
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[0]->SharedData, group[2]->SharedData);
    EXPECT_EQ(group[0]->SharedData->Connected, std::vector<int>(std::begin(cells), std::end(cells)));
    EXPECT_EQ(group[0]->SharedData->HitPoints, 3);
    EXPECT_EQ(ui(group[1]->MBUI).Position, (Core::Vector2{5.5f, 2.5f})); // each cell placed at its own

    EXPECT_EQ(group[0]->MatchExploded(EItem::RED_BRICK, cells[0]), HIT);
    // Only the item on the hit cell loses its under sprite; its neighbour keeps showing it until
    // its own cell is hit.
    EXPECT_EQ(ui(group[0]->MBUI).UnderSprite, "");
    EXPECT_EQ(ui(group[1]->MBUI).UnderSprite, "MultiHitItem");
    // What is remembered is the cell, not the blast id or the colour: a first blast and a match of
    // another colour both answer NONE here.
    EXPECT_EQ(group[0]->BoostExploded(cells[0], 1), NONE); // the same cell again counts once
    EXPECT_EQ(group[0]->MatchExploded(EItem::GREEN_BRICK, cells[0]), NONE);
    EXPECT_EQ(group[1]->BoostExploded(cells[1], 2), HIT);
    // The count went 3, 2, 1: two different cells were hit, and the two repeats cost nothing.
    EXPECT_EQ(group[0]->SharedData->HitPoints, 1);
    EXPECT_EQ(group[2]->MatchExploded(EItem::BLUE_BRICK, cells[2]), GONE);
    EXPECT_EQ(group[0]->SharedData->HitPoints, 0);
}

} // namespace
