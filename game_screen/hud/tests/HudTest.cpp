// The bars around the board: goal slots with their check mark, goal icons, booster stock badges
// and the booster banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Theme.h"
#include "economy/Good.h"
#include "game_screen/hud/MBBoost.h"
#include "game_screen/hud/MBBoostActive.h"
#include "game_screen/hud/MBGoal.h"
#include "game_screen/hud/MBGoalsAssets.h"
#include "storage/PreferenceStore.h"

namespace Velbo {
namespace {

namespace fs = std::filesystem;

// Members are destroyed in reverse order, so the added nodes go first, then root, and the engine
// that root was added to goes last.
class HudTest : public ::testing::Test {
  protected:
    HudTest() { engine.AddRoot(&root); }

    // Puts a T on a new node of its own, under root unless a parent is given. The fixture owns the
    // node, and the returned pointer survives later calls because a growing vector moves only the
    // unique_ptrs, not the nodes.
    template <class T> T* Add(const char* name, Core::Node* parent = nullptr) {
        nodes.push_back(std::make_unique<Core::Node>(name));
        nodes.back()->SetParent(parent ? parent : &root);
        return nodes.back()->AddComponent<T>();
    }

    Core::Engine engine;
    Core::Node root{"root"};
    std::vector<std::unique_ptr<Core::Node>> nodes;
};

// Follows one slot through a level: counting down, the pop at zero, repeated writes at or below
// zero, and the reset for the next level.
TEST_F(HudTest, AGoalShowsItsCheckMarkOnceWhenItIsDone) {
    auto* host = Add<MBGoal>("goal");
    MBGoal& goal = *host;
    goal.Img = Add<Core::UIImage>("icon", goal.node());
    goal.VImg = Add<Core::UIImage>("check", goal.node());
    goal.Txt = Add<Core::Text>("count", goal.node());
    auto* screen = Add<MBBoost>("screen"); // any component to run the animation on
    engine.RunFrame();

    goal.ResetState(screen, MBGoal::State::Number);
    goal.SetGoalValue(3);
    EXPECT_EQ(goal.Txt->text, "3");
    EXPECT_FALSE(goal.VImg->node()->activeSelf());
    EXPECT_TRUE(goal.Txt->node()->activeSelf());

    goal.SetGoalValue(1);
    goal.SetGoalValue(0);
    EXPECT_TRUE(goal.VImg->node()->activeSelf());
    EXPECT_FALSE(goal.Txt->node()->activeSelf());
    // The pop runs on the component given to ResetState(), so its progress can be read from that
    // component's task count.
    EXPECT_EQ(screen->RunningTaskCount(), 1);
    // No frame has run since the value became 0: the task sets the starting scale before its first
    // wait.
    EXPECT_NEAR(goal.VImg->node()->localScale.x, 3.f, 0.01f) << "it pops in from three times its size";

    // The pop lasts a second. The checks expect it to be still running after these 30 frames and
    // over after 40 more.
    engine.RunFrames(30);
    const float halfway = goal.VImg->node()->localScale.x;
    EXPECT_LT(halfway, 3.f);
    goal.SetGoalValue(0); // again at 0: no second animation
    goal.SetGoalValue(-1);
    EXPECT_EQ(screen->RunningTaskCount(), 1);
    engine.RunFrames(40);
    EXPECT_EQ(screen->RunningTaskCount(), 0);
    EXPECT_FLOAT_EQ(goal.VImg->node()->localScale.x, 1.f);
    // The slot stores the value as written, without clamping it at 0.
    EXPECT_EQ(goal.GoalValue(), -1);

    // Only the look is reset here; the stored value stays -1 until the rules write a new one.
    goal.ResetState(screen, MBGoal::State::Number); // the next level
    EXPECT_FALSE(goal.VImg->node()->activeSelf());
    EXPECT_TRUE(goal.Txt->node()->activeSelf());
}

// Covers kinds that use their own name, the two that are renamed, and values that fall back to the
// red brick.
TEST_F(HudTest, EveryGoalKindHasItsIconAndOtherValuesShowTheRedBrick) {
    const struct {
        EGOAL goal;
        const char* sprite;
    } cases[] = {
        {EGOAL::RED_BRICK, "GoalIcon.RED_BRICK"},
        {EGOAL::GREEN_BRICK, "GoalIcon.GREEN_BRICK"},
        {EGOAL::FALLING_TOY, "GoalIcon.TOY"},
        {EGOAL::BOX_COLORER, "GoalIcon.BOX_COLORED"},
        {EGOAL::BALOON_COLORED, "GoalIcon.BALOON_COLORED"},
        {EGOAL::MULTI_HIT, "GoalIcon.MULTI_HIT"},
        {EGOAL::LAST, "GoalIcon.RED_BRICK"},
        {static_cast<EGOAL>(77), "GoalIcon.RED_BRICK"},
    };
    // The number of the goal is printed on failure, so that the row at fault can be told from the
    // rest.
    for (const auto& c : cases)
        EXPECT_EQ(MBGoalsAssets::GetAssets(c.goal), c.sprite) << ToInt(c.goal);
}

TEST_F(HudTest, TheThemeDrawsEveryGoalIconAndBoosterIcon) {
    const char* assets = std::getenv("VELBO_ASSETS_DIR");
    // The test needs this variable set to the theme's directory; the assertion ends it here,
    // before a null path reaches Load().
    ASSERT_NE(assets, nullptr);
    Core::Theme theme;
    std::string error;
    ASSERT_TRUE(theme.Load(assets, error)) << error;
    // Goes through the goal kinds by number, so a new kind below EGOAL_COUNT is checked without a
    // change here.
    for (int g = 0; g < EGOAL_COUNT; ++g) {
        const std::string sprite = MBGoalsAssets::GetAssets(static_cast<EGOAL>(g));
        EXPECT_NE(theme.FindSprite(sprite), nullptr) << sprite;
    }
    // The bound is a named kind, not a count, so a kind added after SU_BST_COLORFULL needs a new
    // bound here.
    for (int g = 0; g <= static_cast<int>(Gifts::EGift::SU_BST_COLORFULL); ++g) {
        const std::string sprite = MBBoostActive::GiftSprite(static_cast<Gifts::EGift>(g));
        EXPECT_NE(theme.FindSprite(sprite), nullptr) << sprite;
    }
}

TEST_F(HudTest, ABoosterButtonShowsItsStockOrAPlusAndTapsOnlyWhenEnabled) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("velbo-hud-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // Lives in an inner block so that the store is destroyed before its directory is removed
        // at the end.
        Velbo::Storage::PreferenceStore store(dir / "prefs.sqlite3");
        Good hammer("hammer", 2, 100, 3, store);
        auto* boost = Add<MBBoost>("hammer");
        boost->Btn = boost->node()->AddComponent<Core::Button>();
        boost->TxtCount = Add<Core::Text>("count", boost->node());
        int taps = 0;
        boost->OnBoostClicked = [&] { ++taps; };
        // MBBoost hooks up its button in Start(), so a frame has to pass before onClick can be
        // called.
        engine.RunFrame();

        boost->UpdateCount(hammer);
        EXPECT_EQ(boost->TxtCount->text, "2");
        // Takes the stock from 2 to 0, where the badge changes from a number to "+".
        hammer.GiveBoosts(-2);
        boost->UpdateCount(hammer);
        EXPECT_EQ(boost->TxtCount->text, "+");

        // The first tap counts because Awake() enabled the button. The second comes after
        // SetEnable(false) and is swallowed by the handler, which leaves one tap.
        boost->Btn->onClick();
        boost->SetEnable(false);
        boost->Btn->onClick();
        EXPECT_EQ(taps, 1);
    }
    fs::remove_all(dir);
}

TEST_F(HudTest, TheBannerDarkensBothLayersInAFifthOfASecondAndHidesAgain) {
    auto* banner = Add<MBBoostActive>("banner");
    banner->ImgBlack = Add<Core::UIImage>("shade_ui");
    banner->SRBlack = Add<Core::SpriteRenderer>("shade_board");
    banner->ImgBoost = Add<Core::UIImage>("icon", banner->node());
    banner->Title = Add<Core::Text>("title", banner->node());
    banner->Text = Add<Core::Text>("text", banner->node());
    // The fade runs on a separate component, as the banner's own node is inactive when the task is
    // started.
    auto* screen = Add<MBBoost>("screen");
    engine.RunFrame();
    banner->DisappearAll();
    EXPECT_FALSE(banner->node()->activeSelf());

    // The checks that follow run before any frame: nodes, texts and icon are set ahead of the
    // task's first wait.
    Core::TaskHandle enter = screen->StartTask(banner->PlayEnter(Gifts::EGift::BST_ROW));
    EXPECT_TRUE(banner->node()->activeSelf());
    EXPECT_TRUE(banner->ImgBlack->node()->activeSelf());
    EXPECT_EQ(banner->Title->text, "Locomotive");
    EXPECT_EQ(banner->Text->text, "Tap any item to remove\nall in that row!");
    EXPECT_EQ(banner->ImgBoost->sprite, "Gift.BST_ROW");
    // The fade has only just begun, so the alpha left by an earlier showing must not be seen here.
    EXPECT_LT(banner->ImgBlack->color.a, 0.1f);

    // Six frames land inside the 0.2 s fade and ten more go past its end, so the layers are first
    // seen partly dark and then finished.
    engine.RunFrames(6);
    EXPECT_GT(banner->SRBlack->color.a, 0.1f);
    EXPECT_LT(banner->SRBlack->color.a, MBBoostActive::SHADE_ALPHA);
    engine.RunFrames(10);
    EXPECT_TRUE(enter.IsDone());
    EXPECT_FLOAT_EQ(banner->ImgBlack->color.a, MBBoostActive::SHADE_ALPHA);
    EXPECT_FLOAT_EQ(banner->SRBlack->color.a, MBBoostActive::SHADE_ALPHA);

    banner->DisappearAll();
    EXPECT_FALSE(banner->node()->activeSelf());
    EXPECT_FALSE(banner->ImgBlack->node()->activeSelf());
    EXPECT_FALSE(banner->SRBlack->node()->activeSelf());
}

// The size check catches an added entry, while at() throws if one of the boosters looked up is
// gone.
TEST_F(HudTest, TheBannerTextsAreTheFourBoostersOwn) {
    const auto& t = MBBoostActive::GToText();
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(t.at(Gifts::EGift::BST_HAMMER).first, "Hammer");
    EXPECT_EQ(t.at(Gifts::EGift::BST_COL).second, "Tap any item to remove\nall in that column!");
    EXPECT_EQ(t.at(Gifts::EGift::BST_SHFFLE).second, "Tap any cell to shffle of the board!");
}

} // namespace
} // namespace Velbo
