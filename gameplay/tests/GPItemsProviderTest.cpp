// The item provider: colours of a level, refill bricks with and without the ease, boosters.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board/ItemSortHelper.h"
#include "board/testing/TestBoardEnv.h"
#include "core/Random.h"
#include "gameplay/GPItemsProvider.h"

namespace Velbo::Testing {
namespace {

// The random source is declared before the provider that is built from it, because members are
// made in declaration order. Its fixed seed makes the counting tests below repeatable.
class ProviderTest : public ::testing::Test {
  protected:
    TestBoardEnv env;
    Core::RandomSource random{77};
    GPItemsProvider provider{random};

    void SetUp() override {
        provider.SetItemFactory(&env.Factory);
        provider.SetBugReport(env.Bug);
    }
    static ActiveClrs colors(std::initializer_list<ECOLOR> list) {
        ActiveClrs c;
        for (ECOLOR e : list)
            c.Set(e, true);
        return c;
    }
};

TEST_F(ProviderTest, ActiveColoursComeInColourOrder) {
    // The list order is lost, since each entry only sets a flag: green, red, blue go in and red,
    // blue, green come out.
    provider.Init(colors({ECOLOR::GREEN, ECOLOR::RED, ECOLOR::BLUE}));
    EXPECT_EQ(provider.ActiveColors(), std::vector<ECOLOR>({ECOLOR::RED, ECOLOR::BLUE, ECOLOR::GREEN}));
}

TEST_F(ProviderTest, RefillBricksAreFairOverTheActiveColours) {
    provider.Init(colors({ECOLOR::RED, ECOLOR::BLUE, ECOLOR::GREEN}));
    std::map<EItem, int> seen;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        auto brick = provider.ProvideFallingItem(4, 11.5f);
        seen[brick->ItemType] += 1;
        // Releasing inside the loop keeps 3000 bricks from being in use at the same time.
        brick->Release();
    }
    ASSERT_EQ(seen.size(), 3u) << "only red, blue and green";
    for (auto [kind, count] : seen)
        EXPECT_NEAR(count, n / 3, 150) << ToString(kind);
    EXPECT_EQ(provider.FallingProvided(), n);
}

TEST_F(ProviderTest, RefillBrickStandsAtItsHeightWithTheDrawingOrderOfItsRow) {
    provider.Init(colors({ECOLOR::RED}));
    auto brick = provider.ProvideFallingItem(4, 11.5f);
    EXPECT_EQ(brick->GetPosition().x, 4.f);
    EXPECT_FLOAT_EQ(brick->GetPosition().y, 11.5f);
    // Height 11.5 lies between two rows and takes the drawing order of row 11, so the fraction is
    // dropped, not rounded up to 12.
    EXPECT_EQ(HeadlessVisualPool::StateOf(brick->MBUI)->Sorting, ItemSortHelper::GetSortInBoardForCell(11));
}

TEST_F(ProviderTest, PlacedItemsStandAtTheirCellCorner) {
    provider.Init(colors({ECOLOR::RED}));
    auto bomb = provider.ProvideBomb(3, 5);
    EXPECT_EQ(bomb->GetPosition(), Core::Vector2(3.f, 5.f));
    EXPECT_EQ(HeadlessVisualPool::StateOf(bomb->MBUI)->Sorting, ItemSortHelper::GetSortInBoardForCell(5));
    auto ball = provider.ProvideColorBall(1, 2, ECOLOR::PURPLE);
    EXPECT_EQ(ball->ItemType, EItem::COLOR_BALL_PURPLE);
    // LENGTH is no real colour, and the two methods fall back differently: a colour ball turns
    // red, a brick turns blue.
    EXPECT_EQ(provider.ProvideColorBall(0, 0, ECOLOR::LENGTH)->ItemType, EItem::COLOR_BALL_RED);
    EXPECT_EQ(provider.ProvideClrBrick(0, 0, ECOLOR::LENGTH)->ItemType, EItem::BLUE_BRICK);
    EXPECT_EQ(provider.ProvideRocket(2, 2, EROCKET_DIRECTION::VERTICAL)->Direction,
              EROCKET_DIRECTION::VERTICAL);
}

TEST_F(ProviderTest, RandomRocketsTakeBothDirectionsAboutEvenly) {
    int vertical = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        auto rocket = provider.ProvideRocket();
        if (rocket->Direction == EROCKET_DIRECTION::VERTICAL) ++vertical;
        rocket->Release();
    }
    // About 1000 of 2000 should be vertical. The usual spread is about 22, so 120 is a generous
    // limit.
    EXPECT_NEAR(vertical, n / 2, 120);
}

