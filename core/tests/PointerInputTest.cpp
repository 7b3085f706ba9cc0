/*
 * Drives pointer input from raw events to button clicks. The phase tests feed events straight into
 * an Input and read it back after BeginFrame. The Taps fixture adds an engine, a camera and an
 * input hook, so an event queued by Press or Release reaches a button only when a frame runs. Its
 * tests therefore queue events, run frames, then read the string that the onClick handlers append
 * to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Input.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/PointerInput.h"
#include "core/widgets/RectTransform.h"

namespace {

TEST(TouchPhases, OneBeganPerPressAndReleasesAreNeverLost) {
    // Each step: events before the frame, then the phase the frame sees.
    enum Ev { None, Down, Up, DownUp, Move };
    struct Step {
        Ev ev;
        Core::TouchPhase phase;
    };
    using P = Core::TouchPhase;
    // One Input runs through all rows, so each phase depends on the rows before it. DownUp
    // delivers press and release ahead of a single frame: that frame reports Began, the next one,
    // with no new event, Ended, and the one after that None.
    const Step steps[] = {
        {None, P::None},  {Down, P::Began},      {None, P::Stationary},
        {Move, P::Moved}, {Down, P::Stationary}, // a second press while held is no new touch
        {Up, P::Ended},   {None, P::None},       {DownUp, P::Began},
        {None, P::Ended}, {None, P::None},
    };
    Core::Input in;
    int i = 0;
    for (const Step& s : steps) {
        if (s.ev == Down || s.ev == DownUp) in.PointerDown({1.f, 2.f});
        if (s.ev == Move) in.PointerMove({5.f, 6.f});
        if (s.ev == Up || s.ev == DownUp) in.PointerUp({7.f, 8.f});
        in.BeginFrame();
        EXPECT_EQ(in.phase(), s.phase) << "step " << i << " saw " << Core::TouchPhaseName(in.phase());
        ++i;
    }
}

TEST(TouchPhases, BackKeyLastsOneFrame) {
    Core::Input in;
    in.BackKey();
    in.BeginFrame();
    EXPECT_TRUE(in.backPressed());
    in.BeginFrame();
    EXPECT_FALSE(in.backPressed());
}

// A 100 x 100 pixel screen seen one world unit per pixel, origin at the bottom-left.
class Taps : public ::testing::Test {
  protected:
    Taps() {
        engine.AddRoot(&root);
        Core::Node* camNode = root.CreateChild("camera");
        camNode->localPosition = {50.f, 50.f, -10.f};
        auto* cam = camNode->AddComponent<Core::Camera>();
        // Half the view height: 50 above and below a camera at y 50 shows y 0 to 100 on 100
        // pixels, so pixel and world coordinates are the same numbers.
        cam->orthographicSize = 50.f;
        cam->SetScreenSize(100, 100);
        cam->MakeMain();
        // BeginFrame has to come first: it turns the queued events into the phase that
        // DispatchPointer then acts on.
        engine.SetInputHook([this] {
            engine.input().BeginFrame();
            Core::DispatchPointer(engine, engine.input());
        });
    }
    // The button reaches 10 units either side of its centre. name is captured as a bare pointer,
    // so the text must outlive the button, as string literals do. Pass n when the test has to
    // control the node's lifetime.
    Core::Button* MakeButton(const char* name, Core::Vector2 centre, int order, Core::Node* n = nullptr) {
        if (!n) n = root.CreateChild(name);
        auto* rt = n->AddComponent<Core::RectTransform>();
        rt->sizeDelta = {20.f, 20.f};
        n->localPosition = {centre.x, centre.y, 0.f};
        n->AddComponent<Core::UIImage>()->sortingOrder = order;
        auto* b = n->AddComponent<Core::Button>();
        b->onClick = [this, name] { clicks += name; };
        return b;
    }
    void Press(float x, float y) { engine.input().PointerDown({x, y}); }
    void Release(float x, float y) { engine.input().PointerUp({x, y}); }

    // root is declared after engine and so destroyed before it, which lets the node tree go while
    // its engine still exists.
    Core::Engine engine;
    Core::Node root{"root"};
    std::string clicks;
};

TEST_F(Taps, AClickFiresOnceOnRelease) {
    Core::Button* b = MakeButton("a", {50.f, 50.f}, 0);
    Press(50.f, 50.f);
    engine.RunFrame();
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(b->clickCount, 0);
    Release(52.f, 48.f);
    engine.RunFrame();
    EXPECT_TRUE(b->clicked());
    engine.RunFrames(3);
    EXPECT_EQ(clicks, "a");
    EXPECT_EQ(b->clickCount, 1);
    EXPECT_FALSE(b->clicked());
}

TEST_F(Taps, PressAndReleaseInOneFrameStillClick) {
    MakeButton("a", {50.f, 50.f}, 0);
    Press(50.f, 50.f);
    Release(50.f, 50.f);
    // The first frame sees Began and the second Ended, so the click needs both.
    engine.RunFrames(2);
    EXPECT_EQ(clicks, "a");
}

TEST_F(Taps, OnlyATouchThatBeganOnTheButtonClicksIt) {
    // A press that began earlier, off the button, slides on and ends there: no click. Neither does a
    // press on it that ends off it.
    MakeButton("a", {50.f, 50.f}, 0);
    Press(5.f, 5.f);
    engine.RunFrame();
    engine.input().PointerMove({50.f, 50.f});
    engine.RunFrame();
    Release(50.f, 50.f);
    engine.RunFrame();
    Press(50.f, 50.f);
    engine.RunFrame();
    Release(90.f, 90.f);
    engine.RunFrame();
    EXPECT_EQ(clicks, "");
}

TEST_F(Taps, TopmostTakesTheTapAndBlockersStopIt) {
    MakeButton("under", {50.f, 50.f}, 0);
    MakeButton("over", {55.f, 50.f}, 5);
    // x 52 lies in both buttons, 40 to 60 and 45 to 65, so sortingOrder 5 against 0 decides.
    Press(52.f, 50.f);
    Release(52.f, 50.f);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, "over");
    // A full-screen image above both takes taps for itself.
    Core::Node* cover = root.CreateChild("cover");
    cover->AddComponent<Core::RectTransform>()->sizeDelta = {100.f, 100.f};
    cover->localPosition = {50.f, 50.f, 0.f};
    cover->AddComponent<Core::UIImage>()->sortingOrder = 10;
    Press(52.f, 50.f);
    Release(52.f, 50.f);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, "over");
    cover->GetComponent<Core::UIImage>()->raycastTarget = false;
    // With raycastTarget off the cover lets taps through, and x 42 is left of the upper button's
    // edge at 45, so only the lower one is hit.
    Press(42.f, 50.f);
    Release(42.f, 50.f);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, "overunder");
}

TEST_F(Taps, NotInteractableOrDestroyedButtonsDoNotFire) {
    auto own = std::make_unique<Core::Node>("a");
    own->SetParent(&root);
    Core::Button* b = MakeButton("a", {50.f, 50.f}, 0, own.get());
    b->interactable = false;
    Press(50.f, 50.f);
    Release(50.f, 50.f);
    engine.RunFrames(2);
    b->interactable = true;
    Press(50.f, 50.f);
    engine.RunFrame();
    own.reset(); // gone between press and release
    Release(50.f, 50.f);
    engine.RunFrames(2);
    EXPECT_EQ(clicks, "");
}

} // namespace
