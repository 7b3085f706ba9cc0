/*
 * Turns input events, which may come at any time between frames, into a state that holds for a
 * whole frame. The event methods queue what happened; BeginFrame moves the queues into the frame's
 * state and chooses one touch phase. Began goes before Ended, so a tap that falls between two
 * frames shows as Began in the first and Ended in the second.
 */
#include "core/Input.h"

#include <iterator>

namespace Core {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::None:
        return "none";
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    }
    return "?";
}

const char* NavKeyName(NavKey key) {
    static const char* const names[] = {"up",   "down", "left", "right", "page-up", "page-down",
                                        "home", "end",  "tab",  "enter", "space"};
    // A key added to the enum without a name here fails to compile.
    static_assert(std::size(names) == static_cast<size_t>(NavKey::Count));
    const auto i = static_cast<size_t>(key);
    return i < std::size(names) ? names[i] : "?";
}

void Input::PointerDown(Vector2 screen) {
    if (_down) return; // a second button while one is held is not a new finger
    _down = true;
    _downQueued = true;
    _raw = screen;
}

void Input::PointerMove(Vector2 screen) {
    if (!_down) return;
    _raw = screen;
    _moved = true;
}

void Input::PointerUp(Vector2 screen) {
    if (!_down) return;
    _down = false;
    _upQueued = true;
    _upAt = screen;
}

void Input::Key(NavKey k, KeyMod mod) {
    if (k == NavKey::Count) return;
    const unsigned bit = 1u << static_cast<int>(k);
    unsigned& queued = _keysQueued[Slot(mod)];
    // A second press of the same key waits for the frame after, and further ones merge into it:
    // three Tabs before a frame give two frames with Tab.
    if (queued & bit)
        _keysLater[Slot(mod)] |= bit;
    else
        queued |= bit;
}

void Input::BeginFrame() {
    _back = _backQueued;
    _backQueued = false;
    _wheel = _wheelQueued;
    _wheelQueued = 0.f;
    for (int m = 0; m < kMods; ++m) {
        _keys[m] = _keysQueued[m];
        _keysQueued[m] = _keysLater[m];
        _keysLater[m] = 0;
    }
    if (_downQueued) {
        // A new touch: Began now; a release that came with it waits for the next frame.
        _downQueued = false;
        // _raw already holds the moves made since the press, so they must not show as Moved in the
        // next frame.
        _moved = false;
        _phase = TouchPhase::Began;
        _position = _raw;
        return;
    }
    if (_upQueued) {
        _upQueued = false;
        _moved = false;
        _phase = TouchPhase::Ended;
        _position = _upAt;
        return;
    }
    // Ended lasts one frame, then None holds until the next press.
    if (_phase == TouchPhase::Ended || _phase == TouchPhase::None) {
        _phase = TouchPhase::None;
        return;
    }
    _phase = _moved ? TouchPhase::Moved : TouchPhase::Stationary;
    _position = _raw;
    _moved = false;
}

void Input::Reset() {
    *this = Input{};
}

} // namespace Core
