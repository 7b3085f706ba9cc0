/*
 * Builds the first level's tutorial nodes and the two small components that move them.
 * AddTutorial() creates every piece inactive and stores it in the scene, where MBGame's tutorial
 * methods show and hide it as play goes on. MBTutorialHand follows the state of the hand's
 * animator, which MBGame::tutorialHand() restarts at intervals, while MBBob runs on its own clock.
 */
#include "game_screen/screen/TutorialScene.h"

#include <cmath>
#include <numbers>

#include "board/EZSortingEnum.h"
#include "core/Animator.h"
#include "core/Node.h"
#include "core/Time.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "game_screen/screen/HudBuild.h"

namespace Velbo {

namespace {

int order(EZSortingEnum e) {
    return static_cast<int>(e);
}

// Shorter than the one-second interval at which MBGame::tutorialHand() plays the click, so each
// press ends and the hand rests before the next.
constexpr float CLICK_LENGTH = 0.6f;

// Moves the hand with its animator: in "hand_click" it presses down onto the cell and lifts, and a
// ring spreads from the fingertip as it touches.
class MBTutorialHand final : public Core::Component {
  public:
    Core::Animator* Anim = nullptr;
    Core::Node* Hand = nullptr;
    Core::SpriteRenderer* Ring = nullptr;

    void Update() override {
        const bool click = Anim && Anim->IsInState("hand_click");
        // Outside the click t is 0, which gives the resting pose: hand lifted aside, ring hidden.
        const float t = click ? Anim->normalizedTime() : 0.f;
        // Half a sine wave: 0 at the start, 1 at t = 0.5 and back to 0 at t = 1. The hand goes
        // from its offset (0.18, -0.12) to (0, 0) and returns, shrinking from 1 to 0.88 at the
        // deepest point.
        const float press = std::sin(std::numbers::pi_v<float> * t);
        if (Hand) {
            Hand->localPosition = {0.18f * (1.f - press), -0.12f * (1.f - press), 0.f};
            Hand->localScale = {1.f - 0.12f * press, 1.f - 0.12f * press, 1.f};
        }
        if (Ring) {
            // The ring starts at t = 0.4, when press is already about 0.95, and r runs from 0 to 1
            // over the rest of the click. At t = 0.7, r is 0.5, the scale 0.85 and the opacity
            // 0.45; at the end it has faded out.
            const float r = click && t > 0.4f ? (t - 0.4f) / 0.6f : 0.f;
            // Switching the ring off does not stop this Update(), because the component sits on
            // the ring's parent.
            Ring->node()->SetActive(r > 0.f);
            Ring->node()->localScale = {0.4f + 0.9f * r, 0.4f + 0.9f * r, 1.f};
            Ring->color = {1.f, 1.f, 1.f, 0.9f * (1.f - r)};
        }
    }
};

// Bobs the arrow towards what it points at.
class MBBob final : public Core::Component {
  public:
    Core::Vector3 Base;
    float Amplitude = 10.f;
    // Restarting the clock makes the arrow begin at Base each time it is shown.
    void OnEnable() override { _t = 0.f; }
    void Update() override {
        _t += Core::Time::deltaTime();
        // The absolute value keeps the arrow on one side of Base, between 0 and Amplitude away.
        // One bob takes pi / 4, about 0.79 seconds.
        node()->localPosition = {Base.x, Base.y - Amplitude * std::abs(std::sin(4.f * _t)), Base.z};
    }

