/*
 * Swings a node by running one eased rotation after another, each starting at the angle where the
 * last one ended.
 */
#include "flow/map/MBFlag.h"

#include "core/Node.h"
#include "flow/map/MapAnim.h"
#include "ui/Animators.h"

namespace Velbo {

using UI::Animation::Animators;

void MBFlag::Play() {
    Stop();
    _playCorutine = StartTask(swing());
}

void MBFlag::Stop() {
    _playCorutine.Stop();
}

Core::Task MBFlag::swing() {
    float from = StartFrom;
    for (;;) {
        // The sign flip changes sides: with the default values -35 goes to 31.5, then to -28.35.
        const float to = -(from * Recoil);
        auto a = Animators::AnimateNumber(from, to, MoveTime, Animators::easeInOutSine);
        Core::Task drive1 = MapAnim::Drive(a, [this, a] { node()->localRotation = a->Current(); });
        co_await std::move(drive1);
        from = to;
    }
}

} // namespace Velbo
