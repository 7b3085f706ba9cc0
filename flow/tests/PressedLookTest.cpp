// The pressed look of the popups' buttons: held down they shrink and darken, let go (on them or
// off them) or hidden while held they come back exactly as they were, unless an animation of their
// own changed them meanwhile.
#include <string>

#include "core/widgets/Graphic.h"
#include "flow/MBStartGame.h"
#include "flow/tests/PopupsFixture.h"
#include "ui/popups/PressedLook.h"

namespace Velbo::FlowTest {
namespace {

using EState = MBStartGame::EState;

class PressedLookTest : public PopupsFixture {
  protected:
    PressedLookTest() {
        popup = popups->StartGame;
        popup->SUBoost = &chosen;
        popup->SetData(3, MBStartGame::EPopupType::MAP);
        popup->node()->SetActive(true);
        popup->StartTask(popup->Play());
        Frames(ENTRANCE_FRAMES);
    }
    static Core::Vector2 ScreenOf(const Core::Button* b) {
        const Core::Vector3 w = b->node()->position();
        return {w.x + 270.f, w.y + 480.f};
    }
    void Down(const Core::Button* b) {
        engine.input().PointerDown(ScreenOf(b));
        platform.RunFrame();
    }
    void Up(Core::Vector2 at) {
        engine.input().PointerUp(at);
        platform.RunFrame();
    }
    static Core::Colour Colour(const Core::Button* b) {
        return b->node()->GetComponent<Core::UIImage>()->color;
    }

    MBStartGame* popup = nullptr;
    std::map<IAP::EGoods, bool> chosen;
};

TEST_F(PressedLookTest, AHeldButtonShrinksAndDarkensAndComesBackWhenLetGo) {
    ASSERT_EQ(popup->State, EState::IDLE);
    // A text button, an icon button and the close button, all built by the same helper.
    for (const char* name : {"Go", "RocketBoost", "Close"}) {
        SCOPED_TRACE(name);
        Core::Button* b = ButtonIn(popup->PopupContainer, name);
        ASSERT_NE(b, nullptr);
        const auto* look = b->node()->GetComponent<UI::PressedLook>();
        ASSERT_NE(look, nullptr);
        const Core::Vector3 scale = b->node()->localScale;
        const Core::Colour colour = Colour(b);

        Down(b);
        EXPECT_TRUE(look->Shown());
        EXPECT_FLOAT_EQ(b->node()->localScale.x, scale.x * UI::PressedLook::SCALE);
        EXPECT_FLOAT_EQ(b->node()->localScale.y, scale.y * UI::PressedLook::SCALE);
        EXPECT_FLOAT_EQ(Colour(b).r, colour.r * UI::PressedLook::SHADE);
        EXPECT_FLOAT_EQ(Colour(b).a, colour.a) << "darker, not more transparent";
        Frames(5);
        EXPECT_TRUE(look->Shown()) << "as long as it is held";
        EXPECT_FLOAT_EQ(b->node()->localScale.x, scale.x * UI::PressedLook::SCALE)
            << "shrunk once, not each frame";

        // Let go far off the button: no click, and the look goes all the same.
        Up({5.f, 5.f});
        EXPECT_FALSE(look->Shown());
        EXPECT_FLOAT_EQ(b->node()->localScale.x, scale.x);
        EXPECT_FLOAT_EQ(Colour(b).r, colour.r);
        EXPECT_EQ(popup->State, EState::IDLE);
    }
}

TEST_F(PressedLookTest, LettingGoOnTheButtonClicksItAndHidingItWhileHeldRestoresIt) {
    Core::Button* go = ButtonIn(popup->PopupContainer, "Go");
    ASSERT_NE(go, nullptr);
    const Core::Vector3 scale = go->node()->localScale;
    Down(go);
    Up(ScreenOf(go));
    EXPECT_EQ(popup->State, EState::PLAY_CLICKED);
    EXPECT_FLOAT_EQ(go->node()->localScale.x, scale.x);

    // Held while the owner closes the popup: opened again, the button is its old self.
    popup->node()->SetActive(false);
    popup->node()->SetActive(true);
    popup->StartTask(popup->Play());
    Frames(ENTRANCE_FRAMES);
    Down(go);
    ASSERT_TRUE(go->node()->GetComponent<UI::PressedLook>()->Shown());
    popup->node()->SetActive(false);
    EXPECT_FLOAT_EQ(go->node()->localScale.x, scale.x);
    EXPECT_FLOAT_EQ(Colour(go).g, 1.f);
    popup->node()->SetActive(true);
    EXPECT_FALSE(go->node()->GetComponent<UI::PressedLook>()->Shown());
    Up(ScreenOf(go));
}

TEST_F(PressedLookTest, AnAnimationThatMovesTheHeldButtonKeepsItsOwnScaleAndColour) {
    Core::Button* go = ButtonIn(popup->PopupContainer, "Go");
    ASSERT_NE(go, nullptr);
    Down(go);
    // A pulse of the button's own scales and fades it while it is held.
    go->node()->localScale = {1.1f, 1.1f, 1.f};
    go->node()->GetComponent<Core::UIImage>()->color = {1.f, 1.f, 1.f, 0.5f};
    Up({5.f, 5.f});
    EXPECT_FLOAT_EQ(go->node()->localScale.x, 1.1f) << "not put back to the scale before the press";
    EXPECT_FLOAT_EQ(Colour(go).a, 0.5f);
    EXPECT_FALSE(go->node()->GetComponent<UI::PressedLook>()->Shown());
}

} // namespace
} // namespace Velbo::FlowTest
