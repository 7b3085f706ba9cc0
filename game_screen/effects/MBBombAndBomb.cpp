#include "game_screen/effects/MBBombAndBomb.h"

#include "board/BoardGeometry.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "game_screen/anim/ItemUIAnimations.h"
#include "gameplay/timelines/CombinationTimelines.h"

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
    const Core::Vector3 rest{(static_cast<float>(cell_x) + 0.5f) * s, (static_cast<float>(cell_y) + 0.5f) * s, 0.f};
    node()->localPosition = rest;
    _animObj = {};

    BombAndBombBlast blast;
    Core::Task shake;
    for (;;) {
        if (blast.Advance(FrameTime::Now())) {
            shake = {};
            node()->localPosition = rest;
            PSin->node()->SetActive(false);
            PSExploded->Play();
            co_yield AnimState::START_EXPLODED;
        }
        if (blast.CurrentPhase() == BombAndBombBlast::Phase::SHAKE) {
            if (!shake.valid()) shake = ItemUIAnimations::ShakeTransfom(node(), SHAKE);
            shake.Step();
        }
        if (blast.Done()) break;
        co_yield AnimState::IN_ANIM;
    }
}

} // namespace Velbo
