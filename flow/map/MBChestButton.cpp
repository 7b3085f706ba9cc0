/*
 * Switches a chest button between its progress display and a looping shake, and fills both kinds
 * of button from their features. SyncProgress reads the feature, writes the number and then calls
 * UpdateCanCollect, which starts or stops the shake task. Awake has to record the resting places
 * first, because enabling, stopping and each round of the shake put the nodes back there.
 */
#include "flow/map/MBChestButton.h"

#include <string>

#include "core/Node.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/Slider.h"
#include "economy/LevelReachedFeature.h"
#include "economy/StarsReachedFeature.h"
#include "flow/map/MapAnim.h"
#include "ui/Animators.h"

namespace Velbo {

using UI::Animation::Animators;

void MBChestButton::Awake() {
    if (Chest) _chestPos = Chest->localPosition;
    if (OpenText) _openText = OpenText->localPosition;
}

void MBChestButton::OnEnable() {
    // Tasks ended when the button was disabled; a shake cut short leaves the chest off its place.
    restPositions();
}

void MBChestButton::restPositions() {
    if (Chest) Chest->localPosition = _chestPos;
    if (OpenText) OpenText->localPosition = _openText;
}

void MBChestButton::UpdateCanCollect(bool flag) {
    if (OnProgress) OnProgress->SetActive(!flag);
    if (CanCollect) CanCollect->SetActive(flag);
    if (!flag) {
        _shakeCanOpenCor.Stop();
        // The task may have been stopped in the middle of a shake, with both nodes off their
        // places.
        restPositions();
        return;
    }
    // Repeated calls with true keep the running shake; a second task would move the same nodes
    // against the first.
    if (_shakeCanOpenCor.IsDone()) _shakeCanOpenCor = StartTask(shakeCanOpen());
}

bool MBChestButton::IsShaking() const {
    // The shake loop has no end of its own, so this stays true during its two-second pauses too.
    return !_shakeCanOpenCor.IsDone();
}

Core::Task MBChestButton::shakeCanOpen() {
    for (;;) {
        // The round before ended in restPositions, so each shake starts from rest and offsets do
        // not add up.
        const Core::Vector3 chestFrom = Chest ? Chest->localPosition : Core::Vector3{};
        const Core::Vector3 textFrom = OpenText ? OpenText->localPosition : Core::Vector3{};
        // Each with its own random direction.
        auto chest = Animators::ShakePoint(chestFrom, 4, ShakeStrength, 0.5f);
        auto text = Animators::ShakePoint(textFrom, 4, ShakeStrength, 0.5f);
        auto both = Animators::RunInParallel(std::vector<UI::Animation::IAnimationPtr>{chest, text});
        Core::Task drive1 = MapAnim::Drive(both, [this, chest, text] {
            if (Chest) Chest->localPosition = chest->Current();
            if (OpenText) OpenText->localPosition = text->Current();
        });
        co_await std::move(drive1);
        restPositions();
        co_await Core::Seconds{2.f};
    }
}

void MBStarChestButton::Awake() {
    // Without the base call the resting places would never be recorded.
    MBChestButton::Awake();
    if (Slider) Slider->SetMaxValue(static_cast<float>(StarsReachedFeature::SHOULD_REACHED));
}

StarsReachedFeature& MBStarChestButton::feature() const {
    return Feature ? *Feature : StarsReachedFeature::Instance();
}

void MBStarChestButton::SyncProgress() {
    UpdateProgress(feature().ReachedValue());
    UpdateCanCollect(feature().isReached());
}

void MBStarChestButton::UpdateProgress(int v) {
    int shown = v;
    if (Slider) {
        Slider->SetValue(static_cast<float>(v));
        // Read back after the slider's clamp so that text and bar agree: a v above SHOULD_REACHED
        // shows as just full. Without a slider v is shown as it is.
        shown = static_cast<int>(Slider->value());
    }
    if (TxtProgress)
        TxtProgress->text = std::to_string(shown) + "/" + std::to_string(StarsReachedFeature::SHOULD_REACHED);
}

LevelReachedFeature& MBLevelReachedBtn::feature() const {
    return Feature ? *Feature : LevelReachedFeature::Instance();
}

void MBLevelReachedBtn::SyncProgress() {
    UpdateProgress(feature().NextLevel());
    UpdateCanCollect(feature().isReached());
}

void MBLevelReachedBtn::UpdateProgress(int lvl) {
    if (LevelText) LevelText->text = "Reached\nLevel " + std::to_string(lvl);
}

} // namespace Velbo
