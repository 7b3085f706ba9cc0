#include "game_screen/effects/MBMultiColorBall.h"

#include <algorithm>

#include "board/BoardGeometry.h"
#include "board/Enums.h"
#include "core/MatrixHelper.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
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
    const int W = BOARD_WIDTH;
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
    auto fade = Animators::AnimateColorA(BGColor, BG_ALPHA, FADE_IN);
    while (fade->Step()) {
        BGColor = fade->Current();
        co_yield AnimState::IN_ANIM;
    }

    PSSource->loop = false;
    PSECOLORENVIRMENT->Play();
    PSAUREIN->Play();
    Core::ParticleSystem* aureIn = PSAUREIN;
    _animObj = EffectWait::While([aureIn] { return aureIn->IsPlaying(); });
    co_yield AnimState::IN_ANIM;
    _animObj = {};

    co_yield AnimState::START_EXPLODED;

    PSRAYSIN->node()->SetActive(false);
    PSECOLORENVIRMENT->Stop();
    PSExploded->Play();
    const int R = std::max({W - 1 - cell_x, cell_x, W - 1 - cell_y, cell_y});
    for (int r = 1; r <= R; ++r) {
        for (int idx : Core::MatrixHelper::GetRadius(W, cell_x, cell_y, r)) {
            _expoldeCellIdx = idx;
            co_yield AnimState::EXPLODED_CELL;
        }
        _animObj = EffectWait::Seconds(RING_PAUSE);
        co_yield AnimState::IN_ANIM;
        _animObj = {};
    }

    StartTask(_fadeBG(0.f, FADE_OUT));
    Core::ParticleSystem* exploded = PSExploded;
    _animObj = EffectWait::While([exploded] { return exploded->IsPlaying(); });
    co_yield AnimState::IN_ANIM;
    _animObj = {};
}

Core::Task MBMultiColorBall::_fadeBG(float to, float duration) {
    auto fade = Animators::AnimateColorA(BGColor, to, duration);
    while (fade->Step()) {
        BGColor = fade->Current();
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo
