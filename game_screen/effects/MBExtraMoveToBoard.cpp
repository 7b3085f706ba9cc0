#include "game_screen/effects/MBExtraMoveToBoard.h"

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "gameplay/timelines/ExtraMoveSpark.h"

namespace Velbo {

std::unique_ptr<Core::Node> MBExtraMoveToBoard::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("ExtraMoveToBoard");
    auto* fx = n->AddComponent<MBExtraMoveToBoard>();
    fx->MAINPS = AddParticles(*n, "MAINPS", looks.ExtraMoveMain);
    fx->Stars = AddParticles(*fx->MAINPS->node(), "Stars", looks.ExtraMoveStars);
    return n;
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
    for (;;) {
        const bool arrived = flight.Advance(FrameTime::Now());
        if (flight.CurrentPhase() == ExtraMoveSpark::Phase::FLIGHT || arrived)
            spark->SetPosition({flight.Position().x, flight.Position().y, z});
        if (arrived) co_yield EAnimState::ARRIVED;
        if (flight.Done()) break;
        co_yield EAnimState::IN_ANIM;
    }
}

} // namespace Velbo
