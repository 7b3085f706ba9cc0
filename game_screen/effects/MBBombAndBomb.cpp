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

void MBBombAndBomb::BeginShow(const BombAndBombBlast& blast) {
    const float s = CELL_WORLD_SIZE;
    const Core::Vector2Int c = blast.Cell();
    PSin->node()->SetActive(true);
    PSin->Play();
    _rest = {(static_cast<float>(c.x) + 0.5f) * s, (static_cast<float>(c.y) + 0.5f) * s, 0.f};
    node()->localPosition = _rest;
    _animObj = {};
    _shake = {};
    _shown = BombAndBombBlast::Phase::START;
}

void MBBombAndBomb::Show(const BombAndBombBlast& blast) {
    using Phase = BombAndBombBlast::Phase;
    const Phase now = blast.CurrentPhase();
    if (now == Phase::SHAKE) {
        if (!_shake.valid()) _shake = ItemUIAnimations::ShakeTransform(node(), SHAKE);
        _shake.Step();
    }
    if (_shown < Phase::EXPLODED && now >= Phase::EXPLODED) {
        _shake = {};
        node()->localPosition = _rest;
        PSin->node()->SetActive(false);
        PSExploded->Play();
    }
    _shown = now;
}

void MBBombAndBomb::EndShow() {
    MyEffect::EndShow();
    _shake = {};
    PSin->node()->SetActive(false);
}

EffectRoutine<MBBombAndBomb::AnimState> MBBombAndBomb::PlayEffect(int cell_x, int cell_y) {
    const PlayScope scope = ScopePlay([this] {
        _shake = {};
        PSin->node()->SetActive(false);
    });
    BombAndBombBlast blast({cell_x, cell_y});
    BeginShow(blast);
    for (;;) {
        const bool blew = blast.Advance(FrameTime::Now());
        Show(blast);
        if (blew) co_yield AnimState::START_EXPLODED;
        if (blast.Done()) break;
        co_yield AnimState::IN_ANIM;
    }
}

} // namespace Velbo
