#include "game_screen/effects/MBBombAndBomb.h"

#include "board/BoardGeometry.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "game_screen/anim/ItemUIAnimations.h"

namespace Velbo {

std::unique_ptr<Core::Node> MBBombAndBomb::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("BombAndBombtEffect");
    auto* fx = n->AddComponent<MBBombAndBomb>();
    fx->PSin = AddParticles(*n, "PSin", looks.BombAndBombIn);
    fx->PSin->node()->SetActive(false);
    fx->PSExploded = AddParticles(*n, "PSExploded", looks.BombAndBombExploded);
    return n;
}

bool MBBombAndBomb::IsPlaying() const {
    return PlayFlag() || (PSExploded && PSExploded->IsPlaying());
}

EffectRoutine<MBBombAndBomb::AnimState> MBBombAndBomb::PlayEffetc(int cell_x, int cell_y) {
    const PlayScope scope = ScopePlay([this] { PSin->node()->SetActive(false); });
    const float s = CELL_WORLD_SIZE;
    PSin->node()->SetActive(true);
    PSin->Play();
    node()->localPosition = {(static_cast<float>(cell_x) + 0.5f) * s, (static_cast<float>(cell_y) + 0.5f) * s,
                             0.f};
    _animObj = EffectWait::Seconds(LEAD_IN);
    co_yield AnimState::IN_ANIM;

    _animObj = {};
    Core::Task shake = ItemUIAnimations::ShakeTransfom(node(), SHAKE);
    while (shake.Step())
        co_yield AnimState::IN_ANIM;

    PSin->node()->SetActive(false);
    PSExploded->Play();
    co_yield AnimState::START_EXPLODED;

    Core::ParticleSystem* exploded = PSExploded;
    _animObj = EffectWait::While([exploded] { return exploded->IsPlaying(); });
    co_yield AnimState::IN_ANIM;
    _animObj = {};
}

} // namespace Velbo
