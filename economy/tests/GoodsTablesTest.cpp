// The fixed tables of the goods and the prizes, and the chest draw.
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"
#include "economy/Gifts.h"
#include "economy/IAP.h"

using namespace Velbo;
using EGoods = IAP::EGoods;
using EGift = Gifts::EGift;

// Pins the table row by row, so the order counts as well as the contents: row i must describe the
// good of case i.
TEST(GoodsTables, GoodsTableNamesAndTexts) {
    struct Case {
        EGoods good;
        const char* key;
        int price;
        const char* title;
    };
    const Case cases[] = {
        {EGoods::BST_ROW, "BST_ROW", 400, "Locomotive"},
        {EGoods::BST_COL, "BST_COL", 400, "Donut"},
        {EGoods::BST_SHFFLE, "BST_SHFFLE", 200, "SHFFLE"},
        {EGoods::BST_HAMMER, "BST_HAMMER", 200, "Hammer"},
        {EGoods::SU_BST_ROCKET, "SU_BST_ROCKET", 100, "Rocket"},
        {EGoods::SU_BST_BOMB, "SU_BST_BOMB", 150, "Bomb"},
        {EGoods::SU_BST_COLORFULL, "SU_BST_COLORFULL", 200, "Color Ball"},
    };
    // Stops the test here on a mismatch, since the loop below uses the same index for both tables.
    ASSERT_EQ(IAP::GoodsTable.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto& row = IAP::GoodsTable[i];
        EXPECT_EQ(row.Good, c.good) << c.key;
        // The map and the function are two ways to the same key, and stored stock is filed under
        // that key, so a changed name would cut players off from what they own.
        EXPECT_EQ(IAP::EGoodToKey.at(c.good), c.key);
        EXPECT_EQ(IAP::GoodKey(c.good), c.key);
        EXPECT_EQ(row.CoinsPrice, c.price) << c.key;
        // The start count is what a first run grants; the pack count is what one purchase adds.
        EXPECT_EQ(row.StartCount, 3) << c.key;
        EXPECT_EQ(row.PackCount, 3) << c.key;
        EXPECT_EQ(IAP::GetGoodTexts(c.good).first, c.title);
        EXPECT_FALSE(IAP::GetGoodTexts(c.good).second.empty());
    }
    EXPECT_EQ(IAP::GetGoodTexts(EGoods::BST_SHFFLE).second, "Try your luck, Shffle of the board!!");
    // 7 is one past the last good and -1 one before the first. Both lookups answer with empty
    // strings instead of failing.
    const auto unknown = IAP::GetGoodTexts(static_cast<EGoods>(7));
    EXPECT_TRUE(unknown.first.empty());
    EXPECT_TRUE(unknown.second.empty());
    EXPECT_TRUE(IAP::GoodKey(static_cast<EGoods>(-1)).empty());
    EXPECT_EQ(IAP::DEFAULT_COINS, 200);
}

TEST(GoodsTables, GiftKindsNameTheGoodOneBelow) {
    IAP::EGoods g{};
    EXPECT_FALSE(Gifts::GoodOf(EGift::COINS_PACK, g));
    // Kinds 1 to 7 map to goods 0 to 6, as kind 0 is the coins. Kind 4, for example, gives good 3,
    // the hammer.
    for (int k = 1; k <= 7; ++k) {
        ASSERT_TRUE(Gifts::GoodOf(static_cast<EGift>(k), g));
        EXPECT_EQ(static_cast<int>(g), k - 1);
    }
    EXPECT_FALSE(Gifts::GoodOf(static_cast<EGift>(8), g));
    EXPECT_FALSE(Gifts::GoodOf(static_cast<EGift>(-1), g));
    ASSERT_TRUE(Gifts::GoodOf(EGift::BST_HAMMER, g));
    EXPECT_EQ(g, EGoods::BST_HAMMER);
}

TEST(GoodsTables, DailyBonusTable) {
    using G = Gifts::Gift;
    // The outer list is the day and the inner one that day's gifts. Coins and goods alternate over
    // eight days, the coins growing 5, 7, 10, 12, and the eighth day gives a good and coins
    // together.
    const std::vector<std::vector<G>> expected = {
        {{EGift::COINS_PACK, 5}},  {{EGift::SU_BST_COLORFULL, 1}},
        {{EGift::COINS_PACK, 7}},  {{EGift::BST_ROW, 1}},
        {{EGift::COINS_PACK, 10}}, {{EGift::BST_COL, 1}},
        {{EGift::COINS_PACK, 12}}, {{EGift::BST_SHFFLE, 2}, {EGift::COINS_PACK, 25}},
    };
    EXPECT_EQ(Gifts::DailyBonusGifts, expected);
}

TEST(GoodsTables, ChestPrizesNeverRepeatAKind) {
    // The first prize comes from these four kinds only, while the second may be any of the eight
    // except the one already drawn.
    const std::set<EGift> firstKinds = {EGift::COINS_PACK, EGift::SU_BST_ROCKET, EGift::SU_BST_BOMB,
                                        EGift::SU_BST_COLORFULL};
    std::set<EGift> seenFirst, seenSecond;
    std::set<int> coinCounts;
    Core::Random::SeedAll(12345);
    // The many rounds give the rare second kinds room to turn up, and the fixed seed keeps the
    // outcome the same from run to run.
    for (int i = 0; i < 20000; ++i) {
        const auto gifts = Gifts::GenerateStarsReachedGifts();
        // Must hold before the two prizes are read by index.
        ASSERT_EQ(gifts.size(), 2u);
        ASSERT_NE(gifts[0].EGift, gifts[1].EGift);
        ASSERT_TRUE(firstKinds.count(gifts[0].EGift));
        seenFirst.insert(gifts[0].EGift);
        seenSecond.insert(gifts[1].EGift);
        for (const auto& g : gifts) {
            // Coins come in amounts of 5 to 9, both ends included; a good always comes singly.
            if (g.EGift == EGift::COINS_PACK) {
                ASSERT_GE(g.Count, 5);
                ASSERT_LE(g.Count, 9);
                coinCounts.insert(g.Count);
            } else {
                ASSERT_EQ(g.Count, 1);
            }
        }
    }
    // Equality rather than a subset: each of the four kinds must really have been drawn.
    EXPECT_EQ(seenFirst, firstKinds);
    // Every second kind turns up, the rare ones included.
    EXPECT_EQ(seenSecond.size(), 8u);
    // Having every amount in the set catches a range that is one short at either end.
    EXPECT_EQ(coinCounts, (std::set<int>{5, 6, 7, 8, 9}));
}

TEST(GoodsTables, ChestPrizesFollowTheGameSource) {
    Core::Random::SeedAll(99);
    const auto a = Gifts::GenerateStarsReachedGifts();
    Core::Random::Look().NextU64(); // looks must not change the prize
    Core::Random::SeedAll(99);
    // This draw from the other generator falls between seeding and the prize, where the first
    // round had none. If the two shared their state, the prizes would differ.
    Core::Random::Look().NextU64();
    const auto b = Gifts::GenerateStarsReachedGifts();
    EXPECT_EQ(a, b);
}
