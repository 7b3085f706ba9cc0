// The popup shape (buttons only from IDLE, the back key), the standard entrance and the dialog
// stack's switches, which happen in the late step of a frame whoever asks for them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "ui/popups/MBPopup.h"
#include "ui/popups/PopupEntrance.h"
#include "ui/popups/PopupManager.h"

namespace Velbo::UI {
namespace {

// The frame counts below convert seconds with this number, which holds only because the scenes run
// on a fixed step instead of real time.
constexpr int FRAMES_PER_SECOND = 60;
// The 1 s drop plus the tween's closing steps (the exact end value, then its end).
constexpr int ENTRANCE_FRAMES = FRAMES_PER_SECOND + 3;

// A 540 x 960 screen root holding one template popup: dimmer and a 400 x 300 panel.
struct TemplateScene {
    // Members are destroyed in reverse order, so the node tree goes before the engine it was added
    // to.
    Core::Engine engine;
    Core::Node root{"screen"};
    Core::Node* popupNode = nullptr;
    MBTemplatePopup* popup = nullptr;
    int clicks = 0;

    TemplateScene() {
        engine.clock().SetFixedStep(true);
        // The hook does nothing but begin the input frame, so the one input a test sees is what it
        // injects itself, as Back() does before running a frame.
        engine.SetInputHook([this] { engine.input().BeginFrame(); });
        engine.AddRoot(&root);
        root.AddComponent<Core::RectTransform>()->sizeDelta = {540.f, 960.f};
        popupNode = root.CreateChild("popup");
        popupNode->AddComponent<Core::RectTransform>()->Stretch();
        popup = popupNode->AddComponent<MBTemplatePopup>();
        Core::Node* blocker = popupNode->CreateChild("blocker");
        blocker->AddComponent<Core::RectTransform>()->Stretch();
        popup->TouchBlockerBlack = blocker->AddComponent<Core::UIImage>();
        // The dimmer starts fully transparent, so an alpha read later can only come from the
        // entrance.
        popup->TouchBlockerBlack->color = {0.f, 0.f, 0.f, 0.f};
        popup->PopupContainer = popupNode->CreateChild("container");
        popup->PopupContainer->AddComponent<Core::RectTransform>()->sizeDelta = {400.f, 300.f};
        popup->ClickSound = [this] { ++clicks; };
        // One frame passes before the test body, so every test starts from a tree the engine has
        // already gone through once.
        engine.RunFrame();
    }
    void Back() {
        engine.input().BackKey();
        engine.RunFrame();
    }
};

TEST(PopupEntrance, DropsFromJustAboveTheScreenAndDimsInParallel) {
    TemplateScene s;
    // Half of the 960 screen plus half of the 300 panel: with its centre at 630 the panel's lower
    // edge lies at 480, exactly the top edge of the screen.
    EXPECT_FLOAT_EQ(StartHeightAboveScreen(*s.popup->PopupContainer), 480.f + 150.f);

    // No frame runs between this call and the two checks after it: starting the task carries it at
    // once to its first wait, with the state set and the panel already moved up. Otherwise the
    // panel would show at its rest position for a frame.
    s.popup->StartTask(s.popup->PlayEnter());
    EXPECT_EQ(s.popup->State, TemplateState::ENTER);
    EXPECT_FLOAT_EQ(s.popup->PopupContainer->localPosition.y, 630.f);

    s.engine.RunFrames(FRAMES_PER_SECOND / 2);
    EXPECT_NEAR(s.popup->TouchBlockerBlack->color.a, POPUP_SHADE_ALPHA, 1e-4f)
        << "the dimmer is done at 0.5 s";
    EXPECT_NE(s.popup->PopupContainer->localPosition.y, 0.f) << "the panel is still moving";
    EXPECT_EQ(s.popup->State, TemplateState::ENTER);

    // This brings the total to 30 + 28 = 58 frames, just short of the full second. The next run
    // adds 63 - 60 + 2 = 5 and so ends at ENTRANCE_FRAMES.
    s.engine.RunFrames(FRAMES_PER_SECOND / 2 - 2);
    EXPECT_EQ(s.popup->State, TemplateState::ENTER) << "the drop lasts its second";
    s.engine.RunFrames(ENTRANCE_FRAMES - FRAMES_PER_SECOND + 2);
    EXPECT_EQ(s.popup->State, TemplateState::IDLE);
    // Compared exactly, not nearly: the tween closes with the end value itself, so no rounding
    // error of the easing may remain in the resting position.
    EXPECT_EQ(s.popup->PopupContainer->localPosition.y, 0.f);
    EXPECT_EQ(s.popup->PopupContainer->localPosition.x, 0.f);
}

TEST(PopupEntrance, OvershootsItsRestBeforeSettling) {
    TemplateScene s;
    s.popup->StartTask(s.popup->PlayEnter());
    // The panel comes down from a positive height towards 0, so a value below 0 can only be the
    // overshoot. It is sampled after every frame because the panel is back at rest by the end.
    float lowest = 1e9f;
    for (int i = 0; i < FRAMES_PER_SECOND; ++i) {
        s.engine.RunFrame();
        lowest = std::min(lowest, s.popup->PopupContainer->localPosition.y);
    }
    EXPECT_LT(lowest, 0.f) << "easeOutBack passes the rest position on the way";
}

TEST(MBPopup, CloseAndBackKeyActOnlyInIdle) {
    TemplateScene s;
    s.popup->StartTask(s.popup->PlayEnter());
    s.popup->XClicked();
    // Back() also runs a frame, so the entrance goes on while the key is being ignored, and the
    // full ENTRANCE_FRAMES that follow are more than enough to reach IDLE.
    s.Back();
    EXPECT_EQ(s.popup->State, TemplateState::ENTER) << "taps and the back key are ignored while entering";

    s.engine.RunFrames(ENTRANCE_FRAMES);
    ASSERT_EQ(s.popup->State, TemplateState::IDLE);
    // From IDLE the back key leads to the same state as the close button, within the one frame
    // that Back() runs.
    s.Back();
    EXPECT_EQ(s.popup->State, TemplateState::XClicked);
    EXPECT_EQ(s.clicks, 0) << "the template's close is silent";

    s.Back();
    s.popup->XClicked();
    EXPECT_EQ(s.popup->State, TemplateState::XClicked) << "a final state stays";
}

TEST(MBPopup, ClosingMakesTheDimmerTransparentAgain) {
    TemplateScene s;
    s.popup->StartTask(s.popup->PlayEnter());
    s.engine.RunFrames(ENTRANCE_FRAMES);
    ASSERT_NEAR(s.popup->TouchBlockerBlack->color.a, POPUP_SHADE_ALPHA, 1e-4f);
    // Deactivating the node is enough to reset the dimmer: no close was asked for and no frame
    // runs before the check. A popup shown again therefore starts its fade from transparent.
    s.popupNode->SetActive(false);
    EXPECT_EQ(s.popup->TouchBlockerBlack->color.a, 0.f);
}

// Popups for the dialog stack, and a log of what each callback saw.
struct StackScene {
    Core::Engine engine;
    Core::Node root{"screen"};
    PopupManager manager;
    // Indexes 0, 1 and 2 stand for A, B and C in all the stack tests.
    std::vector<Core::Component*> popups;
    std::vector<std::string> log;

