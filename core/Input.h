#pragma once
// What the player did this frame, filled by the back end in the input step of the frame: the first
// finger (the mouse's left button on the desktop) and the back key (Escape).
//
// A touch has one phase per frame: Began in the frame it went down (the only frame a new touch is
// seen), then Moved or Stationary while held, Ended in the frame it went up, then None. A press and a
// release that arrive in the same frame are split over two frames, so no tap is lost.
// Positions are screen pixels with (0, 0) at the bottom-left, as Camera uses them.
#include "core/Math.h"

namespace Core {

enum class TouchPhase : unsigned char { None, Began, Moved, Stationary, Ended };

const char* TouchPhaseName(TouchPhase phase);

class Input {
  public:
    TouchPhase phase() const { return _phase; }
    bool touchBegan() const { return _phase == TouchPhase::Began; }
    bool touchEnded() const { return _phase == TouchPhase::Ended; }
    bool touching() const { return _phase != TouchPhase::None; }
    Vector2 position() const { return _position; }
    bool backPressed() const { return _back; }

    // Back end side: events as they arrive, then BeginFrame once per frame before the game reads.
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void BackKey() { _backQueued = true; }
    void BeginFrame();
    void Reset();

  private:
    TouchPhase _phase = TouchPhase::None;
    Vector2 _position;
    bool _back = false;
    // Raw state gathered between frames.
    bool _down = false;      // the button is held now
    bool _downQueued = false; // went down since the last frame
    bool _upQueued = false;   // went up since the last frame
    bool _moved = false;
    bool _backQueued = false;
    Vector2 _raw, _upAt;
};

} // namespace Core
