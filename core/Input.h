#pragma once
// What the player did this frame, filled by the back end in the input step of the frame: the first
// finger (the mouse's left button on the desktop), the back key (Escape) and the keyboard keys that
// play and navigate without a mouse.
//
// A touch has one phase per frame: Began in the frame it went down (the only frame a new touch is
// seen), then Moved or Stationary while held, Ended in the frame it went up, then None. A press and a
// release that arrive in the same frame are split over two frames, so no tap is lost.
// Positions are screen pixels with (0, 0) at the bottom-left, as Camera uses them.
#include "core/Math.h"

namespace Core {

enum class TouchPhase : unsigned char { None, Began, Moved, Stationary, Ended };

// Desktop keys: arrows and paging scroll lists and move the board's cursor; Tab walks a popup's
// buttons, Enter presses, Space taps. The game itself needs only touches and the back key.
enum class NavKey : unsigned char {
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Tab,
    Enter,
    Space,
    Count
};

// Modifiers held when a key went down. A press is seen under exactly the modifiers it came with, so
// Shift+Tab (back through the buttons) never also reads as Tab (forward).
enum class KeyMod : unsigned char { None = 0, Shift = 1 };

const char* TouchPhaseName(TouchPhase phase);
const char* NavKeyName(NavKey key);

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
    // True only in the frame the key went down with exactly these modifiers.
    bool keyPressed(NavKey k, KeyMod mod = KeyMod::None) const { return Has(_keys[Slot(mod)], k); }

    // Back end side: events as they arrive, then BeginFrame once per frame before the game reads.
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void BackKey() { _backQueued = true; }
    void Wheel(float steps) { _wheelQueued += steps; }
    // A second press of the same key before the frame waits for the next one, so none is lost.
    void Key(NavKey k, KeyMod mod = KeyMod::None);
    void BeginFrame();
    void Reset();

  private:
    TouchPhase _phase = TouchPhase::None;
    Vector2 _position;
    bool _back = false;
    float _wheel = 0.f, _wheelQueued = 0.f;
    static constexpr int kMods = 2;
    static int Slot(KeyMod mod) { return mod == KeyMod::Shift ? 1 : 0; }
    static bool Has(unsigned bits, NavKey k) { return (bits >> static_cast<int>(k)) & 1u; }
    unsigned _keys[kMods] = {}, _keysQueued[kMods] = {}, _keysLater[kMods] = {};
    // Raw state gathered between frames.
    bool _down = false;       // the button is held now
    bool _downQueued = false; // went down since the last frame
    bool _upQueued = false;   // went up since the last frame
    bool _moved = false;
    bool _backQueued = false;
    Vector2 _raw, _upAt;
};

} // namespace Core
