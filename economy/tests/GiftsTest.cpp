/*
 * Checks that a gift ends up where its kind says: coins in the balance, goods in the stock, with
 * the stored values following. The first fixture hands GiveGift its own balance and goods, so each
 * test starts from 200 coins and three of each good. The second fixture takes the short form of
 * GiveGift, which works on the process-wide instances. Those share one store, whose file has to be
 * chosen before anything opens it, so they are set up once for the whole suite.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/Random.h"
#include "economy/Gifts.h"
#include "economy/IAP.h"
#include "economy/tests/EconomyTestSupport.h"

using namespace Velbo;
using EconomyTest::GameRun;
using EGift = Gifts::EGift;
using EGoods = IAP::EGoods;

namespace {

// Each member is built from the one above it, folder, store, then run, so the order of declaration
// must stay.
class GiftsOnAStore : public ::testing::Test {
  protected:
    EconomyTest::TempDir dir;
    Velbo::Storage::PreferenceStore store{dir.Path() / "prefs.db"};
    GameRun run{store};
};

} // namespace

TEST_F(GiftsOnAStore, CoinsGoThroughTheBalanceAndRaiseTheEvent) {
    std::vector<std::pair<int, int>> changes;
    run.Economy.CoinsChanged.Subscribe([&](int o, int n) { changes.emplace_back(o, n); });
    EXPECT_TRUE(Gifts::GiveGift({EGift::COINS_PACK, 7}, run.Economy, run.Goods));
    EXPECT_EQ(run.Economy.Coins(), 207);
    EXPECT_EQ(store.GetInt("core_coins"), 207);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{200, 207}}));
}

TEST_F(GiftsOnAStore, GoodsGoToTheGoodOneBelowTheKind) {
    struct Case {
        EGift kind;
        EGoods good;
    };
    // The pairs are spelled out by name rather than computed, so a kind or good inserted in just
    // one of the two enums shows up here.
    const Case cases[] = {
        {EGift::BST_ROW, EGoods::BST_ROW},
        {EGift::BST_COL, EGoods::BST_COL},
        {EGift::BST_SHFFLE, EGoods::BST_SHFFLE},
        {EGift::BST_HAMMER, EGoods::BST_HAMMER},
        {EGift::SU_BST_ROCKET, EGoods::SU_BST_ROCKET},
        {EGift::SU_BST_BOMB, EGoods::SU_BST_BOMB},
        {EGift::SU_BST_COLORFULL, EGoods::SU_BST_COLORFULL},
    };
    for (const auto& c : cases) {
        // Read for each case, so the check is on the difference: a stock of 3 becomes 5.
        const int before = run.Get(c.good).Count();
        EXPECT_TRUE(Gifts::GiveGift({c.kind, 2}, run.Economy, run.Goods));
        EXPECT_EQ(run.Get(c.good).Count(), before + 2) << IAP::GoodKey(c.good);
        EXPECT_EQ(store.GetInt(Good::StorageKey(IAP::GoodKey(c.good))), before + 2);
    }
    // Seven gifts of goods must leave the balance alone.
    EXPECT_EQ(run.Economy.Coins(), 200);
}

TEST_F(GiftsOnAStore, UnknownKindDoesNothing) {
    std::map<std::string, int> before;
    for (const auto& [name, good] : run.Goods.Goods)
        before[name] = good->Count();
    // Counts raises as well as comparing the balance, because adding 0 coins raises the event
    // without changing the amount.
    int raised = 0;
    run.Economy.CoinsChanged.Subscribe([&](int, int) { ++raised; });
    // 8 and -1 lie just outside the valid kinds, 0 to 7. GiveGift has to refuse them before it
    // touches coins or stock.
    EXPECT_FALSE(Gifts::GiveGift({static_cast<EGift>(8), 5}, run.Economy, run.Goods));
    EXPECT_FALSE(Gifts::GiveGift({static_cast<EGift>(-1), 5}, run.Economy, run.Goods));
    for (const auto& [name, good] : run.Goods.Goods)
        EXPECT_EQ(good->Count(), before[name]) << name;
    EXPECT_EQ(run.Economy.Coins(), 200);
    EXPECT_EQ(raised, 0);
}

TEST_F(GiftsOnAStore, TheLastDailyBonusDayGivesBothItsGifts) {
    // The last day holds two shuffles and 25 coins, hence 3 + 2 = 5 and 200 + 25 = 225.
    for (const auto& gift : Gifts::DailyBonusGifts.back())
        ASSERT_TRUE(Gifts::GiveGift(gift, run.Economy, run.Goods));
    EXPECT_EQ(run.Get(EGoods::BST_SHFFLE).Count(), 5);
    EXPECT_EQ(run.Economy.Coins(), 225);
}

TEST_F(GiftsOnAStore, ChestPrizesLandWhereTheySay) {
    // A fixed seed makes the 200 draws the same on every run, so a failure can be repeated.
    Core::Random::SeedAll(7);
    for (int i = 0; i < 200; ++i) {
        const auto gifts = Gifts::GenerateStarsReachedGifts();
        for (const auto& g : gifts) {
            IAP::EGoods kind{};
            // When this is false the gift is coins and kind must not be used, so both readings
            // switch to the balance.
            const bool isGood = Gifts::GoodOf(g.EGift, kind);
            // Taken afresh before each gift, since stock and coins keep growing through the 200
            // rounds.
            const int before = isGood ? run.Get(kind).Count() : run.Economy.Coins();
            ASSERT_TRUE(Gifts::GiveGift(g, run.Economy, run.Goods));
            const int after = isGood ? run.Get(kind).Count() : run.Economy.Coins();
            ASSERT_EQ(after - before, g.Count);
        }
    }
}

// The game's own path: the default goods manager, over a
// preference store placed in a temporary folder before anything opens it.
class DefaultInstances : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, so the folder outlasts this function and is still there while the tests use the
        // shared store.
        static EconomyTest::TempDir dir;
        // Has to come before the first use of an instance, because Init reads and writes the
        // default store. If the file is not accepted, the assertion returns before any coins are
        // granted.
        ASSERT_TRUE(Velbo::Storage::PreferenceStore::SetDefaultFile(dir.Path() / "prefs.db"));
        EconomyManager::Instance().Init(IAP::DEFAULT_COINS);
        IAP::InitGoodsManager();
    }
};

TEST_F(DefaultInstances, GetGoodAndGiveGift) {
    EXPECT_EQ(IAP::GetGood(static_cast<EGoods>(9)), nullptr);
    Good* shuffle = IAP::GetGood(EGoods::BST_SHFFLE);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_EQ(shuffle, VBGoodsManager::Instance().Find("BST_SHFFLE"));
    EXPECT_EQ(shuffle->AnalyticsName, "BST_SHFFLE");
    EXPECT_EQ(shuffle->CoinsPrice, 200);

    // The starting values are read, not assumed to be 3 and 200, because these instances live as
    // long as the process and other tests may have used them.
    const int stock = shuffle->Count();
    const int coins = EconomyManager::Instance().Coins();
    EXPECT_TRUE(Gifts::GiveGift({EGift::BST_SHFFLE, 2}));
    EXPECT_EQ(shuffle->Count(), stock + 2);
    EXPECT_EQ(Velbo::Storage::PreferenceStore::Default().GetInt("_cgs_BST_SHFFLE"), stock + 2);
    EXPECT_TRUE(Gifts::GiveGift({EGift::COINS_PACK, 7}));
    EXPECT_EQ(EconomyManager::Instance().Coins(), coins + 7);
    // The manager and the player record must show the same balance, as the manager works on the
    // record's own field.
    EXPECT_EQ(Velbo::Data::UserData::Instance().Coins.Value, coins + 7);
}
