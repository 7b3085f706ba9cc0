// The wallet, the coin flight and the gift flights, built as the map builds them, stepped at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ParticleSystem.h"
#include "core/widgets/Graphic.h"
#include "flow/displays/DisplaysScene.h"
#include "flow/displays/MBCoinsAnim.h"
#include "flow/displays/MBGiftsAssets.h"
#include "flow/displays/MBGoodAnimations.h"
#include "flow/displays/MBWallet.h"
#include "flow/tests/PopupsFixture.h"

namespace Velbo {
namespace {

using EGift = Gifts::EGift;

// Puts the wallet, the coin flight and the goods display on the fixture's screen. The wallet reads
// run.Economy, the goods fly to the wallet's node, and their error codes are gathered in bugs
// instead of going to VBAnalytics.
class Displays : public FlowTest::PopupsFixture {
  protected:
    Displays() {
        wallet = DisplaysScene::BuildWallet(screen, {-150.f, 420.f}, &run.Economy);
        coins = DisplaysScene::BuildCoinsAnim(screen, wallet, 100);
        goods = DisplaysScene::BuildGoodAnimations(screen, wallet->node(), 100);
        goods->GlobalBug = [this](std::string_view code) { bugs.emplace_back(code); };
    }
    std::string Shown() const { return wallet->CoinsText->text; }
    // Runs the task to its end (at most ten seconds of frames); answers the frames it took.
    int RunToEnd(Core::Component* owner, Core::Task task, const std::function<void()>& eachFrame = {}) {
        Core::TaskHandle h = owner->StartTask(std::move(task));
        int frames = 0;
        // 600 frames of 1/60 s are the ten seconds; a task that hangs fails the check below
        // instead of blocking the run. eachFrame comes after the step, so it also sees the frame
        // in which the task ended.
        while (!h.IsDone() && frames < 600) {
            Frames(1);
            ++frames;
            if (eachFrame) eachFrame();
        }
        EXPECT_TRUE(h.IsDone()) << "still running after " << frames << " frames";
        return frames;
    }

