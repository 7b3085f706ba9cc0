/*
 * Exercises the coin balance, the stock of goods and the event that announces coin changes, over a
 * real preference store in a temporary folder. The fixture supplies an empty store, and each
 * GameRun built on it stands for one run of the game, so a second GameRun on the same store shows
 * what the first one persisted. A first run starts at 200 coins and three of each good, and the
 * expected numbers build on that. Many checks read both the object and its stored key, because the
 * two must agree after a change. The last test uses the event class alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "economy/Event.h"
#include "economy/tests/EconomyTestSupport.h"

using namespace Velbo;
using EconomyTest::GameRun;
using EGoods = IAP::EGoods;

namespace {

// The folder must be declared before the store, which opens its file inside it; destruction runs
// in reverse, so the store goes before the folder is deleted. GoogleTest builds a new fixture for
// each test, so no test sees another's coins.
class Economy : public ::testing::Test {
  protected:
    EconomyTest::TempDir dir;
    Velbo::Storage::PreferenceStore store{dir.Path() / "prefs.db"};
};

// Records each change as an (old, new) pair. The handler keeps a pointer to this object, so the
// log must stay at its address, uncopied, for as long as the manager may still raise the event.
struct ChangeLog {
    std::vector<std::pair<int, int>> changes;
    explicit ChangeLog(EconomyManager& e) {
        e.CoinsChanged.Subscribe([this](int o, int n) { changes.emplace_back(o, n); });
    }
};

} // namespace

TEST_F(Economy, FirstRunGrantsCoinsAndThreeOfEachGood) {
    {
        Velbo::Data::UserData user(store);
        // An untouched record reads -1, which lets a first run be told apart from a player who has
        // spent down to 0.
        EXPECT_EQ(user.Coins.Value, -1);
    }
    {
        GameRun first(store);
        EXPECT_EQ(first.Economy.Coins(), 200);
        EXPECT_EQ(store.GetInt("core_coins"), 200);
        ASSERT_EQ(first.Goods.Goods.size(), 7u);
        for (const auto& [name, good] : first.Goods.Goods) {
            EXPECT_EQ(good->Count(), 3) << name;
            EXPECT_EQ(store.GetInt("_cgs_" + name), 3) << name;
            EXPECT_EQ(good->AnalyticsName, name);
        }
        EXPECT_EQ(first.Get(EGoods::BST_HAMMER).CoinsPrice, 200);
        EXPECT_EQ(first.Get(EGoods::SU_BST_BOMB).CoinsPrice, 150);
        // Taking stock and taking coins are independent: this leaves 3 - 1 = 2 bombs and the next
        // call leaves 200 - 150 = 50 coins. The scope then ends, so the second run has only the
        // store to go by.
        ASSERT_TRUE(first.Get(EGoods::SU_BST_BOMB).TryTake());
        ASSERT_TRUE(first.Economy.TryTakeCoins(150));
    }
    // The next run keeps what was spent: nothing is granted twice.
    GameRun second(store);
    EXPECT_EQ(second.Economy.Coins(), 50);
    EXPECT_EQ(second.Get(EGoods::SU_BST_BOMB).Count(), 2);
    EXPECT_EQ(second.Get(EGoods::BST_ROW).Count(), 3);
}

TEST_F(Economy, ASpentBalanceOfZeroIsNotGrantedAgain) {
    {
        GameRun first(store);
        ASSERT_TRUE(first.Economy.TryTakeCoins(200));
    }
    // The store now holds 0, not the -1 of an untouched record, so Init must leave it alone.
    GameRun second(store);
    EXPECT_EQ(second.Economy.Coins(), 0);
}

TEST_F(Economy, BuyingWithExactlyEnoughAndOneCoinShort) {
    struct Case {
        EGoods good;
        int coins;
        bool bought;
        int coinsAfter;
        int stockAfter;
    };
    // Pairs sit on the price and one coin below it. The bomb with 1000 coins shows that only the
    // price is taken, 1000 - 150 = 850, and a bought pack turns a stock of 3 into 6.
    const Case cases[] = {
        {EGoods::BST_ROW, 400, true, 0, 6},        {EGoods::BST_ROW, 399, false, 399, 3},
        {EGoods::SU_BST_ROCKET, 100, true, 0, 6},  {EGoods::SU_BST_ROCKET, 99, false, 99, 3},
        {EGoods::SU_BST_BOMB, 1000, true, 850, 6}, {EGoods::BST_SHFFLE, 0, false, 0, 3},
    };
    for (const auto& c : cases) {
        // Wiping the store makes every case a first run again, with 200 coins and a stock of 3.
        ASSERT_TRUE(store.DeleteAll());
        GameRun run(store);
        // Moves the balance by the difference, which may be negative: 99 coins need 99 - 200 =
        // -101. The log subscribes afterwards so that this adjustment is not recorded.
        run.Economy.AddCoins(c.coins - run.Economy.Coins());
        ChangeLog log(run.Economy);
        Good& good = run.Get(c.good);

        EXPECT_EQ(run.Goods.TryBuyGood(good), c.bought) << IAP::GoodKey(c.good) << " with " << c.coins;
        EXPECT_EQ(run.Economy.Coins(), c.coinsAfter);
        EXPECT_EQ(store.GetInt("core_coins"), c.coinsAfter);
        EXPECT_EQ(good.Count(), c.stockAfter);
        EXPECT_EQ(store.GetInt(Good::StorageKey(IAP::GoodKey(c.good))), c.stockAfter);
        // A purchase raises one event for the whole price; a refusal raises none.
        if (c.bought)
            EXPECT_EQ(log.changes, (std::vector<std::pair<int, int>>{{c.coins, c.coinsAfter}}));
        else
            EXPECT_TRUE(log.changes.empty());
    }
}

TEST_F(Economy, AddCoinsOfZeroStoresNothingAndStillRaisesTheEvent) {
    GameRun run(store);
    ChangeLog log(run.Economy);
    const uint64_t writes = store.WriteCount();
    run.Economy.AddCoins(0);
    // The write counter shows what the value alone could not: storing 200 over 200 would look the
    // same.
    EXPECT_EQ(store.WriteCount(), writes);
    EXPECT_EQ(log.changes, (std::vector<std::pair<int, int>>{{200, 200}}));

    // Negative amounts are accepted: 200 - 30 = 170, then 170 + 5 = 175.
    run.Economy.AddCoins(-30);
    run.Economy.AddCoins(5);
    EXPECT_EQ(log.changes, (std::vector<std::pair<int, int>>{{200, 200}, {200, 170}, {170, 175}}));
    EXPECT_EQ(store.GetInt("core_coins"), 175);
}

TEST_F(Economy, TakingCoins) {
    GameRun run(store);
    EXPECT_FALSE(run.Economy.TryTakeCoins(201));
    EXPECT_EQ(run.Economy.Coins(), 200);
    EXPECT_TRUE(run.Economy.TryTakeCoins(200));
    EXPECT_EQ(run.Economy.Coins(), 0);
    EXPECT_TRUE(run.Economy.TryTakeCoins(0));
    EXPECT_FALSE(run.Economy.TryTakeCoins(1));
}

TEST_F(Economy, ExtraMovesCostMoreEachTime) {
    EXPECT_EQ(EconomyManager::MoreMovesPrice(0), 100);
    EXPECT_EQ(EconomyManager::MoreMovesPrice(1), 200);
    EXPECT_EQ(EconomyManager::MoreMovesPrice(2), 300);
    // The price is 100 * (n + 1), held at INT_MAX where the arithmetic would overflow.
    EXPECT_EQ(EconomyManager::MoreMovesPrice(INT_MAX), INT_MAX);

    GameRun run(store);
    run.Economy.AddCoins(400); // 600
    int bought = 0;
    // The price is worked out anew from the purchases so far; the loop ends when the fourth, at
    // 400, meets an empty balance.
    while (run.Economy.TryTakeCoins(EconomyManager::MoreMovesPrice(bought)))
        ++bought;
    EXPECT_EQ(bought, 3); // 100 + 200 + 300
    EXPECT_EQ(run.Economy.Coins(), 0);
}

TEST_F(Economy, BalanceSaturatesInsteadOfOverflowing) {
    GameRun run(store);
    // 200 + INT_MAX does not fit an int, so the balance stops at the top.
    run.Economy.AddCoins(INT_MAX);
    EXPECT_EQ(run.Economy.Coins(), INT_MAX);
    EXPECT_TRUE(run.Economy.TryTakeCoins(INT_MAX));
    EXPECT_EQ(run.Economy.Coins(), 0);
    // The first call reaches INT_MIN exactly from 0; the second would pass it and must change
    // nothing.
    run.Economy.AddCoins(INT_MIN);
    run.Economy.AddCoins(INT_MIN);
    EXPECT_EQ(run.Economy.Coins(), INT_MIN);
}

TEST_F(Economy, GoodStock) {
    GameRun run(store);
    Good& hammer = run.Get(EGoods::BST_HAMMER);
    EXPECT_TRUE(hammer.Has());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(hammer.TryTake());
    EXPECT_FALSE(hammer.Has());
    EXPECT_FALSE(hammer.TryTake());
    EXPECT_EQ(hammer.Count(), 0);
    EXPECT_EQ(store.GetInt("_cgs_BST_HAMMER"), 0);
    hammer.GiveBoosts(-2); // allowed: the stock may be set below zero by a caller
    EXPECT_EQ(hammer.Count(), -2);
    // A negative stock refuses like an empty one and is not lowered further.
    EXPECT_FALSE(hammer.TryTake());
    EXPECT_EQ(hammer.Count(), -2);
}

TEST_F(Economy, SecondInitKeepsEveryGoodInPlace) {
    GameRun run(store);
    Good* row = run.Goods.Find("BST_ROW");
    row->GiveBoosts(4);
    // Goods are handed out by pointer and reference, so a repeated set-up must keep the same
    // objects, and the stock of 3 + 4 = 7 must not fall back to 3.
    IAP::InitGoodsManager(run.Goods);
    EXPECT_EQ(run.Goods.Find("BST_ROW"), row);
    EXPECT_EQ(row->Count(), 7);
    EXPECT_EQ(run.Goods.Find("NOPE"), nullptr);
}

TEST(EconomyEvent, HandlersRemovedWhileRaisingAreNotCalled) {
    Event<int, int> ev;
    std::vector<int> calls;
    // Captured by reference because the id is known only after the first handler has been
    // subscribed.
    int second = 0;
    ev.Subscribe([&](int, int) {
        calls.push_back(1);
        ev.Unsubscribe(second);
        ev.Subscribe([&](int, int) { calls.push_back(3); });
    });
    second = ev.Subscribe([&](int, int) { calls.push_back(2); });
    // The first handler removes the second before its turn and adds a third. Neither runs in this
    // raise, yet two handlers remain: the first and the new one.
    ev.Invoke(0, 0);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(ev.Count(), 2u);
    calls.clear();
    // The handler added last time now runs. The first handler removes the same id again, which
    // must do no harm, and adds one more that has to wait for the next raise.
    ev.Invoke(0, 0);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}
