/*
 * Animates the play button and shows one streak marker on it. Awake records the resting size and
 * label position, which OnEnable restores and PlayActive starts from and returns to, so Awake must
 * run before either. PlayActive is a frame task whose steps wait for one another, using the
 * component's pointers throughout, so the button must outlive it.
 */
#include "flow/map/MBPlayButton.h"

#include <numbers>

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "flow/map/MapAnim.h"
#include "ui/Animators.h"

namespace Velbo {

using UI::Animation::Animators;

void MBPlayButton::Awake() {
    if (RT) _originalRect = RT->sizeDelta;
    if (Text) _originalTxtPos = Text->node()->localPosition;
}

void MBPlayButton::OnEnable() {
    // An animation cut short would otherwise leave the button squashed or its label off centre.
    if (RT) RT->sizeDelta = _originalRect;
    if (Text) Text->node()->localPosition = _originalTxtPos;
}

Core::Task MBPlayButton::PlayActive(bool play_sfx, int rb_stage) {
    const Core::Vector2 rest = _originalRect;
    {
        // Wider and flatter: a button of 200 by 100 reaches 240 by 70.
        auto w = Animators::AnimateNumber(rest.x, rest.x * 1.2f, 0.35f, Animators::easeOutQuad);
        auto h = Animators::AnimateNumber(rest.y, rest.y * 0.7f, 0.35f, Animators::easeOutQuad);
        auto both = Animators::RunInParallel(std::vector<UI::Animation::IAnimationPtr>{w, h});
        Core::Task drive1 = MapAnim::Drive(both, [this, w, h] {
            if (RT) RT->sizeDelta = {w->Current(), h->Current()};
        });
        co_await std::move(drive1);
    }
    // The marker changes while the button is squashed. Stage 0 leaves the marker already shown as
    // it is.
    if (rb_stage > 0) {
        UpdateRbStage(rb_stage);
        if (PSRB) PSRB->Play();
    }
    {
        // Starts from the size actually reached, so the release joins the squash without a jump.
        const Core::Vector2 now = RT ? RT->sizeDelta : rest;
        auto w = Animators::AnimateNumber(now.x, rest.x, 0.2f, Animators::easeInQuad);
        auto h = Animators::AnimateNumber(now.y, rest.y, 0.2f, Animators::easeInQuad);
        auto both = Animators::RunInParallel(std::vector<UI::Animation::IAnimationPtr>{w, h});
        Core::Task drive2 = MapAnim::Drive(both, [this, w, h] {
            if (RT) RT->sizeDelta = {w->Current(), h->Current()};
        });
        co_await std::move(drive2);
    }
    if (PS) PS->Play();
    if (play_sfx) PlayMapSound(Sounds, "CanPlay");
    if (Text) {
        auto shake = Animators::ShakePoint(_originalTxtPos, 4, LabelShakeStrength,
                                           std::numbers::pi_v<float> / 2.f, 1.f);
        Core::Task drive3 =
            MapAnim::Drive(shake, [this, shake] { Text->node()->localPosition = shake->Current(); });
        co_await std::move(drive3);
        // The shake ends near, not on, the rest position.
        Text->node()->localPosition = _originalTxtPos;
    }
}

void MBPlayButton::UpdateRbStage(int stage) {
    // Stage 2 shows marker 1 and hides the others; a stage beyond the list hides them all.
    for (size_t i = 0; i < RBStages.size(); ++i)
        RBStages[i]->SetActive(stage > 0 && stage == static_cast<int>(i) + 1);
}

int MBPlayButton::ShownRbStage() const {
    for (size_t i = 0; i < RBStages.size(); ++i)
        if (RBStages[i]->activeSelf()) return static_cast<int>(i) + 1;
    return 0;
}

} // namespace Velbo
