#include "game_screen/effects/MBExtraMoveToBoard.h"

#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/render/ParticleSystemRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "gameplay/timelines/ExtraMoveSpark.h"

namespace Velbo {

std::unique_ptr<Core::Node> MBExtraMoveToBoard::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("ExtraMoveToBoard");
    auto* fx = n->AddComponent<MBExtraMoveToBoard>();
    fx->MAINPS = AddParticles(*n, "MAINPS", looks.ExtraMoveMain);
    fx->Stars = AddParticles(*fx->MAINPS->node(), "Stars", looks.ExtraMoveStars);
    // The spark leaves from the moves counter on the top bar: it and its trail draw over the bars'
    // backgrounds (with the counters), or its first part would fly hidden under the bar.
    const int overBars = static_cast<int>(EZSortingEnum::ON_BARS);
    for (Core::ParticleSystem* ps : {fx->MAINPS, fx->Stars})
        if (auto* pr = ps->node()->GetComponent<Core::ParticleSystemRenderer>()) pr->sortingOrder = overBars;
    // The spark itself rides the head of its particles from the moves counter to its cell.
    fx->_spark = fx->MAINPS->node()->AddComponent<Core::SpriteRenderer>();
    fx->_spark->size = {0.6f, 0.6f};
    fx->_spark->color = {1.f, 0.95f, 0.6f, 1.f};
    fx->_spark->sortingOrder = overBars;
    return n;
}

void MBExtraMoveToBoard::OnDisable() {
    MyEffect::OnDisable();
    if (_spark) _spark->sprite.clear();
}

bool MBExtraMoveToBoard::IsPlaying() const {
    return PlayFlag() || (MAINPS && MAINPS->IsPlaying());
}

EffectRoutine<MBExtraMoveToBoard::EAnimState> MBExtraMoveToBoard::PlayEffect(Core::Vector3 from,
                                                                             Core::Vector3 to) {
    const PlayScope scope = ScopePlay();
    AnimationObj = {};
    MAINPS->duration = MAINPS->startLifetime + FLIGHT;
    MAINPS->Play();
    Stars->Play();
    Core::Node* spark = MAINPS->node();
    const float z = spark->position().z;
    ExtraMoveSpark flight(from.xy(), to.xy());
    _spark->sprite = "Particle.Spark";
    for (;;) {
        const bool arrived = flight.Advance(FrameTime::Now());
        if (flight.CurrentPhase() == ExtraMoveSpark::Phase::FLIGHT || arrived)
            spark->SetPosition({flight.Position().x, flight.Position().y, z});
        // Landed: the cell takes over, only the stars fade.
        if (arrived) _spark->sprite.clear();
        if (arrived) co_yield EAnimState::ARRIVED;
        if (flight.Done()) break;
        co_yield EAnimState::IN_ANIM;
    }
}

} // namespace Velbo
