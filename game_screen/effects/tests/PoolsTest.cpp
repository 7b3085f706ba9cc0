/*
 * Checks how effects are lent out and taken back, first on a bare pool of empty items and then on
 * the pools of a whole game screen. A pool creates items up to a limit, lends them through handles
 * and keeps freed ones on a stack under a common parent node. The screen tests go through the play
 * calls instead: one-shot effects come back by themselves as frames run, while others wait for
 * their caller or for the end of the level. Misuse shows up as codes gathered by a reporter, which
 * several tests read last to prove that nothing, or exactly one thing, was reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ParticleSystem.h"
#include "core/Random.h"
#include "game_screen/effects/EffectPool.h"
#include "game_screen/effects/MBColorBallEffect.h"
#include "game_screen/effects/MBRocketsEffect.h"
#include "game_screen/effects/tests/EffectTestKit.h"

using Velbo::EEffectPool;

namespace {

class Item : public Core::Component {};

// The reporter holds a pointer to this object, so a Bugs must stay in place and outlive whatever
// was given its reporter. Tests that pass one to a Screen declare it first, which makes it the
// last to be destroyed.
struct Bugs {
    std::vector<std::string> codes;
    Velbo::BugReport Reporter() {
        // The code arrives as a view and is copied into a string, so the list does not depend on
        // the sender's buffer.
        return [this](std::string_view c) { codes.emplace_back(c); };
    }
};

class Pool : public ::testing::Test {
  protected:
    std::unique_ptr<Velbo::EffectPool<Item>> Make(int initWith, int max) {
        // Items are parented under free and report to bugs. The build function runs for items made
        // up front and for those made on demand, and it counts in made, so the names run item0,
        // item1 and so on.
        return Velbo::EffectPoolBuilder(&free, bugs.Reporter())
            .InitWith(initWith)
            .MaxItems(max)
            .Build<Item>([this] {
                auto n = std::make_unique<Core::Node>("item" + std::to_string(made++));
                n->AddComponent<Item>();
                return n;
            });
    }
    Core::Node free{"AnimationTransform"};
    Bugs bugs;
    int made = 0;
};

TEST_F(Pool, CreatesUpToItsLimitThenGivesNothing) {
    auto pool = Make(3, 5);
    EXPECT_EQ(pool->CreatedCount(), 3);
    // MaxItems() is what may still be created, not the limit that was set: 5 allowed less 3 made
    // up front leaves 2.
    EXPECT_EQ(pool->MaxItems(), 2);
    std::vector<Velbo::EffectPool<Item>::Handle> in;
    // The first three come from the stack and the last two are created on demand, which uses up
    // the limit.
    for (int i = 0; i < 5; ++i) {
        in.push_back(pool->Provide());
        ASSERT_NE(in.back(), nullptr) << i;
    }
    EXPECT_EQ(pool->Provide(), nullptr);
    EXPECT_EQ(pool->CreatedCount(), 5);
    // The wording is compared letter by letter, spelling included. The two numbers add up to the
    // items created: 0 + 5 here, 1 + 4 after the free.
    EXPECT_EQ(pool->PrintLogData(), "cacheed items: 0, occupied items 5");
    in[1]->Free();
    EXPECT_EQ(pool->PrintLogData(), "cacheed items: 1, occupied items 4");
    // A freed handle still names its item, which is how the test recognises it. With the limit
    // used up, the stack is the one place this item can come from.
    EXPECT_EQ(pool->Provide()->Item, in[1]->Item) << "a freed item is handed out again";
    EXPECT_TRUE(bugs.codes.empty());
}

TEST_F(Pool, AFreedItemIsDeactivatedAndParentedBackAndASecondFreeIsReported) {
    auto pool = Make(1, 1);
    auto h = pool->Provide();
    Core::Node elsewhere("elsewhere");
    // Moves and activates the item as a user of the pool would, so that Free() has something to
    // undo.
    h->Item->node()->SetParent(&elsewhere);
    h->Item->node()->SetActive(true);
    h->Free();
    EXPECT_FALSE(h->Item->node()->activeSelf());
    EXPECT_EQ(h->Item->node()->parent(), &free);
    EXPECT_EQ(pool->FreeCount(), 1);
    // A second free of the same handle is reported and otherwise ignored. Were the item pushed
    // twice, two users could be given the same one, which the two Provide() calls below rule out.
    h->Free();
    EXPECT_EQ(bugs.codes, std::vector<std::string>{"cell_release_2"});
    EXPECT_EQ(pool->FreeCount(), 1) << "not pushed a second time";
    EXPECT_NE(pool->Provide(), nullptr);
    EXPECT_EQ(pool->Provide(), nullptr) << "the stack held it once";
}

TEST_F(Pool, FreeAllOccupiedGivesBackEveryHandleInOrder) {
    auto pool = Make(0, Velbo::UNLIMITED_ITEMS);
    auto a = pool->Provide(), b = pool->Provide(), c = pool->Provide();
    pool->FreeAllOccupied();
    EXPECT_TRUE(a->IsReleased() && b->IsReleased() && c->IsReleased());
    EXPECT_EQ(pool->OccupiedCount(), 0);
    // The stack is last in, first out, so the item on top shows the order in which the handles
    // were freed.
    EXPECT_EQ(pool->Provide()->Item, c->Item) << "freed a, b, c: c is on top";
    // A handle released by the pool counts as released for its holder too, so freeing it by hand
    // is a second release.
    a->Free();
    EXPECT_EQ(bugs.codes, std::vector<std::string>{"cell_release_2"});
}

TEST_F(Pool, ALimitHoldsAcrossReservationsAndClearingGivesItBack) {
    auto pool = Make(0, 5);
    // Twelve asked, five allowed: the reservation is cut to the limit without failing, and nothing
    // is left to create.
    pool->Reserve(12);
    EXPECT_EQ(pool->CreatedCount(), 5);
    EXPECT_EQ(pool->MaxItems(), 0);
    pool->Reserve(3);
    EXPECT_EQ(pool->CreatedCount(), 5) << "the next level creates no more";
    auto inUse = pool->Provide();
    // Clearing also takes back what is in use and destroys the nodes, so inUse may be asked
    // whether it is released but its item is gone. The count falls to 0 and the whole limit of 5
    // is available again.
    pool->ClearCache();
    EXPECT_TRUE(inUse->IsReleased());
    EXPECT_EQ(pool->CreatedCount(), 0);
    EXPECT_EQ(pool->MaxItems(), 5);
    EXPECT_TRUE(free.children().empty()) << "their nodes are gone";
    // A negative count is taken as nothing to do.
    pool->Reserve(-2);
    EXPECT_EQ(pool->CreatedCount(), 0);
}

TEST_F(Pool, AHandleOutlivingItsPoolFreesNothing) {
    Velbo::EffectPool<Item>::Handle h;
    {
        auto pool = Make(1, 1);
        h = pool->Provide();
    }
    // With the pool gone there is nothing to return to, so even the second call stays silent,
    // unlike a double free on a living pool.
    h->Free();
    h->Free();
    EXPECT_TRUE(bugs.codes.empty());
}

// ---- the game screen's pools -------------------------------------------------------------

struct MadeCase {
    // max is compared with MaxItems(), so it is what remains after the items made on waking: 30
    // and 0 means all made and no growth, 0 and 5 means none made yet and five on demand.
    EEffectPool pool;
    int created, max;
};

TEST(GameEffects, MakesItsPoolsOnWaking) {
    EffectsTest::Screen s;
    const int U = Velbo::UNLIMITED_ITEMS;
    EXPECT_EQ(s.effects->Factories().size(), static_cast<size_t>(Velbo::EFFECT_POOL_COUNT));
    // Pools without a limit count down as well, hence U - 30 after 30 items. OnOffChestClose has
    // made none and still shows the full U.
    for (const MadeCase& c :
         {MadeCase{EEffectPool::BricksExplosion, 30, U - 30}, MadeCase{EEffectPool::BricksHited, 30, U - 30},
          MadeCase{EEffectPool::BoostCreated, 1, U - 1}, MadeCase{EEffectPool::MultiBoost, 2, U - 2},
          MadeCase{EEffectPool::RocketEffetc, 30, U - 30}, MadeCase{EEffectPool::BombExplosion, 30, 0},
          MadeCase{EEffectPool::BeamEffect, 20, U - 20}, MadeCase{EEffectPool::ExtraMoveToBoard, 5, U - 5},
          MadeCase{EEffectPool::BalloonExplosion, 0, 5}, MadeCase{EEffectPool::Speard, 0, 1},
          MadeCase{EEffectPool::OnOffChestClose, 0, U}, MadeCase{EEffectPool::OnOffExplostion, 0, 10}}) {
        EXPECT_EQ(s.effects->Pool(c.pool).CreatedCount(), c.created) << static_cast<int>(c.pool);
        EXPECT_EQ(s.effects->Pool(c.pool).MaxItems(), c.max) << static_cast<int>(c.pool);
    }
    EXPECT_EQ(Velbo::MBGameEffects::Instance(), s.effects);
}

TEST(GameEffects, ReservesObstacleEffectsPerLevel) {
    EffectsTest::Screen s;
    auto created = [&](EEffectPool p) { return s.effects->Pool(p).CreatedCount(); };
    Velbo::EffectsLevelCounts level;
    level.balloons = 12;
    level.sandcastles = 1;
    level.onOff = 2;
    level.metalBoxes = 3;
    level.wrapJellies = 1;
    level.spreads = 4;
    level.coloredBoxes = 7;
    level.bubbleMakers = 1;
    // Each kind asks for a number derived from its count, and the pool's own limit then cuts it:
    // twelve balloons get 5, and four spreads get a single Speard because that pool allows one.
    s.effects->StartLevel(level);
    EXPECT_EQ(created(EEffectPool::BalloonExplosion), 5);
    EXPECT_EQ(created(EEffectPool::CastleExplosion), 3);
    EXPECT_EQ(created(EEffectPool::CastleHit), 3);
    EXPECT_EQ(created(EEffectPool::OnOffChestOpen), 5);
    EXPECT_EQ(created(EEffectPool::OnOffExplostion), 5);
    EXPECT_EQ(created(EEffectPool::OnOffChestClose), 2);
    EXPECT_EQ(created(EEffectPool::MetalBoxExploded), 10);
    EXPECT_EQ(created(EEffectPool::WrapJelly), 5) << "six asked, five allowed";
    EXPECT_EQ(created(EEffectPool::Speard), 1);
    EXPECT_EQ(created(EEffectPool::SpeardExploded), 5);
    EXPECT_EQ(created(EEffectPool::BigWoodExplosion), 5);
    EXPECT_EQ(created(EEffectPool::SmallWoodExplosion), 0) << "no box of 2 or 3";
    EXPECT_EQ(created(EEffectPool::Bubbles), 5) << "bubble makers count as bubbles";
    EXPECT_EQ(created(EEffectPool::Glasses), 0);

    Velbo::EffectsLevelCounts next;
    next.balloons = 3;
    // Pools carry over between levels. Balloons already stand at their limit of 5, so asking for 3
    // adds none, while kinds with a count of zero lose what the last level made.
    s.effects->StartLevel(next);
    EXPECT_EQ(created(EEffectPool::BalloonExplosion), 5) << "no more than the limit";
    EXPECT_EQ(created(EEffectPool::CastleExplosion), 0) << "a kind the level lacks is cleared";
    EXPECT_EQ(created(EEffectPool::MetalBoxExploded), 0);
    s.effects->StartLevel({});
    EXPECT_EQ(created(EEffectPool::BalloonExplosion), 0);
    EXPECT_EQ(s.effects->Pool(EEffectPool::BalloonExplosion).MaxItems(), 5) << "five allowed again";
}

TEST(GameEffects, OneShotParticlesPlayWhereAskedAndGoBackWhenTheyStop) {
    EffectsTest::Screen s;
    Velbo::IEffectPool& hits = s.effects->Pool(EEffectPool::BricksHited);
    s.effects->PlayBricksHited({2.5f, 3.5f});
    EXPECT_EQ(hits.OccupiedCount(), 1);
    const Velbo::EffectLooks looks;
    // Seconds become frames at 60 a second. One frame less keeps the check before the end, and the
    // three frames that follow give the watcher time to notice the stop.
    s.engine.RunFrames(static_cast<int>(looks.OneShot.duration * 60.f) - 1);
    EXPECT_EQ(hits.OccupiedCount(), 1) << "still playing";
    s.engine.RunFrames(3);
    EXPECT_EQ(hits.OccupiedCount(), 0);
    // Where it played: the board's local space.
    std::vector<Core::ParticleSystem*> all;
    // The effect is inactive by now, so inactive nodes must be included in the search. Freeing
    // leaves its local position alone, which is why it still tells where it played.
    s.effects->AnimationTransform->GetComponentsInChildren(all, true);
    bool found = false;
    for (Core::ParticleSystem* ps : all)
        if (ps->node()->localPosition == Core::Vector3{2.5f, 3.5f, 0.f}) found = !ps->node()->activeSelf();
    EXPECT_TRUE(found);
}

TEST(GameEffects, AnExhaustedPoolPlaysNothingAndReportsNothing) {
    Bugs bugs;
    EffectsTest::Screen s(bugs.Reporter());
    // The bomb pool made all its 30 on waking and may not grow, so the last of the 31 plays finds
    // none.
    for (int i = 0; i < 31; ++i)
        s.effects->PlayBombEffetc({0.5f, 0.5f});
    EXPECT_EQ(s.effects->Pool(EEffectPool::BombExplosion).OccupiedCount(), 30);
    for (int i = 0; i < 6; ++i)
        s.effects->PlayBalloonExploded({0.5f, 0.5f}); // made on demand up to 5
    EXPECT_EQ(s.effects->Pool(EEffectPool::BalloonExplosion).OccupiedCount(), 5);
    // Running dry is an expected case and must not be reported as a bug.
    EXPECT_TRUE(bugs.codes.empty());
}

TEST(GameEffects, BoostCreatedPlaysOnItsTargetThenComesBack) {
    EffectsTest::Screen s;
    Core::Node* visual = s.screen.Board().CreateChild("visual");
    s.effects->PlayBoostedCreated(visual);
    ASSERT_EQ(visual->children().size(), 1u);
    // The node is moved back and not destroyed, so this pointer stays good after the effect has
    // left its target.
    Core::Node* ps = visual->children()[0];
    EXPECT_EQ(ps->localPosition, (Core::Vector3{0.f, 0.f, 0.f}));
    EXPECT_TRUE(ps->activeSelf());
    s.engine.RunFrames(60);
    EXPECT_TRUE(visual->children().empty());
    EXPECT_EQ(ps->parent(), s.effects->AnimationTransform);
}

TEST(GameEffects, MultiBoostIsFreedByItsCaller) {
    Bugs bugs;
    EffectsTest::Screen s(bugs.Reporter());
    Core::Node* visual = s.screen.Board().CreateChild("booster");
    // The caller holds the handle and has to free it. Until then the effect stays occupied,
    // however many frames pass.
    auto h = s.effects->PlayMultiBoost(visual);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->Item->IsPlaying());
    s.engine.RunFrames(300);
    EXPECT_EQ(s.effects->Pool(EEffectPool::MultiBoost).OccupiedCount(), 1) << "no watcher gives it back";
    h->Free();
    EXPECT_EQ(h->Item->node()->parent(), s.effects->AnimationTransform);
    h->Free();
    EXPECT_EQ(bugs.codes, std::vector<std::string>{"cell_release_2"});
}

TEST(GameEffects, BrickExplosionsBlendTheirColourOnTheLookSource) {
    EffectsTest::Screen s;
    // The two ends differ in green alone, so a blend keeps red at 0 and blue at 1, and green shows
    // how far it went: halfway gives 0.5.
    s.effects->BLUEBricksExplosion = {{0.f, 0.f, 1.f, 1.f}, {0.f, 1.f, 1.f, 1.f}};
    Core::Random::SeedAll(3);
    const Core::RandomSource game = Core::Random::Game();
    for (int i = 0; i < 10; ++i)
        s.effects->PlayBricksExplosion({0.5f, 0.5f}, Velbo::ECOLOR::BLUE);
    Core::RandomSource g = game;
    // Both generators must give the same next number. If an explosion drew from the game's source,
    // what is drawn on screen would change the course of play.
    EXPECT_EQ(Core::Random::Game().NextU64(), g.NextU64());
    std::vector<Core::ParticleSystem*> all;
    // Inactive nodes are left out here, so of the 30 pooled systems just the ten playing ones are
    // counted.
    s.effects->AnimationTransform->GetComponentsInChildren(all);
    int playing = 0;
    float lo = 1.f, hi = 0.f;
    for (Core::ParticleSystem* ps : all) {
        ++playing;
        EXPECT_FLOAT_EQ(ps->startColor.r, 0.f);
        EXPECT_FLOAT_EQ(ps->startColor.b, 1.f);
        lo = std::min(lo, ps->startColor.g);
        hi = std::max(hi, ps->startColor.g);
    }
    EXPECT_EQ(playing, 10);
    EXPECT_LT(lo, hi) << "each explosion draws its own blend";
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
}

TEST(GameEffects, EndLevelGivesEverythingBack) {
    EffectsTest::Screen s;
    s.effects->PlayBricksHited({1.f, 1.f});
    s.effects->PlayBombEffetc({1.f, 1.f});
    Velbo::MBRocketsEffect* rocket = s.effects->PlayRocketEffetc();
    auto play = rocket->PlayEffect(4, 4, Velbo::EROCKET_DIRECTION::VERTICAL);
    // One step sets the play going. Both routines stay in scope past EndLevel(), so the pools must
    // empty although neither routine has finished or been dropped.
    ASSERT_TRUE(play.Step());
    std::vector<Core::Vector2Int> targets{{1, 1}, {2, 2}};
    Velbo::MBColorBallEffect* ball = s.effects->PlayColorBallEffetc();
    auto ballPlay = ball->PlayEffect(0, 0, targets, Velbo::ECOLOR::RED, Core::Random::Game());
    ASSERT_TRUE(ballPlay.Step());
    s.engine.RunFrames(10); // the first beam is out
    EXPECT_GT(s.effects->RunningTaskCount(), 0);
    s.effects->EndLevel();
    EXPECT_EQ(s.effects->RunningTaskCount(), 0);
    for (const auto& p : s.effects->Factories())
        EXPECT_EQ(p->OccupiedCount(), 0) << p->PrintLogData();
    EXPECT_FALSE(rocket->node()->activeSelf());
    // A few more frames show that no leftover task takes an effect out again.
    s.engine.RunFrames(5);
    for (const auto& p : s.effects->Factories())
        EXPECT_EQ(p->OccupiedCount(), 0);
}

TEST(GameEffects, AnInactiveSourceHandsOutNothing) {
    EffectsTest::Screen s;
    // A source switched off answers with null where an effect is returned and does nothing where
    // none is, so callers have to expect null.
    s.effects->node()->SetActive(false);
    EXPECT_EQ(s.effects->PlayRocketEffetc(), nullptr);
    EXPECT_EQ(s.effects->PlayMultiBoost(&s.screen.Board()), nullptr);
    s.effects->PlayBricksHited({0.f, 0.f});
    EXPECT_EQ(s.effects->Pool(EEffectPool::BricksHited).OccupiedCount(), 0);
}

} // namespace
