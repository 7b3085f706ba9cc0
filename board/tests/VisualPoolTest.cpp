/*
 * Drives the headless pool through providing, freeing and level changes, and checks by ids and
 * counts that visuals are reused, reset and not pooled twice. The later tests take visuals and
 * sprite names from CellsSource, which draws on such a pool, and read back what was recorded. A
 * handle from the pool is changed through its interface, and ui() looks at the state behind it.
 * Where levels are involved, EndOfLevel comes first to free the visuals, and StartLevel then thins
 * out the free ones.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/testing/TestBoardEnv.h"

using namespace Velbo;
using Velbo::Testing::TestBoardEnv;

namespace {

const HeadlessVisual& ui(const VisualRef& v) {
    return *HeadlessVisualPool::StateOf(v);
}

// The first Free is the proper one, and the next two each give a report. The free count must stay
// at 1, or the pool could later hand the same visual to two owners.
TEST(HeadlessVisualPool, DoubleFreeIsReportedNotPooledTwice) {
    std::vector<std::string> bugs;
    // The pool's callback writes to bugs, so bugs is declared first and outlives the pool. Each
    // code is copied into a string because a view does not own its text.
    HeadlessVisualPool pool([&](std::string_view c) { bugs.emplace_back(c); });
    auto v = pool.Provide(EVisualKind::ONLY_SPRITE);
    v->Free();
    v->Free();
    v->Free();
    EXPECT_EQ(bugs, (std::vector<std::string>{"cell_release_2", "cell_release_2"}));
    EXPECT_EQ(pool.FreeCount(EVisualKind::ONLY_SPRITE), 1);
    EXPECT_EQ(pool.OccupiedCount(EVisualKind::ONLY_SPRITE), 0);
}

TEST(HeadlessVisualPool, EndOfLevelFreesEverythingAndTheNextLevelReusesIt) {
    TestBoardEnv t;
    std::set<int> first;
    std::vector<ItemPtr> items;
    for (int i = 0; i < 5; ++i) {
        auto b = t.Factory.Brick(ECOLOR::BLUE);
        // All five bricks are in use at once, so their visuals have five different ids.
        first.insert(ui(b->MBUI).Id);
        items.push_back(b);
    }
    items.push_back(t.Factory.OnOff());
    t.Pool.EndOfLevel();
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::TWO_SPRITE), 0);
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::ON_OFF_CHEST), 0);
    // The item still holds its handle after the level ended, and that handle must know it was
    // freed.
    EXPECT_TRUE(std::dynamic_pointer_cast<ColoredBrick>(items[0])->MBUI->IsFreed());

    std::set<int> second;
    // Each brick is dropped at once, yet five different ids are expected, so losing the item
    // pointer must not free its visual. Comparing sets leaves the order of reuse open.
    for (int i = 0; i < 5; ++i)
        second.insert(ui(t.Factory.Brick(ECOLOR::RED)->MBUI).Id);
    EXPECT_EQ(first, second);
    EXPECT_EQ(t.Pool.CreatedCount(EVisualKind::TWO_SPRITE), 5);
    EXPECT_TRUE(t.Bugs.empty());
}

// One visual of each kind is free when the new level starts. The level asks for one nine-hit stand
// and no chest, so the stand stays and the chest is dropped.
TEST(HeadlessVisualPool, StartLevelDropsAnimatedVisualsTheLevelDoesNotUse) {
    TestBoardEnv t;
    auto chest = t.Factory.OnOff();
    auto stand = t.Factory.BigHit9();
    t.Pool.EndOfLevel();
    ASSERT_EQ(t.Pool.FreeCount(EVisualKind::ON_OFF_CHEST), 1);
    ASSERT_EQ(t.Pool.FreeCount(EVisualKind::STAND_WOOD), 1);

    t.Pool.StartLevel(/*big_hit_9=*/1, 0, /*onoff=*/0, 0);
    EXPECT_EQ(t.Pool.FreeCount(EVisualKind::ON_OFF_CHEST), 0);
    EXPECT_EQ(t.Pool.FreeCount(EVisualKind::STAND_WOOD), 1);
    auto again = t.Factory.OnOff();
    // The count of created visuals includes the dropped one: the first chest and its replacement
    // make 2.
    EXPECT_EQ(t.Pool.CreatedCount(EVisualKind::ON_OFF_CHEST), 2);
    EXPECT_EQ(ui(again->MBUI).AnimatorState, "chest_onoff_start");
}

// The inner block destroys the pool while a handle is still held. Free must then work without the
// pool, and the sprite must stay readable even after it.
TEST(HeadlessVisualPool, HandlesOutliveThePool) {
    VisualRef v;
    {
        HeadlessVisualPool pool;
        v = pool.Provide(EVisualKind::TWO_SPRITE);
        v->SetSprite("Bricks.RED");
    }
    v->Free();
    EXPECT_TRUE(v->IsFreed());
    EXPECT_EQ(v->GetSprite(), "Bricks.RED");
}

