/*
 * Turns SDL scancodes into the game's navigation keys, and key names from scripts into scancodes.
 * The two directions meet at Enter: the script name "enter" gives the main Return key, which
 * NavKeyFor reads as Enter. Nothing is kept between calls.
 */
#include "platform/sdl/KeyMap.h"

#include <SDL.h>

#include <strings.h>

namespace Velbo::Sdl {

Core::NavKey NavKeyFor(int scancode) {
    using K = Core::NavKey;
    switch (scancode) {
    case SDL_SCANCODE_UP:
        return K::Up;
    case SDL_SCANCODE_DOWN:
        return K::Down;
    case SDL_SCANCODE_LEFT:
        return K::Left;
    case SDL_SCANCODE_RIGHT:
        return K::Right;
    case SDL_SCANCODE_PAGEUP:
        return K::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return K::PageDown;
    case SDL_SCANCODE_HOME:
        return K::Home;
    case SDL_SCANCODE_END:
        return K::End;
    case SDL_SCANCODE_TAB:
        return K::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
        return K::Enter;
    case SDL_SCANCODE_SPACE:
        return K::Space;
    default:
        return K::Count;
    }
}

bool KeyRepeats(Core::NavKey key) {
    return key != Core::NavKey::Enter && key != Core::NavKey::Space;
}

// KMOD_ALT holds the bits of both Alt keys, so either one is enough. F11 counts with any
// modifiers, while Enter without Alt gives false and stays a game key.
bool IsFullscreenToggle(int scancode, unsigned modifiers) {
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    return scancode == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT));
}

bool ParseScriptKey(const std::string& name, ScriptKey& out, std::string& error) {
    static constexpr char kShift[] = "shift+";
    // sizeof counts the closing zero as well: 7 - 1 = 6 characters.
    constexpr size_t kShiftLen = sizeof kShift - 1;
    std::string key = name;
    // Cleared first, so that a shift from an earlier parse does not linger.
    out = ScriptKey{};
    // The name must be longer than the prefix: "SHIFT+Tab" becomes Tab with shift, while "shift+"
    // alone is looked up whole and found to be no key.
    if (key.size() > kShiftLen && strncasecmp(key.c_str(), kShift, kShiftLen) == 0) {
        out.shift = true;
        key = key.substr(kShiftLen);
    }
    // SDL calls the main Enter key "Return"; scripts say what the player presses.
    SDL_Scancode sc =
        strcasecmp(key.c_str(), "enter") == 0 ? SDL_SCANCODE_RETURN : SDL_GetScancodeFromName(key.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) {
        // Quotes the name as the script wrote it, prefix included, not the shortened key.
        error = "unknown key \"" + name +
                "\" (tab, shift+tab, enter, space, up, down, left, right, escape, or an SDL key name "
                "such as \"AC Back\")";
        return false;
    }
    out.scancode = sc;
    return true;
}

} // namespace Velbo::Sdl
