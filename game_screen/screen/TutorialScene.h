#pragma once
// The first level's tutorial looks, built in code: the tap hint under the top bar, the hand over
// the board (its "hand_click" press), the "clear" popup with its continue button and the arrow at
// the moves counter.
#include "game_screen/screen/MBGame.h"

namespace Core {
class Button;
class Node;
} // namespace Core

namespace Velbo {

namespace Hud {
class MBHudLayout;
}

// Builds the looks into `scene`: the hint, popup and arrow under `hud` (the bars' pixel space,
// placed by `layout`), the hand under `board`. Answers the continue button.
Core::Button* AddTutorial(Hud::MBHudLayout& layout, Core::Node& hud, Core::Node& board, MBGame::Scene& scene);

} // namespace Velbo
