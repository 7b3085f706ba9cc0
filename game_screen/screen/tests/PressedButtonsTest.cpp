// The game screen's buttons show a press: held down, a booster button shrinks and its round plate
// darkens, and so does the end card's button; let go (off the button or on it, which clicks) they
// come back as they were.
#include <gtest/gtest.h>

#include <functional>

#include "core/Camera.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "game_screen/flows/EndCardPopup.h"
#include "game_screen/screen/tests/GameScreenFixture.h"
#include "ui/popups/PressedLook.h"

namespace Velbo {
namespace {

using ScreenTests::FourCells;
using ScreenTests::MakeLevel;

class PressedButtonsTest : public ScreenTests::GameScreenFixture {
  protected:
    Core::Vector2 ScreenOf(const Core::Node& n) {
        const Core::Vector3 s = screen->Camera().WorldToScreenPoint(n.position());
        return {s.x, s.y};
    }
    // Holds the button down, checks its pressed look on `image`, lets go at `release` (the button's
    // middle when not given) and checks it is back; answers the clicks it got.
    int ExpectPressedLook(Core::Button& button, Core::UIImage& image,
                          const Core::Vector2* release = nullptr) {
        Core::Node& n = *button.node();
        const Core::Vector3 scale = n.localScale;
        const Core::Colour colour = image.color;
        const Core::Vector2 at = ScreenOf(n);
        int clicks = 0;
        const std::function<void()> own = button.onClick;
        button.onClick = [&clicks, own] {
            ++clicks;
            if (own) own();
        };
        engine.input().PointerDown(at);
        platform.RunFrame();
        EXPECT_TRUE(button.pressed());
        EXPECT_FLOAT_EQ(n.localScale.x, scale.x * UI::PressedLook::SCALE);
        EXPECT_FLOAT_EQ(n.localScale.y, scale.y * UI::PressedLook::SCALE);
        EXPECT_FLOAT_EQ(image.color.r, colour.r * UI::PressedLook::SHADE);
        EXPECT_FLOAT_EQ(image.color.a, colour.a) << "darkened, not faded";
        if (release) {
            engine.input().PointerMove(*release);
            platform.RunFrame();
        }
        engine.input().PointerUp(release ? *release : at);
        platform.RunFrame();
        EXPECT_EQ(n.localScale, scale);
        EXPECT_EQ(image.color, colour);
        button.onClick = own;
        return clicks;
    }
};

TEST_F(PressedButtonsTest, BoosterButtonsShrinkAndDarkenTheirPlateWhileHeld) {
    Start(MakeLevel(FourCells(), 10, {{EGOAL::RED_BRICK, 2}}));
    Settle();
    const Core::Node* boosts = screen->Root().Find("HUD/Boosts");
    ASSERT_NE(boosts, nullptr);
    ASSERT_EQ(boosts->children().size(), 4u);
    for (Core::Node* boost : boosts->children()) {
        SCOPED_TRACE(boost->Find("Icon")->GetComponent<Core::UIImage>()->sprite);
        auto* button = boost->GetComponent<Core::Button>();
        auto* plate = boost->Find("Button")->GetComponent<Core::UIImage>();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(plate, nullptr);
        // Let go over the board, so no booster's flow starts and the next press meets a quiet screen.
        const Core::Vector2 off = ScreenOf(*screen->Root().Find("HUD/TxtLevel"));
        EXPECT_EQ(ExpectPressedLook(*button, *plate, &off), 0);
    }
}

TEST_F(PressedButtonsTest, TheEndCardButtonShrinksAndDarkensWhileHeld) {
    Start(MakeLevel(FourCells(), 1, {{EGOAL::RED_BRICK, 2}}));
    TouchCell(0, 0);
    ASSERT_TRUE(RunUntil([&] { return screen->EndCard().Shown(); }, 3600));
    platform.RunFrames(30); // the card's entrance
    Core::Button* primary = screen->EndCard().Primary;
    ASSERT_TRUE(primary->node()->activeInHierarchy());
    EXPECT_EQ(ExpectPressedLook(*primary, *primary->node()->GetComponent<Core::UIImage>()), 1);
}

} // namespace
} // namespace Velbo