  private:
    float _t = 0.f;
};

Core::Text* darkLabel(Hud::MBHudLayout& layout, Core::Node& parent, const char* name, const char* s,
                      Hud::BoxRule at, float size, int sorting) {
    Core::Text* t = Hud::Label(layout, parent, name, s, std::move(at), size, sorting);
    t->color = Hud::ThemeColour("UI.TextDark", {0.25f, 0.15f, 0.1f, 1.f});
    t->outlineWidth = 0.f;
    return t;
}

} // namespace

Core::Button* AddTutorial(Hud::MBHudLayout& L, Core::Node& hud, Core::Node& board, MBGame::Scene& scene) {
    using M = Hud::Metrics;
    using B = Hud::Box;
    // The hint under the top bar.
    Core::Node* tap = Hud::Place(L, hud, "Toturial_Level1_Tap", [](const M& m) {
        // The height is only a starting place: startTutorial() moves the hint to just above the
        // level's top row and keeps its x and z.
        return B{m.W / 2.f, m.topH + 0.045f * m.H, 0.9f * m.U, 0.06f * m.H};
    });
    Hud::Label(
        L, *tap, "Text", "Tap 2 or more bricks of one colour!",
        [](const M& m) {
            return B{0.f, 0.f, 0.9f * m.U, 0.05f * m.H};
        },
        26.f, order(EZSortingEnum::ON_BARS));
    tap->SetActive(false);
    scene.TutorialTap = tap;

    // The hand over the board, its fingertip on the cell's middle.
    Core::Node* handRoot = board.CreateChild("Toturial_Hand");
    auto* anim = handRoot->AddComponent<Core::Animator>();
    anim->AddState("hand_idle", 0.f);
    // Falls back to "hand_idle" when the click is over, which is how the mover knows to return to
    // rest.
    anim->AddState("hand_click", CLICK_LENGTH, "hand_idle");
    // The mover animates the two children, not the root. startTutorial() places the root on the
    // chosen cell, and moving the root here would overwrite that place.
    auto* mover = handRoot->AddComponent<MBTutorialHand>();
    mover->Anim = anim;
    Core::Node* ring = handRoot->CreateChild("Ring");
    mover->Ring = ring->AddComponent<Core::SpriteRenderer>();
    mover->Ring->sprite = "Particle.Ring";
    mover->Ring->size = {1.f, 1.f};
    mover->Ring->sortingOrder = order(EZSortingEnum::ON_BOARD_ANIM_ALPHA_3);
    mover->Hand = handRoot->CreateChild("Hand");
    auto* hand = mover->Hand->AddComponent<Core::SpriteRenderer>();
    hand->sprite = "Tutorial.Hand";
    hand->sortingOrder = order(EZSortingEnum::ON_BOARD_ANIM_ALPHA_3);
    handRoot->SetActive(false);
    // The scene keeps the animator rather than the node, since MBGame needs it to play the click
    // and reaches the node through it.
    scene.TutorialHand = anim;

    // The "clear" popup over a shade that darkens the board but not the bars, so the goals and the
    // moves it talks about stay lit.
    Core::Node* clear = hud.CreateChild("Toturial_Level1_Clear");
    Core::UIImage* shade = Hud::Image(
        L, *clear, "Shade", "UI.White",
        [](const M& m) {
            return B{m.W / 2.f, m.H / 2.f, m.W, m.H};
        },
        order(EZSortingEnum::ON_BOARD_ANIM_ALPHA_3));
    // Lets the sprite stretch to the full width and height of the screen, whatever its own
    // proportions.
    shade->preserveAspect = false;
    shade->color = {0.f, 0.f, 0.f, 0.55f};
    shade->raycastTarget = true; // the board takes no touch while the popup is up
    auto pw = [](const M& m) { return 0.82f * m.U; };
    auto ph = [](const M& m) { return 0.3f * m.H; };
    Core::Node* panel = Hud::Place(L, *clear, "Panel", [=](const M& m) {
        return B{m.W / 2.f, 0.52f * m.H, pw(m), ph(m)};
    });
    auto* bg = panel->AddComponent<Core::UIImage>();
    bg->sprite = "Popup.Panel";
    bg->type = Core::UIImage::Type::Sliced;
    bg->sortingOrder = order(EZSortingEnum::POPUPS_0);
    bg->raycastTarget = true;
    const int over = order(EZSortingEnum::POPUPS_1);
    // The panel's contents are placed from its middle, in parts of its height: title -0.42 to
    // -0.26, text -0.21 to 0.09, button 0.2 to 0.4. They do not overlap and stay inside the
    // panel's -0.5 to 0.5.
    darkLabel(
        L, *panel, "Title", "Well done!",
        [=](const M& m) {
            return B{0.f, -0.34f * ph(m), pw(m), 0.16f * ph(m)};
        },
        40.f, over);
    darkLabel(
        L, *panel, "Text", "Clear every goal at the top\nbefore your moves run out!",
        [=](const M& m) {
            return B{0.f, -0.06f * ph(m), 0.9f * pw(m), 0.3f * ph(m)};
        },
        24.f, over);
    Core::Button* cont = Hud::TextButton(
        L, *panel, "Continue", "Button.Green", "Continue",
        [=](const M& m) {
            return B{0.f, 0.3f * ph(m), 0.5f * pw(m), 0.2f * ph(m)};
        },
        over);
    // Hides shade, panel and button together, as all are below this node. The button's own flag
    // stays on, which is why TutorialContinueAt() asks whether it is active in the hierarchy.
    clear->SetActive(false);
    scene.TutorialClear = clear;
    scene.TutorialContinue = cont->node();

    // The arrow just under the moves counter, pointing up at it; it bobs about its rule's place.
    Core::UIImage* arrow = Hud::Image(
        L, hud, "Toturial_Moves_Arraw", "Tutorial.Arrow",
        [](const M& m) {
            return B{m.X0 + 0.157f * m.U, m.topH + 0.05f * m.H, 0.12f * m.U, 0.15f * m.U};
        },
        order(EZSortingEnum::POPUPS_1));
    auto* bob = arrow->node()->AddComponent<MBBob>();
    // Added after the arrow's own placement rule because it reads the position that rule sets.
    // Taking Base from a position already moved by the bob would shift the arrow's resting place.
    L.Add([bob, n = arrow->node()](const M& m) {
        bob->Base = n->localPosition;
        bob->Amplitude = 10.f * m.k;
    });
    // The arrow hangs under the bars, not under the popup, so it has to be shown and hidden
    // separately.
    arrow->node()->SetActive(false);
    scene.TutorialMovesArrow = arrow->node();
    return cont;
}

} // namespace Velbo
