// The shipped theme has a sprite for every name the board, effects and bars code asks for.
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "board/Enums.h"
#include "board/visual/CellsSource.h"
#include "board/visual/HeadlessVisualPool.h"
#include "core/Theme.h"
#include "game_screen/effects/MBRocketsEffect.h"
#include "game_screen/hud/MBBoostActive.h"
#include "game_screen/hud/MBGoalsAssets.h"

namespace Velbo {
namespace {

// NamesTheCodeUses asks for these colours in every coloured set. A colour missing from this list
// goes unchecked, so a new playable colour has to be added here too.
constexpr ECOLOR kColours[] = {ECOLOR::RED,  ECOLOR::YELLOW, ECOLOR::PURPLE,
                               ECOLOR::BLUE, ECOLOR::ORANGE, ECOLOR::GREEN};

// Every sprite name the board and effects code asks for.
std::set<std::string> NamesTheCodeUses() {
    // The coloured sets are members of a CellsSource object, so one has to be built, and it needs
    // a pool. The pool is declared first so that it outlives the object using it.
    HeadlessVisualPool pool;
    const CellsSource cs(pool);
    std::set<std::string> names;
    // This list is kept by hand: a name added to CellsSource is not checked until it is added here
    // as well.
    for (std::string_view n : {CellsSource::BrickGlow,
                               CellsSource::RocketVSprite,
                               CellsSource::RocketHSprite,
                               CellsSource::BombSprite,
                               CellsSource::BaloonSprite,
                               CellsSource::BubbleSprite,
                               CellsSource::Toy1Sprite,
                               CellsSource::Box,
                               CellsSource::Box2,
                               CellsSource::Box3,
                               CellsSource::HitAndRescue,
                               CellsSource::HitAndRescueGoal,
                               CellsSource::OpenCloseGoal,
                               CellsSource::Big9Goal,
                               CellsSource::TwoHits1,
                               CellsSource::TwoHits2,
                               CellsSource::ThreeHits1,
                               CellsSource::ThreeHits2,
                               CellsSource::ThreeHits3,
                               CellsSource::Spread,
                               CellsSource::Sandcastle1,
                               CellsSource::Sandcastle2,
                               CellsSource::Sandcastle3,
                               CellsSource::WrapJellySprite,
                               CellsSource::StrongFishSprite,
                               CellsSource::BoxMetal,
                               CellsSource::BubblesMakerOn,
                               CellsSource::BubblesMakerOff,
                               CellsSource::FallingAfterHit1,
                               CellsSource::FallingAfterHit2,
                               CellsSource::MultiHitBG,
                               CellsSource::MultiHitItem})
        names.emplace(n);
    // Ten sets by six colours make sixty lookups. Sets may share a name, and std::set keeps it
    // once, so a missing sprite is reported once.
    for (const ColorsSprites* set :
         {&cs.Bricks, &cs.Hints, &cs.RocketHint, &cs.BombtHint, &cs.ColorballHint, &cs.ColorBallSprites,
          &cs.ColoredBaloonSprite, &cs.ColoredBoxs, &cs.ColoredBoxs2, &cs.ColoredBoxs3})
        for (ECOLOR c : kColours)
            names.emplace(set->Get(c));
    const MBRocketsEffect rocket;
    for (const std::string* n : {&rocket.RocketUpSprite, &rocket.RocketDownSprite, &rocket.RocketRightSprite,
                                 &rocket.RocketLeftSprite})
        names.insert(*n);
    // Goal icons by goal kind and gift icons by gift kind, as the bars and banner look them up.
    for (int g = 0; g < EGOAL_COUNT; ++g)
        names.insert(MBGoalsAssets::GetAssets(static_cast<EGOAL>(g)));
    // The bound is inclusive here, unlike the goal loop above, because it names the last gift to
    // check and not a count. A gift placed after it in the enum would be left out.
    for (int g = 0; g <= static_cast<int>(Gifts::EGift::SU_BST_COLORFULL); ++g)
        names.insert(MBBoostActive::GiftSprite(static_cast<Gifts::EGift>(g)));
    return names;
}

TEST(ShippedTheme, HasEverySpriteTheCodeNames) {
    // getenv gives null when the variable is unset, and the assertion stops the test before that
    // null can reach Load.
    const char* assets = std::getenv("VELBO_ASSETS_DIR");
    ASSERT_NE(assets, nullptr);
    Core::Theme theme;
    std::string error;
    ASSERT_TRUE(theme.Load(assets, error)) << error;
    // EXPECT lets the loop go on after a failure, so one run lists every missing sprite. The
    // returned set lives until the loop ends.
    for (const std::string& name : NamesTheCodeUses())
        EXPECT_NE(theme.FindSprite(name), nullptr) << name << " is missing from theme.json";
}

} // namespace
} // namespace Velbo
