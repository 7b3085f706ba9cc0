#include "game_screen/effects/MBBeamEffect.h"

#include "core/Node.h"
#include "core/ParticleSystem.h"

namespace Velbo {

std::unique_ptr<Core::Node> MBBeamEffect::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("BeamEffect");
    auto* fx = n->AddComponent<MBBeamEffect>();
    fx->PSHead = AddParticles(*n, "PSHead", looks.BeamHead);
    return n;
}

void MBBeamEffect::Aim(Core::Vector3 lfrom, Core::Vector3 lto) {
    if (PSHead) {
        PSHead->loop = true;
        PSHead->Play();
    }
    _from = lfrom;
    _to = lto;
    LinePoints[0] = lfrom;
    LinePoints[1] = lfrom;
}

void MBBeamEffect::Follow(float progress) {
    const Core::Vector3 head = _from + (_to - _from) * progress;
    if (PSHead) PSHead->node()->localPosition = head;
    LinePoints[1] = head;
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