TEST_F(ProviderTest, NoEaseBelowOneOrWithFewerThanTwoColours) {
    provider.Init(colors({ECOLOR::RED, ECOLOR::BLUE}));
    // Two colours would be enough here, so the value 0 alone rules the ease out. The second half
    // turns this round: value 5 would do, but one colour is too few.
    provider.SetEaseValue(0);
    EXPECT_FALSE(provider.CurrentEase());
    provider.Init(colors({ECOLOR::RED}));
    provider.SetEaseValue(5);
    EXPECT_FALSE(provider.CurrentEase());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(provider.ProvideFallingItem(0, 10.f)->ItemType, EItem::RED_BRICK);
}

TEST_F(ProviderTest, EaseColourChangesEveryEaseValuePlusOneBricks) {
    provider.Init(colors({ECOLOR::RED, ECOLOR::YELLOW, ECOLOR::BLUE, ECOLOR::GREEN}));
    provider.SetEaseValue(4);
    ASSERT_TRUE(provider.CurrentEase());
    // An even pick among four colours would give 1/4, so the ease colour comes at a third of its
    // fair share.
    EXPECT_FLOAT_EQ(provider.CurrentEase()->Chance(), 1.f / 12.f);
    EXPECT_EQ(provider.CurrentEase()->Clrs().size(), 3u);
    for (int i = 1; i <= 15; ++i) {
        const ECOLOR before = provider.CurrentEase()->EaseClr();
        provider.ProvideFallingItem(0, 10.f)->Release();
        const bool changed = provider.CurrentEase()->EaseClr() != before;
        // With ease value 4 the colour changes on bricks 5, 10 and 15. The check compares colours,
        // so a change must also pick a colour other than the one it replaces.
        EXPECT_EQ(changed, i % 5 == 0) << "refill brick " << i;
    }
}

TEST_F(ProviderTest, EaseColourIsRare) {
    provider.Init(colors({ECOLOR::RED, ECOLOR::YELLOW, ECOLOR::BLUE, ECOLOR::GREEN}));
    provider.SetEaseValue(100000); // keeps one ease colour for the whole run
    const ECOLOR ease = provider.CurrentEase()->EaseClr();
    int easeCount = 0;
    const int n = 6000;
    for (int i = 0; i < n; ++i) {
        auto brick = provider.ProvideFallingItem(0, 10.f);
        if (brick->Color() == ease) ++easeCount;
        brick->Release();
    }
    // 6000 / 12 is 500, while an even pick would give about 1500, far outside the limit of 90.
    EXPECT_NEAR(easeCount, n / 12, 90) << "one in twelve with four colours";
}

TEST_F(ProviderTest, WithoutAFactoryNothingIsMadeAndTheProblemIsReported) {
    // Takes away the factory that SetUp provided, so both calls below must answer null instead of
    // using it.
    provider.SetItemFactory(nullptr);
    provider.Init(colors({ECOLOR::RED}));
    EXPECT_EQ(provider.ProvideFallingItem(0, 10.f), nullptr);
    EXPECT_EQ(provider.ProvideRocket(0, 0), nullptr);
    ASSERT_FALSE(env.Bugs.empty());
    EXPECT_EQ(env.Bugs.back(), "gp_no_factory");
}

TEST_F(ProviderTest, ALevelWithoutColoursGetsBlueAndAReport) {
    provider.Init(ActiveClrs{});
    EXPECT_EQ(provider.ProvideRandomColor(), ECOLOR::BLUE);
    // The whole list is compared, so Init and the colour request together must report exactly
    // once.
    EXPECT_EQ(env.Bugs, std::vector<std::string>({"gp_no_colors"}));
}

} // namespace
} // namespace Velbo::Testing
