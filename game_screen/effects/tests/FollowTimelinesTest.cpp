// The screen's effects drawing what the rules pace: a presentation hands every paced step to the
// effects, which draw it each frame from the rules' own timeline and give their effects back
// once the rules are done with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game_screen/effects/MBGameEffects.h"
#include "game_screen/effects/MBRocketsEffect.h"
#include "gameplay/presentation/NoPresentation.h"
#include "gameplay/tests/GamePlayFixture.h"
#include "gameplay/timelines/RocketFlight.h"

namespace Velbo::Testing {
namespace {

// The screen's side of the seam: the rules' timelines go to the effects.
class ScreenBoosters final : public SilentGameEffects {
  public:
    explicit ScreenBoosters(MBGameEffects& fx) : _fx(fx) {}
    void ShowRocketFlight(const RocketFlight& f) override {
        // Kept so that a test can compare the drawing with the flight itself. The pointer is not
        // owned here, and if two flights run at once the later one replaces the earlier.
        flight = &f;
        _fx.FollowRocketFlight(f);
    }
    void ShowColorBallBeams(const ColorBallBeams& b) override { _fx.FollowColorBallBeams(b); }
    void ShowTwoColourBallRings(const TwoColourBallRings& r) override { _fx.FollowTwoColourBallRings(r); }
    void ShowBombAndRocketSpin(const BombAndRocketSpin& s) override { _fx.FollowBombAndRocketSpin(s); }
    void ShowBombAndBombBlast(const BombAndBombBlast& b) override { _fx.FollowBombAndBombBlast(b); }
    void TimelineEnded(const void* t) override {
        // Timelines are told apart by address alone, so the end of a beam or a blast leaves flight
        // as it is. The effects hear of every end, whatever its kind.
        if (t == flight) flight = nullptr;
        _fx.EndFollowing(t);
    }
    const RocketFlight* flight = nullptr;

  private:
    MBGameEffects& _fx;
};

class FollowTimelines : public GamePlayFixture {
  protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        effects = screenNode->CreateChild("effects")->AddComponent<MBGameEffects>();
        boosters = std::make_unique<ScreenBoosters>(*effects);
        // The rules get a raw pointer while the fixture's unique_ptr keeps ownership, so boosters
        // has to exist before this call and stay alive as long as the rules may show something.
        gp.SetPresentation(boosters.get(), &pres, &pres);
    }
    int Occupied(EEffectPool p) { return effects->Pool(p).OccupiedCount(); }
    // Frames until every effect is back in its pool (the watchers wait for the particles).
    void ExpectAllGivenBack() {
        Settle();
        Frames(90);
        // Following and occupation are counted apart because they end at different times: a
        // timeline can be let go at once while its effect stays occupied until the trails stop.
        EXPECT_EQ(effects->FollowingCount(), 0);
        for (const auto& pool : effects->Factories())
            EXPECT_EQ(pool->OccupiedCount(), 0);
    }

    MBGameEffects* effects = nullptr;
    std::unique_ptr<ScreenBoosters> boosters;
};

TEST_F(FollowTimelines, RocketHalvesAreWhereTheRulesFlightIsEveryFrame) {
    Start("BX1 BX1 BX1\nBX1 RH BX1\nBX1 BX1 BX1");
    gp.BoardTouchedAt(1, 1);
    const RocketFlight* flight = boosters->flight;
    ASSERT_NE(flight, nullptr);
    // The flight's address is the key to its follower. A follower of another type casts to null
    // and stops the test at the next line.
    auto* fx = dynamic_cast<MBRocketsEffect*>(effects->Follower(flight));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(Occupied(EEffectPool::RocketEffetc), 1);
    EXPECT_EQ(fx->SpriteA, fx->RocketRightSprite);
    int frames = 0;
    float last = 0.f;
    for (; boosters->flight && frames < 200; ++frames) {
        Frames(1);
        // The flight may end inside the frame just run, and the local pointer must not be read
        // after that. Leaving here also skips ++frames, so frames counts just the frames that were
        // compared.
        if (!boosters->flight) break;
        // Half A flies right from the centre of (1, 1), half B left, as far as the rules' flight.
        EXPECT_FLOAT_EQ(fx->RendererA->localPosition.x, 1.5f + flight->TravelA()) << frames;
        EXPECT_FLOAT_EQ(fx->RendererB->localPosition.x, 1.5f - flight->TravelB()) << frames;
        EXPECT_FLOAT_EQ(fx->RendererA->localPosition.y, 1.5f);
        last = std::max(last, flight->TravelA());
    }
    // Guards against a loop that broke off at once and compared next to nothing.
    EXPECT_GT(frames, 5);
    EXPECT_GE(last, 7.f) << "out past the right edge";
    EXPECT_EQ(boosters->flight, nullptr) << "the rules ended their flight";
    // The rules are done with this flight, so its old address serves here as a lookup key and is
    // not read through.
    EXPECT_EQ(effects->Follower(flight), nullptr);
    ExpectAllGivenBack();
}

struct ComboCase {
    const char* name;
    const char* board;
    int x, y;
    EEffectPool pool;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ComboCase& c, std::ostream* os) {
    *os << c.name;
}

class FollowCombo : public FollowTimelines, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(FollowCombo, ItsEffectPlaysWhileTheRulesHoldTheBoardAndComesBack) {
    const ComboCase& c = GetParam();
    Start(c.board);
    gp.BoardTouchedAt(c.x, c.y);
    bool drawn = false;
    for (int n = 0; n < 900 && !gp.IsQuiet(); ++n) {
        Frames(1);
        // Latched, because the effect may be back in its pool before the rules go quiet. Exactly
        // one must be out: two at the same time would not count as drawn.
        drawn = drawn || Occupied(c.pool) == 1;
    }
    EXPECT_TRUE(drawn) << "the screen's effect followed the combination";
    ExpectAllGivenBack();
}

// A ball with a rocket and a ball alone expect the same pool, while two balls have one of their
// own. The case names become test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Combos, FollowCombo,
    ::testing::Values(
        ComboCase{"two_colour_balls", "R R R\nR CR CB\nB B B", 1, 1, EEffectPool::MultiColorBallEffect},
        ComboCase{"bomb_and_bomb", "R R R\nR BM BM\nB B B", 1, 1, EEffectPool::BombAndBombtEffect},
        ComboCase{"bomb_and_rocket", "R R R\nR BM RH\nB B B", 1, 1, EEffectPool::BombAndRocketEffect},
        ComboCase{"colour_ball_and_rocket", "R R R\nR CR RH\nB B B", 1, 1, EEffectPool::ColorBallEffect},
        ComboCase{"lone_colour_ball", "R R R\nB CR B\nB B R", 1, 1, EEffectPool::ColorBallEffect}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowTimelines, StoppingTheRulesEndsWhatTheScreenFollowed) {
    Start("R R R R R\nR RV R RH R\nR R R R R");
    gp.BoardTouchedAt(1, 1);
    gp.BoardTouchedAt(3, 1);
    Frames(2);
    // Both rockets fly at once, each with its own timeline, so the second touch must not replace
    // the first follower.
    EXPECT_EQ(effects->FollowingCount(), 2);
    screen->StopAllTasks();
    // Checked with no frame in between: stopping the tasks has to end the following at once, and
    // the 90 frames after it are for the trails.
    EXPECT_EQ(effects->FollowingCount(), 0);
    Frames(90);
    EXPECT_EQ(Occupied(EEffectPool::RocketEffetc), 0) << "given back once their trails ended";
}

} // namespace
} // namespace Velbo::Testing
