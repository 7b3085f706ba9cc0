/*
 * Feeds short text scripts to the driver and lets the window run frames until each script ends,
 * then compares the error text and what the game side saw. A button counts its clicks, a component
 * on the root logs touch phases, and late work added by single tests changes the scene or samples
 * input once a frame. Scripts are parsed whole before the first frame, so a malformed line is
 * refused up front, while a missing node is found only as the script runs. Coordinates in scripts
 * are logical window pixels with y down, unlike the world positions of the nodes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/Input.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "platform/sdl/ScriptDriver.h"
#include "platform/sdl/tests/SdlFixture.h"

namespace {

// Records the touch phase of every frame, as the game's screens read it.
struct PhaseLog : Core::Component {
    // Phases are joined by single spaces and frames without a touch add nothing, so idle waiting
    // leaves no trace and a click reads "began ended" however long the script goes on.
    std::string phases;
    void Update() override {
        const Core::TouchPhase p = Core::Engine::Current()->input().phase();
        if (p != Core::TouchPhase::None)
            phases += std::string(phases.empty() ? "" : " ") + Core::TouchPhaseName(p);
    }
};

class Script : public SdlTest::Window {
  protected:
    void SetUp() override {
        // This has to come first, because the lines after it hang nodes on the root that the base
        // fixture prepares.
        Window::SetUp();
        // A 40 x 40 button whose centre is at logical (60, 60), y down: world (60, 140).
        Core::Node* b = root.CreateChild("ok");
        b->localPosition = {60.f, 140.f, 0.f};
        b->AddComponent<Core::RectTransform>()->sizeDelta = {40.f, 40.f};
        b->AddComponent<Core::UIImage>()->sprite = "red";
        button = b->AddComponent<Core::Button>();
        button->onClick = [this] { ++fired; };
        log = root.AddComponent<PhaseLog>();
    }
    // Runs a script to its end; answers the driver's error ("" when it passed).
    std::string Run(const std::string& text) {
        // Each call gets a fresh driver on the same window, so the scene, the click count and the
        // phase log carry over from one script to the next within a test.
        Velbo::Sdl::ScriptDriver driver(window);
        std::string error;
        // The added word sets a script rejected on loading apart from one that failed while
        // running, and returning here means that no frame is run for it.
        if (!driver.LoadText(text, "t.script", error)) return "refused " + error;
        window.Run([&] { driver.BeforeFrame(); });
        return driver.error();
    }

    Core::Button* button = nullptr;
    PhaseLog* log = nullptr;
    // A running total over all scripts of a test, so a later check expects the sum of the clicks
    // so far.
    int fired = 0;
};

// The callback count and the button's own count are both checked, so a click that is registered
// but not passed on, or passed on twice, shows up.
TEST_F(Script, AClickOnAButtonFiresItOnce) {
    EXPECT_EQ(Run("click 60 60\nwait-frames 5\n"), "");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(button->clickCount, 1);
    EXPECT_EQ(log->phases, "began ended");
}

TEST_F(Script, APressThatBeganOnAnEarlierFrameIsNotANewTouch) {
    EXPECT_EQ(Run("press 60 60\nwait-frames 3\nrelease 60 60\nwait-frames 1\n"), "");
    // wait-frames 3 spans the frame of the press and two more.
    EXPECT_EQ(log->phases, "began stationary stationary ended");
    EXPECT_EQ(fired, 1);
}

// The button covers logical 40 to 80 both ways. The first click misses it altogether; the second
// touch starts on it but ends outside, which must not count as a click either.
TEST_F(Script, ClicksOffTheButtonAndReleasesElsewhereDoNotFire) {
    EXPECT_EQ(Run("click 150 150\npress 60 60\nrelease 150 20\nwait-frames 1\n"), "");
    EXPECT_EQ(fired, 0);
}

TEST_F(Script, TapNodeClicksTheCentreOfTheNamedNode) {
    EXPECT_EQ(Run("tap-node root/ok\nexpect-node root/ok\n"), "");
    EXPECT_EQ(fired, 1);
    // An unknown path is not a syntax error, so the message comes back without the "refused"
    // prefix.
    EXPECT_EQ(Run("tap-node root/gone\n"), "t.script:1: tap-node: no active node \"root/gone\"");
}

TEST_F(Script, ExpectNodeWaitsForTheNodeAndFailsWithItsLineNumber) {
    // The node appears on frame 10 (a task of the game would do the same).
    Core::Node* later = root.CreateChild("later");
    later->SetActive(false);
    int frames = 0;
    engine.AddLateWork([&] {
        // The equality holds for one frame only, so the node is switched on once, well within the
        // second that the script allows.
        if (++frames == 10) later->SetActive(true);
    });
    EXPECT_EQ(Run("# waits up to a second\nexpect-node root/later 1\n"), "");
    frames = 0;
    EXPECT_EQ(Run("wait-frames 1\n\nexpect-node root/missing 0.25\nquit\n"),
              "t.script:3: expect-node: \"root/missing\" is not active after 0.25 s");
}

TEST_F(Script, ExpectGoneWaitsForTheNodeToGoAndFailsWhenItStays) {
    // The node goes on frame 10.
    Core::Node* banner = root.CreateChild("banner");
    int frames = 0;
    engine.AddLateWork([&] {
        if (++frames == 10) banner->SetActive(false);
    });
    EXPECT_EQ(Run("expect-gone root/banner 1\n"), "");
    EXPECT_FALSE(banner->activeSelf());
    // No time is given and no such node was ever made, so the condition holds at once.
    EXPECT_EQ(Run("expect-gone root/nothing-here\n"), "") << "absent is gone";
    banner->SetActive(true);
    // Counting on from 100 can never meet 10 again, so the late work leaves the banner active and
    // the wait has to run out.
    frames = 100;
    EXPECT_EQ(Run("wait-frames 1\nexpect-gone root/banner 0.25\n"),
              "t.script:2: expect-gone: \"root/banner\" is still active after 0.25 s");
}

TEST_F(Script, BadLinesAreRefusedWithTheirLineNumberBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Several entries put a valid line before the bad one, to show that the number reported is
    // that of the faulty line. The 199 is one below the smallest side allowed, and 640.5 is
    // refused because a side must be whole.
    const Case cases[] = {
        {"clik 1 2", "t.script:1: unknown command \"clik\""},
        {"# comment\nclick 1", "t.script:2: click takes 2 arguments, got 1"},
        {"wait 1\nwait -1", "t.script:2: wait: \"-1\" is negative"},
        {"wait-frames 1.5", "t.script:1: wait-frames: \"1.5\" is not a whole number of frames"},
        {"expect-node a soon", "t.script:1: expect-node: \"soon\" is not a number"},
        {"expect-gone a -1", "t.script:1: expect-gone: \"-1\" is negative"},
        {"key NoSuchKey",
         "t.script:1: key: unknown key \"NoSuchKey\" (tab, shift+tab, enter, space, up, down, left, "
         "right, escape, or an SDL key name such as \"AC Back\")"},
        {"wait 0\nkey shift+nosuch", "t.script:2: key: unknown key \"shift+nosuch\" (tab, shift+tab, "
                                     "enter, space, up, down, left, right, escape, or an SDL key name "
                                     "such as \"AC Back\")"},
        {"key \"AC Back", "t.script:1: unclosed quote"},
        {"click 60 60\nquit now", "t.script:2: quit takes 0 arguments, got 1"},
        {"resize 640", "t.script:1: resize takes 2 arguments, got 1"},
        {"resize 640 199", "t.script:1: resize: \"199\" is not a window side (200 to 16384 pixels)"},
        {"resize 640.5 480", "t.script:1: resize: \"640.5\" is not a window side (200 to 16384 pixels)"},
        {"resize wide 480", "t.script:1: resize: \"wide\" is not a window side (200 to 16384 pixels)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.script), std::string("refused ") + c.error) << c.script;
    EXPECT_EQ(fired, 0); // the good first lines did not run either
}

// A resize reaches the camera before the next command runs, and clicks after it land where the
// window now shows things.
TEST_F(Script, ResizeGivesTheWindowAndTheCameraTheNewSizeBeforeTheNextCommand) {
    Core::Vector2Int seen;
    // Overwritten on every frame, so after the run it holds the camera size of the last one.
    engine.AddLateWork([&] { seen = {camera->pixelWidth(), camera->pixelHeight()}; });
    EXPECT_EQ(Run("resize 320 240\nexpect-node root/ok\n"), "");
    EXPECT_EQ(window.logicalWidth(), 320);
    EXPECT_EQ(window.logicalHeight(), 240);
    EXPECT_EQ(seen, (Core::Vector2Int{320, 240}));
    // The camera still shows 200 units of height, now over 240 pixels (1.2 a unit) about (100, 100):
    // the button's centre, world (60, 140), is at logical (112, 72).
    EXPECT_EQ(Run("click 60 60\nwait-frames 1\n"), "");
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Run("click 112 72\nwait-frames 1\n"), "");
    EXPECT_EQ(fired, 1);
    // Resize and click share one script here, so the click must already use the restored mapping,
    // in which (60, 60) is the centre again.
    EXPECT_EQ(Run("resize 200 200\nclick 60 60\nwait-frames 1\n"), "");
    EXPECT_EQ(fired, 2);
}

TEST_F(Script, KeysReachTheBackKey) {
    bool back = false;
    // The or keeps a press that is seen on one frame from being wiped by the frames after it. The
    // flag is cleared between the scripts so that Escape has to set it by itself.
    engine.AddLateWork([&] { back = back || engine.input().backPressed(); });
    EXPECT_EQ(Run("key \"AC Back\"\nwait-frames 1\n"), "");
    EXPECT_TRUE(back);
    back = false;
    EXPECT_EQ(Run("key Escape\nwait-frames 1\n"), "");
    EXPECT_TRUE(back);
}

// One string is stored for each frame that had a key. Two keys merged into one frame would shorten
// the list or join their names, and a key reported on two frames would lengthen it, so comparing
// the whole list catches both. The repeated tab and escape check that equal keys in a row stay
// separate.
TEST_F(Script, EachKeyReachesTheGameInAFrameOfItsOwn) {
    std::vector<std::string> frames;
    engine.AddLateWork([&] {
        const Core::Input& in = engine.input();
        std::string s = SdlTest::KeysOf(in);
        if (in.backPressed()) s += s.empty() ? "back" : " back";
        if (!s.empty()) frames.push_back(s);
    });
    EXPECT_EQ(Run("key tab\nkey tab\nkey shift+tab\nkey enter\nkey \"Keypad Enter\"\nkey space\n"
                  "key up\nkey down\nkey left\nkey right\nkey escape\nkey escape\nwait-frames 1\n"),
              "");
    const std::vector<std::string> want = {"tab", "tab",  "shift+tab", "enter", "enter", "space",
                                           "up",  "down", "left",      "right", "back",  "back"};
    EXPECT_EQ(frames, want);
    EXPECT_EQ(fired, 0); // keys are not clicks
}

TEST_F(Script, DumpSceneListsActiveNodesWithTheirScreenRectangles) {
    Velbo::Sdl::ScriptDriver driver(window);
    // One frame is run before the dump so that the scene has been through an update and a draw; no
    // script is loaded for it.
    window.RunFrame();
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    driver.DumpScene(f);
    // The position is at the end after writing, and C requires a reposition before a stream is
    // switched from writing to reading.
    std::rewind(f);
    std::string all;
    for (int ch; (ch = std::fgetc(f)) != EOF;)
        all += static_cast<char>(ch);
    std::fclose(f);
    std::istringstream lines(all);
    bool sawButton = false;
    for (std::string line; std::getline(lines, line);) {
        // Each line is a JSON value of its own; a malformed one makes the parser throw, which
        // fails the test.
        const auto j = nlohmann::json::parse(line);
        if (j["path"] == "root/ok") {
            sawButton = true;
            EXPECT_EQ(j["kind"], "button");
            EXPECT_EQ(j["sprite"], "red");
            // With its centre at (60, 60) and sides of 40, the button's left and top edges are
            // both 60 - 20 = 40.
            EXPECT_EQ(j["rect"], nlohmann::json::parse("[40.0, 40.0, 40.0, 40.0]"));
        }
    }
    // The checks in the loop run only when the button's line turns up, so without this an empty
    // dump would pass.
    EXPECT_TRUE(sawButton) << all;
}

} // namespace
