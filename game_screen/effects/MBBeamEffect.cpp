#include "game_screen/effects/MBBeamEffect.h"

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "ui/Animators.h"

namespace Velbo {

using Core::UI::Animation::Animators;

std::unique_ptr<Core::Node> MBBeamEffect::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("BeamEffect");
    auto* fx = n->AddComponent<MBBeamEffect>();
    fx->PSHead = AddParticles(*n, "PSHead", looks.BeamHead);
    return n;
}

Core::Task MBBeamEffect::ShootBeam(Core::Vector3 lfrom, Core::Vector3 lto, float duration) {
    if (PSHead) {
        PSHead->loop = true;
        PSHead->Play();
    }
    LinePoints[0] = lfrom;
    LinePoints[1] = lfrom;
    auto move = Animators::AnimateVecotor(lfrom, lto, duration, Animators::easeOutExpo);
    while (move->Step()) {
        if (PSHead) PSHead->node()->localPosition = move->Current();
        LinePoints[1] = move->Current();
        co_await Core::NextFrame{};
    }
}

void MBBeamEffect::Stop() {
    if (PSHead) {
        PSHead->loop = false;
        PSHead->Stop();
    }
    LinePoints = {};
    StopPlaying();
}

void MBBeamEffect::ResetBeam() {
    if (PSHead) PSHead->Stop();
}

} // namespace Velbo
