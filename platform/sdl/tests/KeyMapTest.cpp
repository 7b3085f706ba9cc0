/*
 * Checks how keyboard input is translated: scancodes to NavKey values, which of those repeat while
 * held, which key and modifier pairs switch the full screen, and how key names in scripts are
 * parsed. The tests call the mapping functions directly with tables of inputs and expected
 * answers, and open no window. NavKey::Count has two roles here: it is the answer for a key the
 * game does not read, and the upper bound when going through the real keys.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/sdl/KeyMap.h"

namespace {

using Core::NavKey;

TEST(KeyMap, DesktopKeysAreTheGameKeys) {
    struct Case {
        SDL_Scancode sc;
        NavKey key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_UP, NavKey::Up},
        {SDL_SCANCODE_DOWN, NavKey::Down},
        {SDL_SCANCODE_LEFT, NavKey::Left},
        {SDL_SCANCODE_RIGHT, NavKey::Right},
        {SDL_SCANCODE_PAGEUP, NavKey::PageUp},
        {SDL_SCANCODE_PAGEDOWN, NavKey::PageDown},
        {SDL_SCANCODE_HOME, NavKey::Home},
        {SDL_SCANCODE_END, NavKey::End},
        {SDL_SCANCODE_TAB, NavKey::Tab},
        {SDL_SCANCODE_RETURN, NavKey::Enter},
        {SDL_SCANCODE_KP_ENTER, NavKey::Enter},
        {SDL_SCANCODE_SPACE, NavKey::Space},
        // Keys the game does not read, Escape included: it is the back key, not a NavKey.
        {SDL_SCANCODE_A, NavKey::Count},
        {SDL_SCANCODE_ESCAPE, NavKey::Count},
        {SDL_SCANCODE_LSHIFT, NavKey::Count},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Velbo::Sdl::NavKeyFor(c.sc), c.key) << SDL_GetScancodeName(c.sc);
}

TEST(KeyMap, HeldEnterAndSpacePressOnceWhileMovingKeysRepeat) {
    // Runs up to Count, so a NavKey added before it is covered without a change here, and is
    // expected to repeat unless the condition below names it.
    for (int k = 0; k < static_cast<int>(NavKey::Count); ++k) {
        const auto key = static_cast<NavKey>(k);
        EXPECT_EQ(Velbo::Sdl::KeyRepeats(key), key != NavKey::Enter && key != NavKey::Space)
            << Core::NavKeyName(key);
    }
}

TEST(KeyMap, F11AndAltEnterAloneSwitchTheFullScreen) {
    struct Case {
        SDL_Scancode sc;
        unsigned mod;
        bool toggles;
    };
    // Either Alt works with either Enter key. Enter alone or with Shift does not switch, nor does
    // Alt with another key.
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, true},       {SDL_SCANCODE_RETURN, KMOD_LALT, true},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},  {SDL_SCANCODE_RETURN, KMOD_NONE, false},
        {SDL_SCANCODE_RETURN, KMOD_LSHIFT, false}, {SDL_SCANCODE_TAB, KMOD_LALT, false},
        {SDL_SCANCODE_F10, KMOD_NONE, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Velbo::Sdl::IsFullscreenToggle(c.sc, c.mod), c.toggles)
            << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
}

TEST(ScriptKeyNames, TheShortNamesAndSdlNamesParse) {
    struct Case {
        const char* name;
        SDL_Scancode sc;
        bool shift;
    };
    // The shift prefix and the short names are accepted in more than one letter case, and SDL's
    // own names may contain a space. The prefix ends up in the shift flag, not in the scancode.
    const Case cases[] = {
        {"tab", SDL_SCANCODE_TAB, false},
        {"shift+tab", SDL_SCANCODE_TAB, true},
        {"Shift+Tab", SDL_SCANCODE_TAB, true},
        {"enter", SDL_SCANCODE_RETURN, false},
        {"space", SDL_SCANCODE_SPACE, false},
        {"up", SDL_SCANCODE_UP, false},
        {"down", SDL_SCANCODE_DOWN, false},
        {"left", SDL_SCANCODE_LEFT, false},
        {"right", SDL_SCANCODE_RIGHT, false},
        {"escape", SDL_SCANCODE_ESCAPE, false},
        {"Escape", SDL_SCANCODE_ESCAPE, false},
        {"AC Back", SDL_SCANCODE_AC_BACK, false},
        {"Keypad Enter", SDL_SCANCODE_KP_ENTER, false},
        {"shift+down", SDL_SCANCODE_DOWN, true},
    };
    for (const Case& c : cases) {
        // Fresh for each name, so a shift flag left by one case cannot satisfy the next.
        Velbo::Sdl::ScriptKey k;
        std::string error;
        ASSERT_TRUE(Velbo::Sdl::ParseScriptKey(c.name, k, error)) << c.name << ": " << error;
        EXPECT_EQ(k.scancode, c.sc) << c.name;
        EXPECT_EQ(k.shift, c.shift) << c.name;
    }
}

TEST(ScriptKeyNames, UnknownNamesAreRefusedNamingTheKey) {
    // A prefix with nothing after it, a prefix before an unknown key, an empty name, and a
    // modifier other than shift are all refused.
    for (const char* name : {"NoSuchKey", "shift+", "shift+nosuch", "", "ctrl+tab"}) {
        Velbo::Sdl::ScriptKey k;
        std::string error;
        EXPECT_FALSE(Velbo::Sdl::ParseScriptKey(name, k, error)) << name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The message must quote the name as given, prefix included, and the rest of its
        // list of keys is free to change.
        EXPECT_EQ(error.rfind(std::string("unknown key \"") + name + "\" (tab, shift+tab, enter", 0), 0u)
            << error;
    }
}

} // namespace