TEST(HeadlessVisualPool, AReusedVisualStartsClean) {
    TestBoardEnv t;
    auto box = t.Factory.Box(3);
    // Scale, alpha and visibility are left as a finished animation might leave them, so a reset
    // that misses one of them is caught below.
    box->MBUI->SetScale({0.2f, 0.2f});
    box->MBUI->SetColor({1.f, 1.f, 1.f, 0.f});
    box->MBUI->SetVisible(false);
    box->Release();
    auto fresh = t.Pool.Provide(EVisualKind::ONLY_SPRITE);
    // Equal ids prove that this is the released visual and not a new one, without which the checks
    // below would show nothing.
    EXPECT_EQ(ui(fresh).Id, ui(box->MBUI).Id);
    EXPECT_EQ(fresh->GetScale(), (Core::Vector2{1.f, 1.f}));
    EXPECT_EQ(fresh->GetColor(), (Core::Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_TRUE(fresh->IsVisible());
    EXPECT_EQ(fresh->GetSprite(), "");
}

TEST(CellsSource, ColourBrickShowsItsColourAndHintBelow) {
    TestBoardEnv t;
    auto orange = t.Cells.ProvideColorBrick(ECOLOR::ORANGE);
    EXPECT_EQ(ui(orange).Sprite, "Bricks.ORANGE");
    EXPECT_EQ(ui(orange).UnderSprite, "Hints.ORANGE");
    EXPECT_EQ(ui(orange).UnderPos, (Core::Vector2{0.f, -0.1f}));
    // LENGTH is not a real colour and falls back to red for both the brick and its hint.
    auto odd = t.Cells.ProvideColorBrick(ECOLOR::LENGTH);
    EXPECT_EQ(ui(odd).Sprite, "Bricks.RED");
    EXPECT_EQ(ui(odd).UnderSprite, "Hints.RED");

    t.Cells.updateHintForBomb(*orange, ECOLOR::ORANGE);
    EXPECT_EQ(ui(orange).UnderSprite, "BombtHint.ORANGE");
    t.Cells.updateHint(*orange, ECOLOR::ORANGE);
    EXPECT_EQ(ui(orange).UnderSprite, "Hints.ORANGE");
}

// The stand has nine pieces, numbered from 0. Hit(3) hides 3 to 8 and returns their six positions,
// a repeat finds nothing to hide, and Hit(2) adds just piece 2.
TEST(CellsSource, StandWoodHidesThePiecesAboveTheCount) {
    TestBoardEnv t;
    auto stand = t.Cells.ProvideStandWood();
    auto first = stand->Hit(3);
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], ui(stand).PiecePosition(3));
    EXPECT_TRUE(stand->Hit(3).empty());
    EXPECT_EQ(stand->Hit(2).size(), 1u);
    // Other kinds have no pieces.
    EXPECT_TRUE(t.Cells.ProvideBomb()->Hit(0).empty());
}

TEST(CellsSource, SpritesByHitPointsReportAnUnexpectedCount) {
    TestBoardEnv t;
    struct Case {
        std::string_view got, want;
    };
    const Case cases[] = {
        {t.Cells.GetBoxSprite(1), "Box"},
        {t.Cells.GetBoxSprite(3), "Box3"},
        {t.Cells.GetColoredBoxeSprites(2, ECOLOR::GREEN), "ColoredBoxs2.GREEN"},
        {t.Cells.GetTWoHitsSprites(2), "TwoHits2"},
        {t.Cells.GetThreeHitsSprite(2), "ThreeHits2"},
        {t.Cells.GetSandcastleSprite(1), "Sandcastle1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_TRUE(t.Bugs.empty());

    // The fallback differs by kind: boxes and two-hits show their one-point look, while three-hits
    // and the sandcastle show the full one.
    const Case fallbacks[] = {
        {t.Cells.GetBoxSprite(0), "Box"},
        {t.Cells.GetColoredBoxeSprites(4, ECOLOR::YELLOW), "ColoredBoxs.YELLOW"},
        {t.Cells.GetTWoHitsSprites(3), "TwoHits1"},
        {t.Cells.GetThreeHitsSprite(-1), "ThreeHits3"},
        {t.Cells.GetSandcastleSprite(0), "Sandcastle3"},
    };
    for (const auto& c : fallbacks)
        EXPECT_EQ(c.got, c.want);
    // A braced list is evaluated from left to right, so the reports come in the order of the rows.
    // Both box lookups use the same code, hence box_hp twice.
    EXPECT_EQ(t.Bugs, (std::vector<std::string>{"box_hp", "box_hp", "th_hp", "trh_hp", "sc_hp"}));
}

} // namespace
