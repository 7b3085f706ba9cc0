#include "game_screen/effects/MBExtraMoveToBoard.h"

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "ui/Animators.h"

namespace Velbo {

using Core::UI::Animation::Animators;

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

EffectRoutine<MBExtraMoveToBoard::EAnimState> MBExtraMoveToBoard::PlayEffetc(Core::Vector3 from,
                                                                             Core::Vector3 to) {
    const PlayScope scope = ScopePlay();
    AnimationObj = {};
    MAINPS->duration = MAINPS->startLifetime + FLIGHT;
    MAINPS->Play();
    Stars->Play();
    Core::Node* spark = MAINPS->node();
    const float z = spark->position().z;
    auto move = Animators::Animate2float(from.xy(), to.xy(), FLIGHT, nullptr);
    while (move->Step()) {
        spark->SetPosition({move->Current().x, move->Current().y, z});
        co_yield EAnimState::IN_ANIM;
    }
    co_yield EAnimState::ARRIVED;
    Core::ParticleSystem* main = MAINPS;
    AnimationObj = EffectWait::While([main] { return main->IsPlaying(); });
    co_yield EAnimState::IN_ANIM;
    AnimationObj = {};
}

} // namespace Velbo
