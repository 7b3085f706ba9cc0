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

// Desktop navigation keys (lists and scrolling screens); the game itself needs only the back key.
enum class NavKey : unsigned char { Up, Down, Left, Right, PageUp, PageDown, Home, End, Count };

const char* TouchPhaseName(TouchPhase phase);

class Input {
  public:
    TouchPhase phase() const { return _phase; }
    bool touchBegan() const { return _phase == TouchPhase::Began; }
    bool touchEnded() const { return _phase == TouchPhase::Ended; }
    bool touching() const { return _phase != TouchPhase::None; }
    Vector2 position() const { return _position; }
    bool backPressed() const { return _back; }
    // Mouse wheel steps this frame (positive away from the player, as scrolling up).
    float wheel() const { return _wheel; }
    bool keyPressed(NavKey k) const { return (_keys >> static_cast<int>(k)) & 1u; }

    // Back end side: events as they arrive, then BeginFrame once per frame before the game reads.
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void BackKey() { _backQueued = true; }
    void Wheel(float steps) { _wheelQueued += steps; }
    void Key(NavKey k) { _keysQueued |= 1u << static_cast<int>(k); }
    void BeginFrame();
    void Reset();

  private:
    TouchPhase _phase = TouchPhase::None;
    Vector2 _position;
    bool _back = false;
    float _wheel = 0.f, _wheelQueued = 0.f;
    unsigned _keys = 0, _keysQueued = 0;
    // Raw state gathered between frames.
    bool _down = false;       // the button is held now
    bool _downQueued = false; // went down since the last frame
    bool _upQueued = false;   // went up since the last frame
    bool _moved = false;
    bool _backQueued = false;
    Vector2 _raw, _upAt;
};

} // namespace Core
