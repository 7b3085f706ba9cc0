#include "game_screen/effects/MBBeamEffect.h"

#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/render/LineRenderer.h"

namespace Velbo {

std::unique_ptr<Core::Node> MBBeamEffect::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("BeamEffect");
    auto* fx = n->AddComponent<MBBeamEffect>();
    fx->PSHead = AddParticles(*n, "PSHead", looks.BeamHead);
    fx->_line = n->AddComponent<Core::LineRenderer>();
    // Thin at the ball, wide at the head: the beam reads as shot from the ball.
    fx->_line->startWidth = 0.1f;
    fx->_line->endWidth = 0.22f;
    fx->_line->sortingOrder = static_cast<int>(EZSortingEnum::GAME_CELL_END);
    fx->_line->texture = "BeamLine";
    fx->Paint({1.f, 1.f, 1.f, 1.f});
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
    _drawLine();
}

void MBBeamEffect::Paint(Core::Colour colour) {
    if (!_line) return;
    // Pale at the ball, the colour itself at the head.
    _line->startColor = {0.5f + colour.r * 0.5f, 0.5f + colour.g * 0.5f, 0.5f + colour.b * 0.5f, 0.7f};
    _line->endColor = {colour.r, colour.g, colour.b, 1.f};
}

void MBBeamEffect::_drawLine() {
    if (!_line) return;
    // A folded line (both points alike) draws nothing.
    if (LinePoints[0] == LinePoints[1])
        _line->positions.clear();
    else
        _line->positions.assign(LinePoints.begin(), LinePoints.end());
}

void MBBeamEffect::Follow(float progress) {
    const Core::Vector3 head = _from + (_to - _from) * progress;
    if (PSHead) PSHead->node()->localPosition = head;
    LinePoints[1] = head;
    _drawLine();
}

void MBBeamEffect::Stop() {
    if (PSHead) {
        PSHead->loop = false;
        PSHead->Stop();
    }
    LinePoints = {};
    _drawLine();
    StopPlaying();
}

void MBBeamEffect::ResetBeam() {
    if (PSHead) PSHead->Stop();
}

} // namespace Velbo
