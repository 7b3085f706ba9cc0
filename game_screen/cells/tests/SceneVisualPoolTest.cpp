// The game screen's visual pool: scene nodes per kind, reused across levels, with the sprites,
// sorting and animated parts the items ask for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/visual/CellsSource.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/render/SpriteRenderer.h"
#include "game_screen/cells/CellVisuals.h"
#include "game_screen/cells/SceneVisualPool.h"

namespace Velbo {
namespace {

// Members are built top to bottom and torn down in reverse: the container goes in before the pool
// that keeps a reference to it, and bugs before the callback that writes into it. Moving pool or
// source up would break this.
class SceneVisualPoolTest : public ::testing::Test {
  protected:
    SceneVisualPoolTest() {
        engine.AddRoot(&root);
        container.SetParent(&root);
        // The offset makes the cells' coordinates differ from the scene's, so a position answered
        // in the wrong space shows up in the tests below.
        container.localPosition = {-4.f, -3.f, 0.f};
    }

    Core::Engine engine;
    Core::Node root{"root"};
    Core::Node container{"cells"};
    std::vector<std::string> bugs;
    SceneVisualPool pool{container, [this](std::string_view code) { bugs.emplace_back(code); }};
    CellsSource source{pool};
};

// Looks only on the handle's own node and answers null for a handle without a scene node or a node
// without a T. The pointer is borrowed: it stays usable after Free(), because the node is pooled
// and not destroyed.
template <class T> T* VisualOf(const VisualRef& h) {
    Core::Node* n = SceneVisualPool::NodeOf(h);
    return n ? n->GetComponent<T>() : nullptr;
}

TEST_F(SceneVisualPoolTest, ABrickShowsItsColourAndItsHintATenthOfACellBelow) {
    const struct {
        ECOLOR colour;
        const char* brick;
        const char* hint;
    } cases[] = {
        {ECOLOR::ORANGE, "Bricks.ORANGE", "Hints.ORANGE"},
        {ECOLOR::GREEN, "Bricks.GREEN", "Hints.GREEN"},
        {static_cast<ECOLOR>(42), "Bricks.RED", "Hints.RED"},
    };
    // 42 is no named colour and must fall back to red for brick and hint alike. Each pass frees
    // its brick, so the later colours are also checked on a node that last showed another one.
    for (const auto& c : cases) {
        VisualRef brick = source.ProvideColorBrick(c.colour);
        auto* two = VisualOf<MBTwoSpriteBrick>(brick);
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(two->Top().Renderer()->sprite, c.brick);
        EXPECT_EQ(two->Under().Renderer()->sprite, c.hint);
        EXPECT_FLOAT_EQ(two->Under().node()->localPosition.y, -0.1f);
        EXPECT_EQ(SceneVisualPool::NodeOf(brick)->parent(), &container);
        EXPECT_TRUE(SceneVisualPool::NodeOf(brick)->activeInHierarchy());
        brick->Free();
    }
}

TEST_F(SceneVisualPoolTest, SortingSpreadsOverTheParts) {
    VisualRef brick = source.ProvideColorBrick(ECOLOR::BLUE);
    brick->SetSorting(40);
    auto* two = VisualOf<MBTwoSpriteBrick>(brick);
    EXPECT_EQ(two->Top().Renderer()->sortingOrder, 40);
    EXPECT_EQ(two->Under().Renderer()->sortingOrder, 41) << "the hint is drawn above its brick";
    EXPECT_EQ(brick->GetSorting(), 40);

    // A stand takes ten consecutive orders: the board gets the base and can i gets base + 1 + i,
    // so base 10 puts can 0 at 11 and can 8 at 19.
    VisualRef stand = source.ProvideStandWood();
    stand->SetSorting(10);
    auto* wood = VisualOf<MBStandWood>(stand);
    EXPECT_EQ(wood->Stand->sortingOrder, 10);
    EXPECT_EQ(wood->Items[0]->sortingOrder, 11);
    EXPECT_EQ(wood->Items[8]->sortingOrder, 19);

    VisualRef magic = source.ProvideMagicStand();
    magic->SetSorting(20);
    auto* bottles = VisualOf<MBMagicBottlesStand>(magic);
    EXPECT_EQ((std::vector<int>{bottles->BG->sortingOrder, bottles->Yellow->sortingOrder,
                                bottles->Red->sortingOrder, bottles->Green->sortingOrder,
                                bottles->Blue->sortingOrder}),
              (std::vector<int>{20, 21, 22, 23, 24}));
}

TEST_F(SceneVisualPoolTest, AStandHidesTheCansItLosesAndAnswersWhereTheyStood) {
    VisualRef stand = source.ProvideStandWood();
    stand->SetPosition({4.f, 5.f});
    auto* wood = VisualOf<MBStandWood>(stand);
    engine.RunFrame();

    // The argument is the hit points left, not the damage: cans with that index or higher are
    // hidden, so 3 leaves cans 0 to 2. Only cans hidden by this very call are answered, which is
    // why repeating it gives nothing.
    const auto hit3 = stand->Hit(3);
    const std::vector<Core::Vector2> first(hit3.begin(), hit3.end());
    EXPECT_EQ(first.size(), 6u) << "cans 3 to 8";
    EXPECT_TRUE(stand->Hit(3).empty()) << "nothing left to hide at 3 hit points";
    EXPECT_EQ(wood->ItemsShown(), 3);
    for (int i = 0; i < MBStandWood::ITEMS; ++i)
        EXPECT_EQ(wood->Items[static_cast<size_t>(i)]->node()->activeSelf(), i < 3) << i;

    VisualRef other = source.ProvideStandWood();
    other->SetPosition({1.f, 1.f});
    // From the stand's position (1, 1), can 7 sits at offset (0, 0.5) and can 8 at (0.5, 0.5). The
    // size is asserted first because the checks below index into the result.
    const auto hit = other->Hit(7);
    ASSERT_EQ(hit.size(), 2u);
    // Cans 7 and 8: the top row's middle and right, in the cells' own coordinates.
    EXPECT_NEAR(hit[0].x, 1.f, 1e-5f);
    EXPECT_NEAR(hit[0].y, 1.5f, 1e-5f);
    EXPECT_NEAR(hit[1].x, 1.5f, 1e-5f);
    EXPECT_NEAR(hit[1].y, 1.5f, 1e-5f);
    // The animation is already running when Hit returns, before any frame; it takes frames to end,
    // and 30 are enough.
    EXPECT_TRUE(VisualOf<MBStandWood>(other)->InHitAnimation());
    engine.RunFrames(30);
    EXPECT_FALSE(VisualOf<MBStandWood>(other)->InHitAnimation()) << "the hit animation ends";
}

TEST_F(SceneVisualPoolTest, BottlesOfTheFourColoursGoOneByOne) {
    VisualRef magic = source.ProvideMagicStand();
    auto* bottles = VisualOf<MBMagicBottlesStand>(magic);
    // Purple has no bottle on this stand, so the hit must leave all four showing.
    magic->HitColor(ECOLOR::PURPLE);
    EXPECT_TRUE(bottles->Red->node()->activeSelf() && bottles->Yellow->node()->activeSelf() &&
                bottles->Blue->node()->activeSelf() && bottles->Green->node()->activeSelf());
    magic->HitColor(ECOLOR::RED);
    magic->HitColor(ECOLOR::GREEN);
    EXPECT_FALSE(bottles->Red->node()->activeSelf());
    EXPECT_FALSE(bottles->Green->node()->activeSelf());
    EXPECT_TRUE(bottles->Yellow->node()->activeSelf());
}

TEST_F(SceneVisualPoolTest, ChestAndCaseOpenAndCloseThroughTheirStates) {
    std::vector<std::pair<Core::Vector2, bool>> effects;
    // The callback runs inside PlayOnOff, since no frame is run before the effects are counted.
    pool.SetChestEffect([&](Core::Vector2 at, bool open) { effects.push_back({at, open}); });
    VisualRef chest = source.ProvideOnOff();
    chest->SetPosition({2.5f, 3.5f});
    auto* c = VisualOf<MBOnOffChest>(chest);
    EXPECT_EQ(c->State(), MBOnOffChest::START);
    chest->PlayOnOff(true);
    EXPECT_EQ(c->State(), MBOnOffChest::OPEN);
    chest->PlayOnOff(false);
    EXPECT_EQ(c->State(), MBOnOffChest::CLOSE);
    ASSERT_EQ(effects.size(), 2u);
    // The position is the chest's own within the container; the container's x of -4 must not be
    // added in.
    EXPECT_FLOAT_EQ(effects[0].first.x, 2.5f);
    EXPECT_TRUE(effects[0].second);
    EXPECT_FALSE(effects[1].second);

    VisualRef oc = source.ProvideOpenClose();
    auto* o = VisualOf<MBOpenClose>(oc);
    EXPECT_EQ(o->State(), MBOpenClose::START);
    oc->PlayOpenClose(true);
    EXPECT_EQ(o->State(), MBOpenClose::OPEN);
    // Freed while open, so the next user gets the same component and it has to be put back to
    // START when provided, not left in its last state.
    oc->Free();
    VisualRef again = source.ProvideOpenClose();
    EXPECT_EQ(VisualOf<MBOpenClose>(again), o) << "the case is reused";
    EXPECT_EQ(o->State(), MBOpenClose::START) << "and starts over closed";
}

TEST_F(SceneVisualPoolTest, AVisualFreedTwiceIsReportedAndPooledOnce) {
    VisualRef bomb = source.ProvideBomb();
    bomb->Free();
    bomb->Free();
    EXPECT_EQ(bugs, (std::vector<std::string>{"cell_release_2"}));
    // Were the node pooled twice, two later items would be handed the same node and overwrite each
    // other.
    EXPECT_EQ(pool.FreeCount(EVisualKind::ONLY_SPRITE), 1);
    EXPECT_FALSE(SceneVisualPool::NodeOf(bomb)->activeSelf());
    bomb->SetSprite("Box"); // a write through a freed handle reaches nothing
    EXPECT_EQ(bomb->GetSprite(), "BombSprite");
}

TEST_F(SceneVisualPoolTest, TheNextLevelReusesTheNodesOfTheLast) {
    std::set<Core::Node*> first;
    std::vector<VisualRef> held;
    for (int i = 0; i < 30; ++i)
        held.push_back(source.ProvideColorBrick(ECOLOR::RED));
    for (int i = 0; i < 10; ++i)
        held.push_back(source.ProvideBox(2));
    for (auto& h : held)
        first.insert(SceneVisualPool::NodeOf(h));
    // The level ends with all 40 handles still held: the pool takes the visuals back itself and
    // marks the handles freed, without the items calling Free().
    pool.EndOfLevel();
    for (auto& h : held)
        EXPECT_TRUE(h->IsFreed());
    EXPECT_EQ(pool.OccupiedCount(EVisualKind::TWO_SPRITE), 0);
    held.clear();

    pool.StartLevel(0, 0, 0, 0);
    for (int i = 0; i < 30; ++i)
        held.push_back(source.ProvideColorBrick(ECOLOR::BLUE));
    for (int i = 0; i < 10; ++i)
        held.push_back(source.ProvideBox(1));
    for (auto& h : held)
        EXPECT_TRUE(first.count(SceneVisualPool::NodeOf(h))) << "a new node was made";
    // The count covers every node made since the pool began and is not reset per level; without
    // reuse it would be 60 here.
    EXPECT_EQ(pool.CreatedCount(EVisualKind::TWO_SPRITE), 30);
    EXPECT_EQ(pool.CreatedCount(EVisualKind::ONLY_SPRITE), 10);
    EXPECT_EQ(held.front()->GetSprite(), "Bricks.BLUE");
    EXPECT_EQ(held.back()->GetSprite(), "Box");
}

TEST_F(SceneVisualPoolTest, ALevelWithoutAnAnimatedKindDropsItsPooledVisuals) {
    VisualRef chest = source.ProvideOnOff();
    VisualRef stand = source.ProvideStandWood();
    Core::Node* standNode = SceneVisualPool::NodeOf(stand);
    pool.EndOfLevel();
    ASSERT_EQ(pool.FreeCount(EVisualKind::ON_OFF_CHEST), 1);

    // A zero drops the pooled visuals of that argument's kind, a non-zero count keeps them. Only
    // visuals already given back are in question, hence EndOfLevel first.
    pool.StartLevel(1, 0, 0, 0); // the stand wood stays, the chest goes
    EXPECT_EQ(pool.FreeCount(EVisualKind::ON_OFF_CHEST), 0);
    EXPECT_EQ(pool.FreeCount(EVisualKind::STAND_WOOD), 1);
    VisualRef again = source.ProvideStandWood();
    EXPECT_EQ(SceneVisualPool::NodeOf(again), standNode);
    EXPECT_EQ(VisualOf<MBStandWood>(again)->ItemsShown(), MBStandWood::ITEMS);
    VisualRef newChest = source.ProvideOnOff();
    // The dropped chest still counts as created, so one made anew brings the total to 2.
    EXPECT_EQ(pool.CreatedCount(EVisualKind::ON_OFF_CHEST), 2) << "a chest is made again";
}

TEST_F(SceneVisualPoolTest, FreeingAStandEndsItsHitAnimation) {
    VisualRef stand = source.ProvideStandWood();
    auto* wood = VisualOf<MBStandWood>(stand);
    engine.RunFrame();
    stand->Hit(5);
    // Hit starts one task on the stand's component. Left running past Free(), it would go on
    // animating the stand for its next user.
    EXPECT_EQ(wood->RunningTaskCount(), 1);
    stand->Free();
    EXPECT_EQ(wood->RunningTaskCount(), 0);
    VisualRef again = source.ProvideStandWood();
    EXPECT_FALSE(VisualOf<MBStandWood>(again)->InHitAnimation());
}

TEST_F(SceneVisualPoolTest, AVisualMadeUnderAHiddenParentHasItsPartsAtOnce) {
    VisualRef brick = source.ProvideColorBrick(ECOLOR::RED);
    brick->SetVisible(false);
    // With an inactive parent the glow is not active in the hierarchy and no frame has run, so its
    // setters and getters must work without waiting for activation.
    VisualRef glow = source.ProvideBrickGlow(brick.get()); // its first node, under a hidden brick
    glow->SetSorting(30);
    glow->SetColor({1.f, 1.f, 1.f, 0.5f});
    EXPECT_EQ(glow->GetSprite(), "BrickGlow");
    EXPECT_EQ(glow->GetSorting(), 30);
    brick->SetVisible(true);
    EXPECT_TRUE(SceneVisualPool::NodeOf(glow)->activeInHierarchy());
}

TEST_F(SceneVisualPoolTest, ItemsAboveTheTopRowAreHiddenUntilTheyDropIn) {
    const struct {
        float y;
        int sorting;
        bool shown;
    } cases[] = {
        {8.6f, 100, true},  // a brick of the top row
        {9.05f, 100, true}, // a brick a little above, mostly in the top cell
        {9.2f, 100, false}, // dropping in from above the board
        {12.f, 131, true},  // a flight to the goals bar, drawn above the bars
    };
    // At sorting 100 the edge lies between 9.05 and 9.2; at 131 height no longer hides. The third
    // pass frees a node hidden by the edge, so the fourth also checks that a reused node is shown
    // again.
    for (const auto& c : cases) {
        VisualRef v = source.ProvideColorBrick(ECOLOR::BLUE);
        v->SetSorting(c.sorting);
        v->SetPosition({3.5f, c.y});
        // Two separate states: the node's active flag follows the board's edge, while IsVisible
        // answers what the item asked for.
        EXPECT_EQ(SceneVisualPool::NodeOf(v)->activeSelf(), c.shown) << c.y;
        EXPECT_TRUE(v->IsVisible()) << "hidden by the board's edge, not by its item";
        v->Free();
    }
}

TEST_F(SceneVisualPoolTest, AGlowHangsUnderItsBrick) {
    VisualRef brick = source.ProvideColorBrick(ECOLOR::YELLOW);
    VisualRef glow = source.ProvideBrickGlow(brick.get());
    EXPECT_EQ(SceneVisualPool::NodeOf(glow)->parent(), SceneVisualPool::NodeOf(brick));
    EXPECT_EQ(glow->GetSprite(), "BrickGlow");
    // A freed node stays under its last parent, here the brick, so a bomb that takes it over must
    // be moved to the container or it would move and hide with that brick.
    glow->Free();
    VisualRef plain = source.ProvideBomb();
    EXPECT_EQ(SceneVisualPool::NodeOf(plain)->parent(), &container)
        << "a reused visual goes where it is asked";
}

} // namespace
} // namespace Velbo
