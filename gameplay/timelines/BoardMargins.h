#pragma once
// Cells of screen beyond each side of the board, as the game screen's layout measures them. What
// flies off the board (rockets) flies until it is one cell past them. Zero: the board fills the
// screen (no screen, or a test without one).
namespace Velbo {

struct BoardMargins {
    float above = 0.f;
    float under = 0.f;
    float right = 0.f;
    float left = 0.f;
};

} // namespace Velbo
