/*
 * Checks once a second how long the daily bonus still takes and shows either a countdown or a
 * pulse. BeforeEnter restarts the status task, which starts the pulse at zero and stops it when
 * there is time left again. Both tasks loop without end, and whoever stops the pulse also sets the
 * scale back to 1, since it can be cut off half grown.
 */
#include "flow/map/MBDailyBonusBtn.h"

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/widgets/Graphic.h"
#include "flow/map/MapAnim.h"
#include "ui/Animators.h"

namespace Velbo {

using UI::Animation::Animators;

void MBDailyBonusBtn::BeforeEnter() {
    _canOpenC.Stop();
    node()->localScale = {1.f, 1.f, 1.f};
    _status.Stop();
    _status = StartTask(status());
}

TickSpan MBDailyBonusBtn::timeLeft() const {
    return TimeLeft ? TimeLeft() : DailyBonusFeature::Instance().TimeLeft();
}

Core::Task MBDailyBonusBtn::status() {
    for (;;) {
        const TickSpan t = timeLeft();
        if (t <= TickSpan::zero()) {
            if (TimerContainer) TimerContainer->SetActive(false);
            // This branch runs every second while the bonus is ready, so a pulse already running
            // is left alone.
            if (_canOpenC.IsDone()) _canOpenC = StartTask(pulse());
        } else {
            if (TimerContainer) TimerContainer->SetActive(true);
            if (!_canOpenC.IsDone()) {
                _canOpenC.Stop();
                node()->localScale = {1.f, 1.f, 1.f};
            }
            if (TimerText) TimerText->text = DailyBonusFeature::NiceTimeString(t);
        }
        co_await Core::Seconds{1.f};
    }
}

Core::Task MBDailyBonusBtn::pulse() {
    for (;;) {
        // One round is 0.2 s of growth, 0.5 s of settling and a 1.2 s pause, about 1.9 s in all.
        auto grow = Animators::AnimateVecotor({1.f, 1.f, 1.f}, {1.15f, 1.15f, 1.f}, 0.2f);
        auto settle =
            Animators::AnimateVecotor({1.15f, 1.15f, 1.f}, {1.f, 1.f, 1.f}, 0.5f, Animators::easeOutBounce);
        auto both = Animators::RunInSequnce(std::vector<UI::Animation::AnimPtr<Core::Vector3>>{grow, settle});
        Core::Task drive1 = MapAnim::Drive(both, [this, both] { node()->localScale = both->Current(); });
        co_await std::move(drive1);
        if (PS) PS->Play();
        co_await Core::Seconds{1.2f};
    }
}

} // namespace Velbo
