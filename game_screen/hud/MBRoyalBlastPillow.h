#pragma once
// The winning streak's banner on the game screen: at the start of a level played at a stage it
// slides in over the board with the stage's crown and its free rockets and bombs, the prizes fly
// off it onto the board, and it slides out. A child of the board frame, in cell units.
#include <array>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Task.h"

namespace Core {
class Node;
}

namespace Velbo {

class MBRoyalBlastPillow : public Core::Component {
  public:
    struct PairPrizes {
        Core::Node* Rocket = nullptr;
        Core::Node* Bomb = nullptr;
    };

    static constexpr float MOVE_SECONDS = 1.f;

    std::array<Core::Node*, 3> GOCrowns{}; // stage 1, 2, 3
    PairPrizes GOPrizesA, GOPrizesB, GOPrizesC;
    float Width = 6.f; // of the banner, in cells
    // Cells of screen left and right of the board (the layout's margins), for the way in and out.
    float CellLeftToBoard = 0.f;
    float CellRightBoard = 0.f;

    // A level starts: the banner is hidden.
    void BeforeEnter();
    // The board frame's offset that centres the level's cells; the banner stays on the screen's middle.
    void UpdateShift(Core::Vector3 localPosition) { _shift = localPosition; }
    // Shows the crown of `stage` and its prize pairs and slides the banner in from the left.
    Core::Task PlayIn(int stage);
    // Slides the banner out to the right and hides it.
    Core::Task PlayOut();

    // Where the banner rests while the prizes fly (its local position).
    Core::Vector3 RestPosition() const;

  private:
    Core::Task move(float fromX, float toX, bool in);
    Core::Vector3 _shift;
};

} // namespace Velbo