    StackScene() {
        engine.clock().SetFixedStep(true);
        engine.AddRoot(&root);
        manager.Attach(&engine);
        for (const char* name : {"A", "B", "C"}) {
            Core::Node* n = root.CreateChild(name);
            popups.push_back(n->AddComponent<MBTemplatePopup>());
            // All start hidden, so a popup that is active later was shown by the manager.
            n->SetActive(false);
        }
    }
    bool Shown(int i) const { return popups[i]->node()->activeSelf(); }
    std::vector<bool> ShownAll() const { return {Shown(0), Shown(1), Shown(2)}; }
    std::shared_ptr<IPopupCB> Logging(const std::string& name) {
        return SimplePopupCB::Create([this, name](Core::Component*) { log.push_back("present " + name); },
                                     [this, name](Core::Component*, std::function<void()> finish) {
                                         log.push_back("dismiss " + name);
                                         // Finishing inside the callback lets the whole switch
                                         // complete in one frame. A callback that keeps the
                                         // function for later holds the switch open.
                                         finish();
                                     });
    }
};

TEST(PopupManager, PushHidesTheCurrentAndPopShowsItAgain) {
    StackScene s;
    s.manager.PushDialog(s.popups[0], s.Logging("A"));
    s.engine.RunFrame();
    EXPECT_EQ(s.ShownAll(), (std::vector<bool>{true, false, false}));

    s.manager.PushDialog(s.popups[1], s.Logging("B"));
    s.engine.RunFrame();
    EXPECT_EQ(s.ShownAll(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(s.manager.Current(), s.popups[1]);
    // The size counts the popups waiting underneath, not the one on screen: with B shown over A it
    // is 1.
    EXPECT_EQ(s.manager.StackSize(), 1u);

    s.manager.PopDialog();
    s.engine.RunFrame();
    EXPECT_EQ(s.ShownAll(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.manager.Current(), s.popups[0]);
    // The old popup is dismissed before the new one is presented, and A gets its present callback
    // a second time when it comes back, so a present callback must cope with being run again.
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"present A", "dismiss A", "present B", "dismiss B", "present A"}));

    s.manager.PopDialog();
    s.engine.RunFrame();
    EXPECT_FALSE(s.manager.HasPopUpOnScreen()) << "popping the last only hides it";
    EXPECT_EQ(s.ShownAll(), (std::vector<bool>{false, false, false}));
}

TEST(PopupManager, SwitchesHappenInTheLateStepOfTheFrame) {
    StackScene s;
    // Asks for a popup in the update step and looks whether it is shown right after asking.
    struct Asker : Core::Component {
        PopupManager* m = nullptr;
        Core::Component* p = nullptr;
        // Starts as true, so the later check for false also proves that Update ran and took its
        // reading.
        bool shownAtOnce = true;
        void Update() override {
            if (!p) return;
            m->PushDialog(p);
            shownAtOnce = p->node()->activeSelf();
            // Clearing the pointer makes each request a single push; otherwise every further frame
            // would push the same popup again.
            p = nullptr;
        }
    };
    auto* asker = s.root.CreateChild("asker")->AddComponent<Asker>();
    asker->m = &s.manager;
    s.manager.PushDialog(s.popups[0]);
    EXPECT_FALSE(s.Shown(0)) << "nothing switches outside the frame's switch point";
    s.engine.RunFrame();
    EXPECT_TRUE(s.Shown(0));

    asker->p = s.popups[2];
    s.engine.RunFrame();
    EXPECT_FALSE(asker->shownAtOnce);
    EXPECT_EQ(s.ShownAll(), (std::vector<bool>{false, false, true})) << "shown by the end of that frame";
}

TEST(PopupManager, ADismissThatFinishesLaterLeavesNoPopupCurrentUntilThen) {
    StackScene s;
    // Holds the finish function so that the test, not the callback, decides when A's exit is over.
    std::function<void()> pending;
    auto slow = SimplePopupCB::Create(
        nullptr, [&](Core::Component*, std::function<void()> finish) { pending = std::move(finish); });
    s.manager.PushDialog(s.popups[0], slow);
    s.engine.RunFrame();
    s.manager.PushDialog(s.popups[1]);
    // Several frames pass to show that the manager goes on waiting and does not move to B by
    // itself.
    s.engine.RunFrames(3);
    EXPECT_FALSE(s.manager.HasPopUpOnScreen());
    EXPECT_EQ(s.ShownAll(), (std::vector<bool>{true, false, false})) << "A plays its exit";
    ASSERT_TRUE(pending);
    // Called between frames, so the switch has to wait for the next late step, just like a push.
    pending();
    EXPECT_TRUE(s.Shown(0)) << "finish only queues the switch";
    s.engine.RunFrame();
    EXPECT_EQ(s.ShownAll(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(s.manager.Current(), s.popups[1]);
}

TEST(PopupManager, ClearAllHidesTheCurrentAndForgetsTheStack) {
    StackScene s;
    // Three pushes ahead of a single frame are all handled in it: C becomes current, and A and B
    // make up the stack of 2.
    s.manager.PushDialog(s.popups[0]);
    s.manager.PushDialog(s.popups[1]);
    s.manager.PushDialog(s.popups[2]);
    s.engine.RunFrame();
    ASSERT_EQ(s.manager.StackSize(), 2u);
    s.manager.ClearAll();
    // The pop comes after the clear and before any frame. It must find nothing to bring back, or A
    // or B would reappear.
    s.manager.PopDialog();
    s.engine.RunFrame();
    EXPECT_FALSE(s.manager.HasPopUpOnScreen());
    EXPECT_EQ(s.manager.StackSize(), 0u);
    EXPECT_EQ(s.ShownAll(), (std::vector<bool>{false, false, false}));
}

} // namespace
} // namespace Velbo::UI

namespace Velbo::UI {
namespace {

// Either may go first: a test's manager before its engine, the process-wide one after the game's.
TEST(PopupManager, OutlivingOrOutlivedByItsEngineIsSafe) {
    Core::Engine engine;
    Core::Node root("screen");
    engine.AddRoot(&root);
    Core::Node* n = root.CreateChild("A");
    auto* popup = n->AddComponent<MBTemplatePopup>();
    n->SetActive(false);
    {
        // The inner scope ends the manager while its push is still waiting, so the engine's next
        // frame would run into anything the manager had left behind.
        PopupManager early;
        early.Attach(&engine);
        early.PushDialog(popup);
    }
    engine.RunFrame();
    EXPECT_FALSE(n->activeSelf()) << "a gone manager switches nothing";

    auto late = std::make_unique<PopupManager>();
    {
        Core::Engine shortLived;
        late->Attach(&shortLived);
    }
    // The reverse case: the engine is already gone when the manager is destroyed. There is no
    // value to check; the test passes if the destructor does not reach for the dead engine.
    late.reset();
}

} // namespace
} // namespace Velbo::UI
