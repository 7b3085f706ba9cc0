#include "game_screen/screen/TestPanelScene.h"

#include <cstdio>
#include <exception>

#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "game_screen/screen/HudBuild.h"
#include "level/AppSettings.h"
#include "services/VBAnalytics.h"

namespace Velbo {

namespace {

int order(EZSortingEnum e) {
    return static_cast<int>(e);
}

// Eight presses, each "1" or "2"; anything else would never match and is refused loudly.
bool validCode(const std::string& code) {
    if (code.size() != 8) return false;
    for (const char c : code)
        if (c != '1' && c != '2') return false;
    return true;
}

} // namespace

TestPanelButtons AddTestPanel(Core::Node& hud, float W, float H, float topH, MBGame::Scene& scene) {
    TestPanelButtons b;
    // The hidden buttons: the top bar's two outer corners, nothing drawn.
    auto hidden = [&](const char* name, float x) {
        Core::Node* n = Hud::Place(hud, name, x, 0.12f * topH, 0.14f * W, 0.24f * topH);
        return n->AddComponent<Core::Button>();
    };
    b.Press1 = hidden("TestPress1", 0.07f * W);
    b.Press2 = hidden("TestPress2", 0.93f * W);

    const float pw = 0.72f * W, rowH = 0.062f * H, gap = 0.012f * H;
    const float ph = 7.f * rowH + 8.f * gap;
    Core::Node* panel = Hud::Place(hud, "TestPanel", W / 2.f, 0.5f * H, pw, ph);
    auto* bg = panel->AddComponent<Core::UIImage>();
    bg->sprite = "Popup.Panel";
    bg->type = Core::UIImage::Type::Sliced;
    bg->sortingOrder = order(EZSortingEnum::POPUPS_0);
    bg->raycastTarget = true; // taps on the panel never reach the board
    const int over = order(EZSortingEnum::POPUPS_1);
    float y = -ph / 2.f + gap + rowH / 2.f;
    Core::Text* title = Hud::Label(*panel, "Title", "Test panel", 0.f, y, pw, rowH, 0.5f * rowH, over);
    title->color = Hud::ThemeColour("UI.TextDark", {0.25f, 0.15f, 0.1f, 1.f});
    title->outlineWidth = 0.f;
    y += rowH + gap;
    scene.TestEaseTxt = Hud::Label(*panel, "_TEST_EASE_TXT", "", 0.f, y, pw, rowH, 0.42f * rowH, over);
    scene.TestEaseTxt->color = title->color;
    scene.TestEaseTxt->outlineWidth = 0.f;
    auto row = [&](const char* name, const char* sprite, const char* caption) {
        y += rowH + gap;
        return Hud::TextButton(*panel, name, sprite, caption, 0.f, y, 0.8f * pw, rowH, over);
    };
    b.StartMonkey = row("StartMonkey", "Button.Green", "Monkey test");
    b.StopMonkey = row("StopMonkey", "Button.Orange", "Stop monkey");
    b.Win = row("Win", "Button.Blue", "Win");
    b.TakeMoves = row("TakeMoves", "Button.Blue", "Take moves");
    b.Crash = row("Crash", "Button.Red", "Crash");
    panel->SetActive(false);
    scene.TestPanel = panel;
    return b;
}

void WireTestPanel(const TestPanelButtons& b, MBGame& game) {
    MBGame* g = &game;
    b.Press1->onClick = [g] { g->_TEST_press_1(); };
    b.Press2->onClick = [g] { g->_TEST_press_2(); };
    b.StartMonkey->onClick = [g] { g->_TEST_StartMonkeyTest(); };
    b.StopMonkey->onClick = [g] { g->_TEST_StopMonkeyTest(); };
    b.Win->onClick = [g] { g->_TEST_Win(); };
    b.TakeMoves->onClick = [g] { g->_TEST_TakeMoves(); };
    // The test crash goes where an unhandled error of a button would: to the crash reporter, as a
    // non-fatal report; the player's game goes on.
    b.Crash->onClick = [g] {
        try {
            g->_TEST_Crash();
        } catch (const std::exception& e) {
            VBAnalytics::Instance().LogException(e.what());
        }
    };
    const std::optional<std::string> code = AppSettings::Instance().Find(TEST_PANEL_CODE_SETTING);
    if (code && validCode(*code)) {
        game.PASS = *code;
    } else {
        game.PASS.clear();
        if (code)
            std::fprintf(stderr,
                         "velbo: settings: \"%s\" must be eight characters, each 1 or 2; the test "
                         "panel stays shut\n",
                         TEST_PANEL_CODE_SETTING);
    }
}

} // namespace Velbo
