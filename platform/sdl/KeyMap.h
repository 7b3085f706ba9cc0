#pragma once
// Which game keys the desktop's keys are, and the key names input scripts use.
#include <string>

#include "core/Input.h"

namespace Velbo::Sdl {

// The game key an SDL scancode stands for; NavKey::Count for keys the game does not read. Return and
// the keypad's Enter are both Enter.
Core::NavKey NavKeyFor(int scancode);

// Whether holding the key down keeps pressing it: moving and paging keys repeat, Enter and Space press
// once however long they are held, so a held Enter never buys twice.
bool KeyRepeats(Core::NavKey key);

// F11 and Alt+Enter switch between the window and the full screen, as desktop games do.
bool IsFullscreenToggle(int scancode, unsigned modifiers);

struct ScriptKey {
    int scancode = 0;
    bool shift = false;
};

// A script's key name: tab, shift+tab, enter, space, up, down, left, right, escape, or any SDL key
// name ("AC Back", "Keypad Enter"), each optionally after "shift+". Case does not matter. False with
// the reason in `error` for a name no key has.
bool ParseScriptKey(const std::string& name, ScriptKey& out, std::string& error);

} // namespace Velbo::Sdl
