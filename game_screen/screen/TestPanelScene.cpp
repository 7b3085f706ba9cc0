/*
 * Builds the test panel's nodes and connects them to the game in two steps. AddTestPanel() creates
 * the hidden corner buttons and the inactive panel, stores the panel and its ease line in the
 * scene, and returns the buttons. WireTestPanel() takes those buttons, binds them to the game's
 * test methods and hands it the access code that MBGame::testPress() compares with the presses.
 */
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

TestPanelButtons AddTestPanel(Hud::MBHudLayout& L, Core::Node& hud, MBGame::Scene& scene) {
    using M = Hud::Metrics;
    using B = Hud::Box;
    TestPanelButtons b;
    // The hidden buttons: the top bar's two outer corners, nothing drawn.
    auto hidden = [&](const char* name, float x) {
        // Boxes are given by centre and size. With x = 0.07 and a width of 0.14 the first button
        // covers 0 to 0.14 of the screen width, and with 0.93 the second covers 0.86 to 1. The
        // rule captures x by value, so it does not depend on this call's locals.
        Core::Node* n = Hud::Place(L, hud, name, [x](const M& m) {
            return B{x * m.W, 0.12f * m.topH, 0.14f * m.W, 0.24f * m.topH};
        });
        return n->AddComponent<Core::Button>();
    };
    b.Press1 = hidden("TestPress1", 0.07f);
    b.Press2 = hidden("TestPress2", 0.93f);

    // Rows of the panel: a title, the ease line, five buttons.
    auto rowH = [](const M& m) { return 0.062f * m.H; };
    auto gap = [](const M& m) { return 0.012f * m.H; };
    // Seven rows with a gap above, below and between them: 7 * 0.062 + 8 * 0.012 = 0.53 of the
    // screen height. Adding a row means raising both counts.
    auto panelH = [=](const M& m) { return 7.f * rowH(m) + 8.f * gap(m); };
    auto rowY = [=](const M& m, int i) {
        // Row centres are measured from the panel's middle. In parts of the screen height, row 0
        // is at -0.265 + 0.012 + 0.031 = -0.222 and each row adds 0.074, so row 6 is at 0.222, as
        // far from the middle on the other side.
        return -panelH(m) / 2.f + gap(m) + rowH(m) / 2.f + static_cast<float>(i) * (rowH(m) + gap(m));
    };
    Core::Node* panel = Hud::Place(L, hud, "TestPanel", [=](const M& m) {
        return B{m.W / 2.f, 0.5f * m.H, 0.72f * m.U, panelH(m)};
    });
    auto* bg = panel->AddComponent<Core::UIImage>();
    bg->sprite = "Popup.Panel";
    bg->type = Core::UIImage::Type::Sliced;
    bg->sortingOrder = order(EZSortingEnum::POPUPS_0);
    bg->raycastTarget = true; // taps on the panel never reach the board
    const int over = order(EZSortingEnum::POPUPS_1);
    auto line = [=](int i) { return [=](const M& m) { return B{0.f, rowY(m, i), 0.72f * m.U, rowH(m)}; }; };
    Core::Text* title = Hud::Label(
        L, *panel, "Title", "Test panel", line(0), [=](const M& m) { return 0.5f * rowH(m); }, over);
    title->color = Hud::ThemeColour("UI.TextDark", {0.25f, 0.15f, 0.1f, 1.f});
    title->outlineWidth = 0.f;
    scene.TestEaseTxt = Hud::Label(
        L, *panel, "_TEST_EASE_TXT", "", line(1), [=](const M& m) { return 0.42f * rowH(m); }, over);
    scene.TestEaseTxt->color = title->color;
    scene.TestEaseTxt->outlineWidth = 0.f;
    // Rows 0 and 1 are taken by the title and the ease line. row() increments first, so the five
    // buttons get rows 2 to 6 in the order they are created below.
    int rows = 1;
    auto row = [&](const char* name, const char* sprite, const char* caption) {
        const int i = ++rows;
        return Hud::TextButton(
            L, *panel, name, sprite, caption,
            [=](const M& m) {
                return B{0.f, rowY(m, i), 0.8f * 0.72f * m.U, rowH(m)};
            },
            over);
    };
    b.StartMonkey = row("StartMonkey", "Button.Green", "Monkey test");
    b.StopMonkey = row("StopMonkey", "Button.Orange", "Stop monkey");
    b.Win = row("Win", "Button.Blue", "Win");
    b.TakeMoves = row("TakeMoves", "Button.Blue", "Take moves");
    b.Crash = row("Crash", "Button.Red", "Crash");
    // Starts inactive; testPress() toggles it when the code has been entered.
    panel->SetActive(false);
    scene.TestPanel = panel;
    return b;
}

// Each button pointer is used unchecked, so `b` must be the filled result of AddTestPanel(). The
// handlers keep a plain pointer to the game, which must therefore live as long as the buttons can
// be clicked.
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
    // Three cases: a valid code is stored, a missing setting leaves the panel shut silently, and a
    // malformed one also leaves it shut but prints a message. The message names the setting, not
    // its value.
    if (code && validCode(*code)) {
        game.PASS = *code;
    } else {
        // testPress() treats an empty PASS as no code at all, so no sequence of presses opens the
        // panel.
        game.PASS.clear();
        if (code)
            std::fprintf(stderr,
                         "velbo: settings: \"%s\" must be eight characters, each 1 or 2; the test "
                         "panel stays shut\n",
                         TEST_PANEL_CODE_SETTING);
    }
}

} // namespace Velbo
