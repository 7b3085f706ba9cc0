/*
 * Queues key presses on a Core::Input and checks which frame reports them. A press given to Key()
 * stays invisible until the next BeginFrame(), shows for that one frame and is gone after the
 * following one. Seen() turns the whole state of a frame into one string, so a stray key fails a
 * test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Input.h"

namespace {

using Core::KeyMod;
using Core::NavKey;

// Every key and modifier the frame sees, as "tab shift+tab".
std::string Seen(const Core::Input& in) {
    // Keys come out in NavKey order, plain before shifted, whatever order they were pressed in;
    // the expected strings below depend on that.
    std::string s;
    for (int k = 0; k < static_cast<int>(NavKey::Count); ++k)
        for (const KeyMod m : {KeyMod::None, KeyMod::Shift})
            if (in.keyPressed(static_cast<NavKey>(k), m))
                s += std::string(s.empty() ? "" : " ") + (m == KeyMod::Shift ? "shift+" : "") +
                     Core::NavKeyName(static_cast<NavKey>(k));
    return s;
}

TEST(Keys, EachKeyIsDownOnlyInTheFrameItWentDownAndAlone) {
    for (int k = 0; k < static_cast<int>(NavKey::Count); ++k) {
        const auto key = static_cast<NavKey>(k);
        Core::Input in;
        in.BeginFrame();
        EXPECT_EQ(Seen(in), "");
        in.Key(key);
        EXPECT_EQ(Seen(in), "") << "seen before its frame";
        in.BeginFrame();
        EXPECT_EQ(Seen(in), Core::NavKeyName(key));
        in.BeginFrame();
        EXPECT_EQ(Seen(in), "") << Core::NavKeyName(key) << " lasted past its frame";
    }
}

TEST(Keys, ShiftTabIsNotTabAndBothCanComeInOneFrame) {
    struct Case {
        const char* name;
        bool plain, shifted;
        const char* seen;
    };
    const Case cases[] = {
        {"tab", true, false, "tab"},
        {"shift+tab", false, true, "shift+tab"},
        {"both", true, true, "tab shift+tab"},
    };
    for (const Case& c : cases) {
        Core::Input in;
        if (c.plain) in.Key(NavKey::Tab);
        if (c.shifted) in.Key(NavKey::Tab, KeyMod::Shift);
        in.BeginFrame();
        EXPECT_EQ(Seen(in), c.seen) << c.name;
        EXPECT_EQ(in.keyPressed(NavKey::Tab), c.plain) << c.name;
        EXPECT_EQ(in.keyPressed(NavKey::Tab, KeyMod::Shift), c.shifted) << c.name;
    }
}

TEST(Keys, ASecondPressBeforeTheFrameIsSeenInTheNextFrame) {
    Core::Input in;
    in.Key(NavKey::Down);
    in.Key(NavKey::Down);
    // One press of each key fits in a frame: the second Down is held back, but Enter, queued after
    // it, still comes through with the first Down.
    in.Key(NavKey::Enter);
    in.BeginFrame();
    EXPECT_EQ(Seen(in), "down enter");
    in.Key(NavKey::Left); // arrives while the second Down still waits
    in.BeginFrame();
    EXPECT_EQ(Seen(in), "down left");
    in.BeginFrame();
    EXPECT_EQ(Seen(in), "");
}

TEST(Keys, ResetDropsQueuedPresses) {
    Core::Input in;
    in.Key(NavKey::Space);
    // A repeat would otherwise surface in the second frame, which is why both frames are checked.
    in.Key(NavKey::Space);
    in.Reset();
    in.BeginFrame();
    EXPECT_EQ(Seen(in), "");
    in.BeginFrame();
    EXPECT_EQ(Seen(in), "");
}

} // namespace
