#pragma once
// The move of a brick or booster onto the cell its group gathers on (and of a brick to its new
// cell in a shuffle): it recoils a quarter of a cell-scaled step away from the destination in half
// the duration (ease-out), then moves to the destination in the other half (ease-in, clamped so
// that it never passes it). One position per frame; the last is the destination exactly.
#include "board/ABSItem.h"
#include "core/Math.h"
#include "core/Task.h"

namespace Velbo {

class GatheringMove {
  public:
    GatheringMove(Core::Vector2 from, Core::Vector2 destination, float duration);

    // One frame of dt: answers true with this frame's Position(), false once the move has ended.
    bool Advance(float dt);
    Core::Vector2 Position() const { return _position; }

    // Moves the item frame by frame through ABSItem::SetPosition; once the item is released
    // the task ends without touching it again.
    static Core::Task MoveItem(ItemPtr item, Core::Vector2 destination, float duration);

  private:
    // One eased half, stepped as the UI's timed tweens step (the same values frame by frame), held
    // in place: a gathering makes one move per brick inside the tap.
    struct Half {
        Core::Vector2 start, end, diff;
        float duration = 0.f;
        float timer = 0.f;
        bool easeOut = false;
        enum : unsigned char { NOT_STARTED, RUNNING, END_GIVEN, FINISHED } phase = NOT_STARTED;
        bool Step(float dt, Core::Vector2& out);
    };

    Core::Vector2 _destination;
    bool _inSecondHalf = false;
    float _half;
    Core::Vector2 _position;
    Half _back;
    Half _gather;
};

} // namespace Velbo
