#include "game_screen/effects/MBMultiColorBall.h"

#include "board/BoardGeometry.h"
#include "board/Enums.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "gameplay/timelines/CombinationTimelines.h"
#include "ui/Animators.h"

namespace Velbo {

using Core::UI::Animation::Animators;

std::unique_ptr<Core::Node> MBMultiColorBall::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("MultiColorBallEffect");
    auto* fx = n->AddComponent<MBMultiColorBall>();
    fx->BG = n->CreateChild("BG");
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

EffectRoutine<MBMultiColorBall::AnimState> MBMultiColorBall::PlayEffetc(int cell_x, int cell_y) {
    const PlayScope scope = ScopePlay([this] {
        PSSource->loop = false;
        PSECOLORENVIRMENT->Stop();
    });
    const float s = CELL_WORLD_SIZE;
    _animObj = {};
    _expoldeCellIdx = -1;
    node()->localPosition = {(static_cast<float>(cell_x) + 0.5f) * s, (static_cast<float>(cell_y) + 0.5f) * s,
                             0.f};
    PSSource->loop = true;
    PSScroll->duration = PSAUREIN->duration;
    PSScroll->startLifetime = PSAUREIN->duration;
    PSRAYSIN->node()->SetActive(true);
    PSRAYSIN->Play();
    PSScroll->Play();
    PSSource->Play();
    BGColor.a = 0.f;

    using Phase = TwoColourBallRings::Phase;
    TwoColourBallRings rings(cell_x, cell_y);
    Phase shown = Phase::FADE_IN;
    for (;;) {
        for (const TwoColourBallRings::Event& e : rings.Advance(FrameTime::Now())) {
            if (e.kind == TwoColourBallRings::EventKind::RING_CELL) {
                _expoldeCellIdx = e.cell;
                co_yield AnimState::EXPLODED_CELL;
                continue;
            }
            co_yield AnimState::START_EXPLODED;
            PSRAYSIN->node()->SetActive(false);
            PSECOLORENVIRMENT->Stop();
            PSExploded->Play();
        }
        const Phase now = rings.CurrentPhase();
        if (now == Phase::FADE_IN) BGColor.a = rings.FadeAlpha();
        if (shown == Phase::FADE_IN && now != Phase::FADE_IN) {
            BGColor.a = BG_ALPHA;
            PSSource->loop = false;
            PSECOLORENVIRMENT->Play();
            PSAUREIN->Play();
        }
        if (shown != Phase::EXPLODED && shown != Phase::DONE && (now == Phase::EXPLODED || now == Phase::DONE))
            StartTask(_fadeBG(0.f, FADE_OUT));
        shown = now;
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
