// The game screen's bars and overlays when the screen changes size during a level (headless): what
// is up stays whole and centred, texts follow the bar strip, and the rules take the new distances.
#include <gtest/gtest.h>

#include <string>

#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/tests/GameScreenFixture.h"

namespace Velbo::ScreenTests {
namespace {

struct ScreenRect {
    float x0, y0, x1, y1; // screen pixels, y up
};

class HudResize : public GameScreenFixture {
  protected:
    Core::Node* Hud(const std::string& path) {
        Core::Node* n = screen->HudNode().Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    ScreenRect RectOf(const Core::Node& n) {
        Core::Vector3 c[4];
        n.GetComponent<Core::RectTransform>()->GetWorldCorners(c);
        const Core::Vector3 lo = screen->Camera().WorldToScreenPoint(c[0]);
        const Core::Vector3 hi = screen->Camera().WorldToScreenPoint(c[2]);
        return {lo.x, lo.y, hi.x, hi.y};
    }
    void Resize(int w, int h) {
        platform.Resize(w, h);
        platform.RunFrames(2);
    }
};

// An overlay shown while the window is resized: the end card, the booster banner, the first
// level's "clear" popup and the developer panel. Each stays inside the window, centred across it;
// the player's texts grow with the bar strip (1.5 times at 1920 x 1080: the strip is 810 of 540
// pixels). The developer panel sizes its rows from the height alone.
TEST_F(HudResize, OverlaysUpDuringAResizeStayWholeCentredAndReadable) {
    Start(MakeLevel(FourCells(), 5, {{EGOAL::RED_BRICK, 2}}));
    struct Overlay {
        const char* path;  // under the HUD
        const char* shown; // the node made active
        const char* text;  // a text on it that follows the strip, or null
    };
    const Overlay overlays[] = {
        {"EndCard", "EndCard", "EndCard/Title"},
        {"BoostActive", "BoostActive", "BoostActive/Title"},
        {"Toturial_Level1_Clear/Panel", "Toturial_Level1_Clear", "Toturial_Level1_Clear/Panel/Title"},
        {"TestPanel", "TestPanel", nullptr},
    };
    for (const Overlay& o : overlays) {
        SCOPED_TRACE(o.path);
        Resize(540, 960);
        Hud(o.shown)->SetActive(true);
        const float phoneText = o.text ? Hud(o.text)->GetComponent<Core::Text>()->fontSize : 0.f;
        for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{800, 1280}, std::pair{1920, 1080}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            Resize(w, h);
            const ScreenRect r = RectOf(*Hud(o.path));
            EXPECT_GE(r.x0, -0.5f);
            EXPECT_GE(r.y0, -0.5f);
            EXPECT_LE(r.x1, w + 0.5f);
            EXPECT_LE(r.y1, h + 0.5f);
            EXPECT_NEAR((r.x0 + r.x1) / 2.f, w / 2.f, 0.5f);
            if (o.text && w == 1920)
                EXPECT_NEAR(Hud(o.text)->GetComponent<Core::Text>()->fontSize, 1.5f * phoneText, 0.01f);
        }
        Hud(o.shown)->SetActive(false);
    }
}

// Drops and flights that start off screen measure from the screen now shown: a landscape window
// leaves more cells beside the board, and the rules take them at once.
TEST_F(HudResize, TheRulesTakeTheDistancesOfTheResizedScreen) {
    Start(MakeLevel(FourCells(), 5, {{EGOAL::RED_BRICK, 2}}));
    const BoardMargins phone = Game().Session().Margins;
    Resize(1280, 800);
    const MBGameLayout& layout = screen->Layout().Layout();
    const BoardMargins wide = Game().Session().Margins;
    EXPECT_EQ(wide.Left, layout.CellLeftToBoard);
    EXPECT_EQ(wide.Right, layout.CellRightBoard);
    EXPECT_EQ(wide.Above, layout.CellAboveBoard);
    EXPECT_EQ(wide.Under, layout.CellUnderBoard);
    EXPECT_GT(wide.Left, phone.Left + 1.f);
    // The board keeps its centring for the level's used cells (only the bottom row holds cells).
    const Core::Vector3 centred = screen->Layout().Board().localPosition;
    Resize(800, 1280);
    EXPECT_EQ(screen->Layout().Board().localPosition, centred);
    // And a tap still reaches the rules: the two reds go.
    TouchCell(0, 0);
    Settle();
    EXPECT_EQ(Game().Taps().size(), 1u);
}

} // namespace
} // namespace Velbo::ScreenTests
