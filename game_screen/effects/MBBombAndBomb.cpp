#include "game_screen/effects/MBBombAndBomb.h"

#include "board/BoardGeometry.h"
#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/render/SpriteRenderer.h"
#include "game_screen/anim/ItemUIAnimations.h"
#include "gameplay/timelines/CombinationTimelines.h"

namespace Velbo {

std::unique_ptr<Core::Node> MBBombAndBomb::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("BombAndBombtEffect");
    auto* fx = n->AddComponent<MBBombAndBomb>();
    fx->PSin = AddParticles(*n, "PSin", looks.BombAndBombIn);
    fx->PSin->node()->SetActive(false);
    fx->PSExploded = AddParticles(*n, "PSExploded", looks.BombAndBombExploded);
    // The pair side by side on the tapped cell; children of the effect, so they shake with it.
    for (int i = 0; i < 2; ++i) {
        Core::Node* bomb = n->CreateChild(i == 0 ? "BombA" : "BombB");
        bomb->localPosition = {i == 0 ? -0.25f : 0.25f, 0.f, 0.f};
        auto* look = bomb->AddComponent<Core::SpriteRenderer>();
        look->sprite = "BombSprite";
        look->sortingOrder = static_cast<int>(EZSortingEnum::GAME_CELL_END) + i;
        bomb->SetActive(false);
        fx->Bombs.push_back(bomb);
    }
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
    _showBombs(true);
}

void MBBombAndBomb::_showBombs(bool on) {
    for (Core::Node* bomb : Bombs)
        bomb->SetActive(on);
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
        _showBombs(false);
        PSExploded->Play();
    }
    _shown = now;
}

void MBBombAndBomb::EndShow() {
    MyEffect::EndShow();
    _shake = {};
    PSin->node()->SetActive(false);
    _showBombs(false);
}

EffectRoutine<MBBombAndBomb::AnimState> MBBombAndBomb::PlayEffect(int cell_x, int cell_y) {
    const PlayScope scope = ScopePlay([this] {
        _shake = {};
        PSin->node()->SetActive(false);
        _showBombs(false);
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
