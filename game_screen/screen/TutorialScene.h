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

// Builds the looks into `scene`: the hint, popup and arrow under `hud` (pixels, W x H, top bar
// topH high, the moves counter at movesX), the hand under `board`. Answers the continue button.
Core::Button* AddTutorial(Core::Node& hud, Core::Node& board, float W, float H, float topH, float movesX,
                          MBGame::Scene& scene);

} // namespace Velbo
