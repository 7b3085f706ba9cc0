// Keyboard focus in popups: Tab and Shift+Tab walk the buttons of the topmost popup in IDLE in
// reading order, skipping hidden and non-interactable ones; Enter and Space press the focused one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Input.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "ui/popups/MBPopup.h"

namespace Velbo::UI {
namespace {

using Core::KeyMod;
using Core::NavKey;

// A popup whose buttons are named by their place: Close at the top right, Left and Right on one
// row, Hidden and Off (not interactable) below them, Bottom last.
struct FocusScene {
    // Declared before root: members are destroyed in reverse order, so the nodes go while the
    // engine still exists.
    Core::Engine engine;
    Core::Node root{"screen"};
    // Clicks by button name. An entry appears only on a click, so an empty map means that no
    // button fired.
    std::map<std::string, int> pressed;

    FocusScene() {
        engine.clock().SetFixedStep(true);
        // The hook adds no keys of its own; tests supply them through Key().
        engine.SetInputHook([this] { engine.input().BeginFrame(); });
        engine.AddRoot(&root);
        root.AddComponent<Core::RectTransform>()->sizeDelta = {540.f, 960.f};
    }
    MBTemplatePopup* Popup(const std::string& name) {
        Core::Node* n = root.CreateChild(name);
        n->AddComponent<Core::RectTransform>()->Stretch();
        auto* p = n->AddComponent<MBTemplatePopup>();
        p->PopupContainer = n->CreateChild("container");
        p->PopupContainer->AddComponent<Core::RectTransform>()->sizeDelta = {400.f, 600.f};
        // Built out of reading order, so that the order cannot come from the scene.
        Add(p, name + ".Bottom", {0.f, -250.f});
        // Right is 16 higher than Left, within the row tolerance, so a sort by height alone would
        // wrongly put Right first.
        Add(p, name + ".Right", {100.f, 8.f});
        Add(p, name + ".Close", {170.f, 260.f});
        Add(p, name + ".Left", {-100.f, -8.f});
        Add(p, name + ".Hidden", {0.f, -120.f})->node()->SetActive(false);
        Add(p, name + ".Off", {0.f, -190.f})->interactable = false;
        // Set directly instead of playing the entrance, so the popup reads keys from its first
        // frame.
        p->State = TemplateState::IDLE;
        return p;
    }
    Core::Button* Add(MBTemplatePopup* p, const std::string& name, Core::Vector2 at) {
        Core::Node* n = p->PopupContainer->CreateChild(name);
        auto* rt = n->AddComponent<Core::RectTransform>();
        rt->sizeDelta = {120.f, 60.f};
        rt->anchoredPosition = at;
        // Order() sorts by node positions, so the place is written to the node as well as to its
        // rectangle.
        n->localPosition = {at.x, at.y, 0.f};
        auto* b = n->AddComponent<Core::Button>();
        b->onClick = [this, name] { ++pressed[name]; };
        return b;
    }
    // One key and the frame that handles it. Popups read keys in Update(), so nothing changes
    // until the frame has run.
    void Key(NavKey k, KeyMod mod = KeyMod::None) {
        engine.input().Key(k, mod);
        engine.RunFrame();
    }
    // The name of the focused button, or an empty string without one. The cast is there because
    // Focus() is not const; nothing is modified.
    static std::string Name(const MBTemplatePopup* p) {
        const Core::Button* b = const_cast<MBTemplatePopup*>(p)->Focus().Focused();
        return b ? b->node()->name() : "";
    }
};

TEST(PopupFocus, TabWalksTheShownInteractableButtonsInReadingOrderAndWraps) {
    FocusScene s;
    MBTemplatePopup* p = s.Popup("a");
    EXPECT_EQ(FocusScene::Name(p), "") << "no ring before the first Tab";
    std::vector<std::string> forward;
    for (int i = 0; i < 5; ++i) {
        s.Key(NavKey::Tab);
        forward.push_back(FocusScene::Name(p));
    }
    // Four buttons qualify, so the fifth Tab wraps to the first. Hidden and Off never appear.
    EXPECT_EQ(forward, (std::vector<std::string>{"a.Close", "a.Left", "a.Right", "a.Bottom", "a.Close"}));
    std::vector<std::string> back;
    for (int i = 0; i < 2; ++i) {
        s.Key(NavKey::Tab, KeyMod::Shift);
        back.push_back(FocusScene::Name(p));
    }
    // From Close at index 0, one step back wraps to index 3, Bottom, and the next goes to index 2,
    // Right.
    EXPECT_EQ(back, (std::vector<std::string>{"a.Bottom", "a.Right"}));
    // A button shown meanwhile takes its place in the walk.
    p->PopupContainer->Find("a.Hidden")->SetActive(true);
    // Hidden, at height -120, now falls between the Left and Right row and Bottom at -250, so it
    // follows Right. Off is still skipped.
    s.Key(NavKey::Tab);
    EXPECT_EQ(FocusScene::Name(p), "a.Hidden");
    EXPECT_TRUE(s.pressed.empty()) << "moving the focus presses nothing";
}

TEST(PopupFocus, ShiftTabFromNothingStartsAtTheLast) {
    FocusScene s;
    MBTemplatePopup* p = s.Popup("a");
    // With no focus a backward step picks index n - 1, here Bottom.
    s.Key(NavKey::Tab, KeyMod::Shift);
    EXPECT_EQ(FocusScene::Name(p), "a.Bottom");
}

TEST(PopupFocus, EnterAndSpacePressTheFocusedButtonOnly) {
    FocusScene s;
    MBTemplatePopup* p = s.Popup("a");
    // Press() finds no focused button and returns false.
    s.Key(NavKey::Enter);
    EXPECT_TRUE(s.pressed.empty()) << "nothing focused, nothing pressed";
    s.Key(NavKey::Tab);
    // The second Tab moves from Close to Left.
    s.Key(NavKey::Tab);
    s.Key(NavKey::Enter);
    s.Key(NavKey::Space);
    // The whole map is compared, so a click on another button would fail here too.
    EXPECT_EQ(s.pressed, (std::map<std::string, int>{{"a.Left", 2}}));
    EXPECT_EQ(p->PopupContainer->Find("a.Left")->GetComponent<Core::Button>()->clickCount, 2);
}

TEST(PopupFocus, TheRingShowsOnTheFocusedButtonAndNeverTakesATap) {
    FocusScene s;
    MBTemplatePopup* p = s.Popup("a");
    s.Key(NavKey::Tab);
    Core::Node* ring = p->Focus().Ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeInHierarchy());
    EXPECT_EQ(ring->parent()->name(), "a.Close");
    EXPECT_FALSE(ring->GetComponent<Core::UIImage>()->raycastTarget);
    s.Key(NavKey::Tab);
    // The pointer taken after the first Tab still serves: the same ring node has changed parent.
    EXPECT_EQ(ring->parent()->name(), "a.Left");
    EXPECT_EQ(ring->parent()->children().back(), ring) << "drawn over the button's own parts";
    // Deactivating the popup runs OnDisable(), which clears the focus.
    p->node()->SetActive(false);
    // Tests the ring's own flag; activeInHierarchy() would be false under a hidden popup even if
    // the ring had been left on.
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_EQ(p->Focus().Focused(), nullptr) << "a popup opens again without a ring";
}

TEST(PopupFocus, AFocusedButtonThatGoesAwayIsNotPressed) {
    FocusScene s;
    MBTemplatePopup* p = s.Popup("a");
    s.Key(NavKey::Tab);
    s.Key(NavKey::Tab); // Left
    Core::Node* left = p->PopupContainer->Find("a.Left");
    // Left keeps the focus for now; the next Enter finds it unusable, drops the focus and presses
    // nothing.
    left->GetComponent<Core::Button>()->interactable = false;
    s.Key(NavKey::Enter);
    EXPECT_TRUE(s.pressed.empty());
    EXPECT_EQ(p->Focus().Focused(), nullptr);
    // With the focus dropped, Tab starts from the first button again rather than from Left's
    // neighbour.
    s.Key(NavKey::Tab);
    EXPECT_EQ(FocusScene::Name(p), "a.Close");
}

// Only the popup opened last reads the keys, and only in IDLE.
TEST(PopupFocus, OnlyTheTopmostPopupInIdleReadsTheKeys) {
    FocusScene s;
    MBTemplatePopup* under = s.Popup("under");
    // Enabled after the other popup, so this one is topmost.
    MBTemplatePopup* top = s.Popup("top");
    s.Key(NavKey::Tab);
    EXPECT_EQ(FocusScene::Name(top), "top.Close");
    EXPECT_EQ(FocusScene::Name(under), "");

    // It stays topmost but is no longer idle, so neither popup reads the keys: this one fails
    // InIdle(), the other is not topmost.
    top->State = TemplateState::ENTER;
    s.Key(NavKey::Tab);
    // Close still has the focus, so an Enter that got through would show up in pressed.
    s.Key(NavKey::Enter);
    EXPECT_EQ(FocusScene::Name(top), "top.Close") << "an entering popup ignores the keys";
    EXPECT_TRUE(s.pressed.empty());
    EXPECT_EQ(FocusScene::Name(under), "") << "the one under it too";

    // Leaving the list makes the lower popup topmost. It is still in IDLE, so Tab focuses its
    // Close button and Space presses it.
    top->node()->SetActive(false);
    s.Key(NavKey::Tab);
    s.Key(NavKey::Space);
    EXPECT_EQ(s.pressed, (std::map<std::string, int>{{"under.Close", 1}}));
}

} // namespace
} // namespace Velbo::UI
