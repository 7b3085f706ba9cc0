/*
 * Draws the combined colour balls as a board-wide shade plus particle systems, paced by a
 * TwoColourBallRings. Two drivers share the drawing: PlayEffect advances rings of its own, while
 * an outside caller advances its rings and calls BeginShow once, Show per frame and EndShow at the
 * end. Show compares the rings' phase with _shown to start and stop the particles. The shade's
 * alpha is changed only in BGColor, by Show, _fadeBG and the resets, and LateUpdate copies that
 * colour to the renderer.
 */
#include "game_screen/effects/MBMultiColorBall.h"

#include "board/BoardGeometry.h"
#include "board/EZSortingEnum.h"
#include "board/Enums.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/render/SpriteRenderer.h"
#include "gameplay/timelines/CombinationTimelines.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

std::unique_ptr<Core::Node> MBMultiColorBall::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("MultiColorBallEffect");
    auto* fx = n->AddComponent<MBMultiColorBall>();
    fx->BG = n->CreateChild("BG");
    fx->_bgLook = fx->BG->AddComponent<Core::SpriteRenderer>();
    fx->_bgLook->sprite = "UI.White";
    fx->_bgLook->size = {BOARD_WIDTH * CELL_WORLD_SIZE, BOARD_WIDTH * CELL_WORLD_SIZE};
    // Under the effect's particles, over the cells.
    fx->_bgLook->sortingOrder = static_cast<int>(EZSortingEnum::GAME_CELL_END) + 1;
    fx->_bgLook->color = fx->BGColor;
    fx->PSSource = AddParticles(*n, "PSSource", looks.MultiSource);
    fx->PSRAYSIN = AddParticles(*n, "PSRAYSIN", looks.MultiRaysIn);
    fx->PSRAYSIN->node()->SetActive(false);
    fx->PSECOLORENVIRMENT = AddParticles(*n, "PSECOLORENVIRMENT", looks.MultiEnvironment);
    fx->PSScroll = AddParticles(*n, "PSScroll", looks.MultiScroll);
    fx->PSAUREIN = AddParticles(*n, "PSAUREIN", looks.MultiAureIn);
    fx->PSExploded = AddParticles(*n, "PSExploded", looks.MultiExploded);
    return n;
}

bool MBMultiColorBall::IsPlaying() const {
    return PlayFlag() || (PSSource && PSSource->IsPlaying()) ||
           (PSECOLORENVIRMENT && PSECOLORENVIRMENT->IsPlaying());
}

void MBMultiColorBall::OnDisable() {
    MyEffect::OnDisable();
    BGColor.a = 0.f;
}

void MBMultiColorBall::BeginShow(const TwoColourBallRings& rings) {
    const float s = CELL_WORLD_SIZE;
    const Core::Vector2Int c = rings.Cell();
    _animObj = {};
    _expoldeCellIdx = -1;
    _shown = TwoColourBallRings::Phase::FADE_IN;
    node()->localPosition = {(static_cast<float>(c.x) + 0.5f) * s, (static_cast<float>(c.y) + 0.5f) * s, 0.f};
    // The shade covers the board whichever cell the effect stands on.
    const float half = BOARD_WIDTH * s * 0.5f;
    // BG is a child of the effect's node, so the node's own offset is taken out again. On a board
    // nine cells wide, cell (0, 0) puts the node at 0.5 cells and BG at +4 on both axes; from cell
    // (4, 4) the offset is 0.
    BG->localPosition = {half - node()->localPosition.x, half - node()->localPosition.y, 0.f};
    // The previous play left loop false, so a reused instance has to switch it on again before
    // Play.
    PSSource->loop = true;
    PSScroll->duration = PSAUREIN->duration;
    PSScroll->startLifetime = PSAUREIN->duration;
    PSRAYSIN->node()->SetActive(true);
    PSRAYSIN->Play();
    PSScroll->Play();
    PSSource->Play();
    BGColor.a = 0.f;
}

void MBMultiColorBall::Show(const TwoColourBallRings& rings) {
    using Phase = TwoColourBallRings::Phase;
    const Phase now = rings.CurrentPhase();
    if (now == Phase::FADE_IN) BGColor.a = rings.FadeAlpha();
    // The phases are compared by order, not equality, so a long frame that skips a phase still
    // runs its step. A jump from FADE_IN straight to EXPLODED runs all three blocks in sequence,
    // and _shown keeps each from running twice.
    if (_shown < Phase::AURE_IN && now >= Phase::AURE_IN) {
        // The fade-in branch no longer runs from this phase on, so the full shade is set here
        // whatever alpha the last fade frame reached.
        BGColor.a = BG_ALPHA;
        PSSource->loop = false;
        PSECOLORENVIRMENT->Play();
        PSAUREIN->Play();
    }
    if (_shown < Phase::RINGS && now >= Phase::RINGS) {
        PSRAYSIN->node()->SetActive(false);
        PSECOLORENVIRMENT->Stop();
        PSExploded->Play();
    }
    if (_shown < Phase::EXPLODED && now >= Phase::EXPLODED) StartTask(_fadeBG(0.f, FADE_OUT));
    _shown = now;
}

void MBMultiColorBall::LateUpdate() {
    if (_bgLook) _bgLook->color = BGColor;
}

void MBMultiColorBall::EndShow() {
    MyEffect::EndShow();
    PSSource->loop = false;
    PSECOLORENVIRMENT->Stop();
}

EffectRoutine<MBMultiColorBall::AnimState> MBMultiColorBall::PlayEffect(int cell_x, int cell_y) {
    // A routine dropped during the lead-in would otherwise leave PSSource looping, and IsPlaying()
    // would then stay true.
    const PlayScope scope = ScopePlay([this] {
        PSSource->loop = false;
        PSECOLORENVIRMENT->Stop();
    });
    TwoColourBallRings rings(cell_x, cell_y);
    BeginShow(rings);
    for (;;) {
        for (const TwoColourBallRings::Event& e : rings.Advance(FrameTime::Now())) {
            if (e.kind == TwoColourBallRings::EventKind::RING_CELL) {
                // Stored before the yield, because the consumer reads GetExplodeCell() while the
                // routine is suspended there.
                _expoldeCellIdx = e.cell;
                co_yield AnimState::EXPLODED_CELL;
            } else {
                co_yield AnimState::START_EXPLODED;
            }
        }
        Show(rings);
        // Tested after Show, so the last phase is drawn and its fade started before the routine
        // ends.
        if (rings.Done()) break;
        co_yield AnimState::IN_ANIM;
    }
}

Core::Task MBMultiColorBall::_fadeBG(float to, float duration) {
    auto fade = Animators::AnimateColorA(BGColor, to, duration);
    while (fade->Step()) {
        BGColor = fade->Current();
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo
