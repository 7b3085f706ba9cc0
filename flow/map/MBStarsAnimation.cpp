/*
 * Launches the map's stars one after another and credits each as it lands. RunAnim starts one
 * flight task per star and then waits on _in_anim, which a flight raises at launch and lowers as
 * its last step, so flights may overlap but the caller resumes only when none is left. Awake must
 * run once Stars is filled and before OnEnable, which puts the stars back by the positions
 * recorded there.
 */
#include "flow/map/MBStarsAnimation.h"

#include <algorithm>

#include "core/Node.h"
#include "economy/StarsReachedFeature.h"
#include "flow/map/MBChestButton.h"
#include "flow/map/MapAnim.h"
#include "ui/Animators.h"

namespace Velbo {

using UI::Animation::Animators;

void MBStarsAnimation::Awake() {
    if (StarChestButton) _starsButtonOriginalScale = StarChestButton->node()->localScale;
    _originalPos.clear();
    for (Core::Node* s : Stars)
        _originalPos.push_back(s->localPosition);
}

void MBStarsAnimation::OnEnable() {
    if (StarChestButton) StarChestButton->node()->localScale = _starsButtonOriginalScale;
    for (size_t i = 0; i < Stars.size(); ++i) {
        Stars[i]->localPosition = _originalPos[i];
        Stars[i]->SetActive(false);
    }
    _in_anim = 0;
}

StarsReachedFeature& MBStarsAnimation::feature() const {
    return Feature ? *Feature : StarsReachedFeature::Instance();
}

Core::Task MBStarsAnimation::RunAnim(int starsCount) {
    const int n = std::min(starsCount, static_cast<int>(Stars.size()));
    for (int i = 0; i < n; ++i) {
        Core::Node* star = Stars[static_cast<size_t>(i)];
        star->localPosition = _originalPos[static_cast<size_t>(i)];
        star->localScale = {0.f, 0.f, 1.f};
        star->SetActive(true);
        // A flight lasts about 1 s (0.5 s growing, 0.5 s moving) against 0.3 s between launches,
        // so three stars overlap and the last lands near 1.6 s.
        StartTask(flight(star));
        co_await Core::Seconds{0.3f};
    }
    const Core::Until landed{[this] { return _in_anim == 0; }};
    co_await landed;
}

Core::Task MBStarsAnimation::flight(Core::Node* star) {
    ++_in_anim;
    PlayMapSound(Sounds, "StarCollected");
    auto grow = Animators::AnimateVecotor({0.f, 0.f, 1.f}, {1.f, 1.f, 1.f}, 0.5f, Animators::easeOutBack);
    Core::Task drive1 = MapAnim::Drive(grow, [star, grow] { star->localScale = grow->Current(); });
    co_await std::move(drive1);
    Core::Vector3 target = star->localPosition;
    if (StarChestButton && StarChestButton->Star) {
        const Core::Vector3 world = StarChestButton->Star->position();
        // localPosition is relative to the star's parent, so the button's world position has to be
        // turned into that space; z is kept below so that the star stays at its own depth.
        target = star->parent() ? star->parent()->InverseTransformPoint(world) : world;
        target.z = star->localPosition.z;
    }
    auto move = Animators::AnimateVecotor(star->localPosition, target, 0.5f);
    Core::Task drive2 = MapAnim::Drive(move, [star, move] { star->localPosition = move->Current(); });
    co_await std::move(drive2);
    PlayMapSound(Sounds, "StarHit");
    star->SetActive(false);
    StartTask(pulseButton(0.2f));
    feature().UpdateReched(1);
    if (StarChestButton) StarChestButton->SyncProgress();
    // Lowered after the star is credited, so RunAnim's end means the chest has its stars; the
    // button's pulse is not counted and may outlast it.
    --_in_anim;
}

Core::Task MBStarsAnimation::pulseButton(float seconds) {
    if (!StarChestButton) co_return;
    Core::Node* button = StarChestButton->node();
    // The recorded scale, not the current one, so a pulse that starts during another still ends at
    // rest and the shrinking cannot build up.
    const Core::Vector3 rest = _starsButtonOriginalScale;
    auto down = Animators::AnimateVecotor(rest, rest * 0.95f, seconds / 2.f);
    Core::Task drive3 = MapAnim::Drive(down, [button, down] { button->localScale = down->Current(); });
    co_await std::move(drive3);
    auto up = Animators::AnimateVecotor(button->localScale, rest, seconds / 2.f);
    Core::Task drive4 = MapAnim::Drive(up, [button, up] { button->localScale = up->Current(); });
    co_await std::move(drive4);
}

} // namespace Velbo
