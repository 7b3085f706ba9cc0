#pragma once
// The developer test panel of the game screen, built in code: two hidden buttons over the top
// bar's corners and the panel itself (hidden), its buttons bound to the screen's controller.
#include "game_screen/screen/MBGame.h"

namespace Core {
class Button;
class Node;
} // namespace Core

namespace Velbo {

namespace Hud {
class MBHudLayout;
}

struct TestPanelButtons {
    Core::Button* Press1 = nullptr;
    Core::Button* Press2 = nullptr;
    Core::Button* StartMonkey = nullptr;
    Core::Button* StopMonkey = nullptr;
    Core::Button* Crash = nullptr;
    Core::Button* Win = nullptr;
    Core::Button* TakeMoves = nullptr;
};

// The setting that holds the panel's access code.
inline constexpr const char* TEST_PANEL_CODE_SETTING = "game_test_panel_code";

// Builds the panel under `hud` (the bars' pixel space, placed by `layout`) into `scene`.
TestPanelButtons AddTestPanel(Hud::MBHudLayout& layout, Core::Node& hud, MBGame::Scene& scene);
// Binds the buttons to `game` and gives it the access code from the settings.
void WireTestPanel(const TestPanelButtons& buttons, MBGame& game);

} // namespace Velbo