    MBWallet* wallet = nullptr;
    MBCoinsAnim* coins = nullptr;
    MBGoodAnimations* goods = nullptr;
    std::vector<std::string> bugs;
};

TEST_F(Displays, WalletShowsItsOwnNumberUntilSynced) {
    // The 200 is there before this test syncs anything, so a newly built wallet already shows the
    // balance.
    EXPECT_EQ(Shown(), "200");
    run.Economy.AddCoins(50);
    EXPECT_EQ(Shown(), "200") << "the wallet does not follow the balance by itself";
    wallet->AddCoinsText(7);
    // The 7 goes on the shown 200, not on the balance of 250.
    EXPECT_EQ(Shown(), "207");
    EXPECT_EQ(run.Economy.Coins(), 250);
    wallet->SyncToCurrent();
    EXPECT_EQ(Shown(), "250");
    EXPECT_EQ(wallet->DisplayCoins(), 250);
}

// The coins of a gift are credited before the flight; the flight only moves the shown number,
// one share a coin, and the wallet ends on the balance once synced.
TEST_F(Displays, CoinFlightAddsOneShareACoinAndCreditsNothing) {
    struct Case {
        int gift, sprites, flying, share;
    };
    // With five sprites, 7 gives five coins of 1 and leaves 2 over, 12 gives five of 2 and leaves
    // 2 over, and 3 and 1 use only as many sprites as there are coins.
    for (const Case c : {Case{7, 5, 5, 1}, Case{12, 5, 5, 2}, Case{3, 5, 3, 1}, Case{1, 5, 1, 1}}) {
        SCOPED_TRACE("gift of " + std::to_string(c.gift));
        // Keep sprites within the number built: a larger size would pad the list with null nodes,
        // and RunAnim uses the coins it picks without a null check.
        coins->Coins.resize(static_cast<std::size_t>(c.sprites));
        run.Economy.AddCoins(c.gift); // what GiveGift does before the flight starts
        const int balance = run.Economy.Coins();
        const int before = wallet->DisplayCoins();
        std::vector<int> steps;
        int last = before, maxShown = 0, maxAir = 0;
        RunToEnd(coins, coins->RunAnim(c.gift), [&] {
            int shownCoins = 0;
            for (Core::Node* n : coins->Coins)
                shownCoins += n->activeSelf();
            // RunAnim shows all its coins before its first wait, and the first lands some 1.2 s
            // later, so the peak equals the number flying.
            maxShown = std::max(maxShown, shownCoins);
            maxAir = std::max(maxAir, coins->CoinsOnAir());
            // One entry for each frame in which the number changed. Landings are at least 0.2 s,
            // or 12 frames, apart, so two shares do not merge into one entry.
            if (wallet->DisplayCoins() != last) steps.push_back(wallet->DisplayCoins() - last);
            last = wallet->DisplayCoins();
        });
        EXPECT_EQ(steps, std::vector<int>(static_cast<std::size_t>(c.flying), c.share));
        EXPECT_EQ(maxShown, c.flying);
        EXPECT_LE(maxAir, c.flying);
        EXPECT_EQ(coins->CoinsOnAir(), 0);
        EXPECT_EQ(run.Economy.Coins(), balance) << "the flight credits nothing";
        EXPECT_EQ(wallet->node()->localScale.x, 1.f) << "the bounce ends at rest";
        for (Core::Node* n : coins->Coins)
            EXPECT_FALSE(n->activeSelf());
        // In the first case the wallet goes from 200 to 205 by the flight, and the sync brings it
        // to the balance of 207.
        wallet->SyncToCurrent();
        EXPECT_EQ(wallet->DisplayCoins(), balance);
    }
}

TEST_F(Displays, CoinsLandOnTheWalletsCoin) {
    const Core::Vector3 target = wallet->node()->Find("Coin")->position();
    // A gift of one coin uses only the first sprite, so that is the one to follow.
    Core::Node* first = coins->Coins.front();
    Core::Vector3 lastSeen{};
    RunToEnd(coins, coins->RunAnim(1), [&] {
        // The coin is hidden in the same step that sets it on the target, so the last place seen
        // is from a jump frame before that; hence the tolerance of a pixel.
        if (first->activeSelf()) lastSeen = first->position();
    });
    EXPECT_NEAR(lastSeen.x, target.x, 1.f);
    EXPECT_NEAR(lastSeen.y, target.y, 1.f);
}

TEST_F(Displays, DisablingMidFlightHidesTheCoinsAndRestsTheWallet) {
    coins->StartTask(coins->RunAnim(5));
    // 40 frames are about 0.67 s: the first coin is in its jump, none has landed, and all five
    // still count as on air.
    Frames(40);
    ASSERT_GT(coins->CoinsOnAir(), 0);
    coins->node()->SetActive(false);
    EXPECT_EQ(coins->CoinsOnAir(), 0);
    EXPECT_EQ(wallet->node()->localScale.x, 1.f);
    for (Core::Node* n : coins->Coins)
        EXPECT_FALSE(n->activeSelf());
}

TEST_F(Displays, GiftFliesToTargetWhileMarkedAnimating) {
    const Core::Vector3 target = wallet->node()->position();
    // The pictures leave out COINS_PACK, whose value is 0, so a kind's picture sits at its value
    // minus one: SU_BST_BOMB is 6 and its picture is at 5.
    Core::Node* picture = goods->Gifts[static_cast<std::size_t>(EGift::SU_BST_BOMB) - 1];
    bool markedThroughout = true;
    Core::Vector3 lastSeen{};
    const int frames = RunToEnd(goods, goods->AnimateGift(EGift::SU_BST_BOMB), [&] {
        // The task's last step hides the picture, moves it back to the origin and clears the mark,
        // so only frames with the picture visible are judged.
        if (!picture->activeSelf()) return;
        markedThroughout = markedThroughout && goods->IsInAnim(EGift::SU_BST_BOMB);
        lastSeen = picture->position();
        EXPECT_FALSE(goods->IsInAnim(EGift::SU_BST_ROCKET));
    });
    EXPECT_TRUE(markedThroughout);
    // The 1.5 s make 90 frames; 85 leaves some room for how the steps fall on frames.
    EXPECT_GE(frames, 85) << "1 s of growing and 0.5 s of jump";
    EXPECT_NEAR(lastSeen.x, target.x, 1.f);
    EXPECT_NEAR(lastSeen.y, target.y, 1.f);
    EXPECT_FALSE(goods->IsInAnim(EGift::SU_BST_BOMB));
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_TRUE(bugs.empty());
}

TEST_F(Displays, GiftWithoutAPictureIsReportedAndNotAnimated) {
    // Coins fly with MBCoinsAnim; the goods display has no picture for them.
    RunToEnd(goods, goods->AnimateGift(EGift::COINS_PACK));
    // The code arrives through the GlobalBug callback set in the fixture, and the task returns
    // before marking the kind.
    EXPECT_EQ(bugs, std::vector<std::string>{"ag_id_not_v"});
    EXPECT_FALSE(goods->IsInAnim(EGift::COINS_PACK));
}

TEST_F(Displays, DisablingClearsMarksAndPutsPicturesBack) {
    goods->StartTask(goods->AnimateGift(EGift::BST_HAMMER));
    goods->StartTask(goods->AnimateGift(EGift::BST_ROW));
    // 70 frames are about 1.17 s, past the 1 s of growing and inside the jump, so both pictures
    // are away from their origin when the component is disabled.
    Frames(70);
    ASSERT_TRUE(goods->IsInAnim(EGift::BST_HAMMER));
    goods->node()->SetActive(false);
    EXPECT_FALSE(goods->IsInAnim(EGift::BST_HAMMER));
    EXPECT_FALSE(goods->IsInAnim(EGift::BST_ROW));
    for (Core::Node* g : goods->Gifts) {
        EXPECT_FALSE(g->activeSelf());
        EXPECT_EQ(g->localPosition.x, 0.f);
        EXPECT_EQ(g->localPosition.y, 0.f);
    }
}

TEST_F(Displays, GiftSpritesByKindAndByGood) {
    const MBGiftsAssets defaults;
    EXPECT_EQ(defaults.GetSprite(EGift::COINS_PACK), "Gift.CoinsPack");
    for (const auto& [good, key] : IAP::EGoodToKey) {
        EXPECT_EQ(defaults.GetSprite(good), "Gift." + key);
        IAP::EGoods back{};
        // Same shift as in GetSprite: BST_COL is 1 as a good and 2 as a gift.
        const auto kind = static_cast<EGift>(static_cast<int>(good) + 1);
        ASSERT_TRUE(Gifts::GoodOf(kind, back));
        EXPECT_EQ(back, good);
        EXPECT_EQ(defaults.GetSprite(kind), defaults.GetSprite(good));
    }
    // 8 is one past the last kind and -1 is below the first good, so both edges of the range
    // checks are tried.
    EXPECT_EQ(defaults.GetSprite(static_cast<EGift>(8)), "");
    EXPECT_EQ(defaults.GetSprite(static_cast<IAP::EGoods>(-1)), "");

    // A scene's own sprites win over the defaults.
    MBGiftsAssets* assets = DisplaysScene::BuildGiftsAssets(screen);
    assets->Sprites[static_cast<std::size_t>(EGift::BST_COL)] = "Other.Col";
    // The good goes through the live Instance to the gift entry changed above, so one change
    // serves both enumerations.
    EXPECT_EQ(GiftSprite(IAP::EGoods::BST_COL), "Other.Col");
    assets->node()->SetParent(nullptr);
}

} // namespace
} // namespace Velbo
