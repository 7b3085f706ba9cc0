#include "game_screen/effects/MBColorBallEffect.h"

#include "board/BoardGeometry.h"
#include "board/visual/CellsSource.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/RandomHelper.h"
#include "game_screen/effects/MBBeamEffect.h"
#include "game_screen/effects/MBGameEffects.h"
#include "ui/Animators.h"

namespace Velbo {

using Core::UI::Animation::Animators;

namespace {
Core::Vector3 CellMid(Core::Vector2Int c) {
    const float s = CELL_WORLD_SIZE;
    return {(static_cast<float>(c.x) + 0.5f) * s, (static_cast<float>(c.y) + 0.5f) * s, 0.f};
}
} // namespace

std::unique_ptr<Core::Node> MBColorBallEffect::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("ColorBallEffect");
    auto* fx = n->AddComponent<MBColorBallEffect>();
    fx->PSSource = AddParticles(*n, "PSSource", looks.ColorBallSource);
    fx->PSRAYSIN = AddParticles(*n, "PSRAYSIN", looks.ColorBallRaysIn);
    fx->PSRAYSIN->node()->SetActive(false);
    fx->PSAUREIN = AddParticles(*n, "PSAUREIN", looks.ColorBallAureIn);
    fx->PSExploded = AddParticles(*n, "PSExploded", looks.ColorBallExploded);
    fx->BricksExploded =
        AddParticles(*fx->PSExploded->node(), "BricksExploded", looks.ColorBallBricksExploded);
    fx->Img = n->CreateChild("Img");
    fx->Img->SetActive(false);
    return n;
}

bool MBColorBallEffect::IsPlaying() const {
    return PlayFlag() || (PSSource && PSSource->IsPlaying());
}

void MBColorBallEffect::OnDisable() {
    MyEffect::OnDisable();
    // Beams still out go back to their pool with the ball.
    for (MBBeamEffect* beam : _beamsEffect)
        if (beam) beam->Stop();
    _beamsEffect.clear();
    _beamArrived.clear();
}

EffectRoutine<MBColorBallEffect::AnimState>
MBColorBallEffect::PlayEffetc(int cell_x, int cell_y, std::vector<Core::Vector2Int>& targets,
                              ECOLOR color_ball, Core::RandomSource& game) {
    // Shuffled now, on the game source: the order decides the order in which bricks are hit.
    Core::RandomHelper::shuffleList(targets, game);
    _targets = targets;
    return _play(cell_x, cell_y, color_ball);
}

EffectRoutine<MBColorBallEffect::AnimState> MBColorBallEffect::_play(int cell_x, int cell_y,
                                                                     ECOLOR color_ball) {
    const PlayScope scope = ScopePlay([this] { PSSource->loop = false; });
    const Core::Vector3 centre = CellMid({cell_x, cell_y});
    _colToCheck = cell_x;
    _animObj = {};
    node()->localPosition = centre;
    PSSource->loop = true;
    static const ColorsSprites sprites("ColorBallSprites");
    ImgSprite = std::string(sprites.Get(color_ball));
    Img->localScale = {1.f, 1.f, 1.f};
    Img->SetActive(true);
    _breath = StartTask(_breathing());
    PSRAYSIN->node()->SetActive(true);
    PSRAYSIN->Play();
    PSSource->Play();

    const int n = static_cast<int>(_targets.size());
    _beamsEffect.assign(static_cast<size_t>(n), nullptr);
    _beamArrived.assign(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i)
        StartTask(_beamFlight(i, BEAM_DELAY_STEP * static_cast<float>(i + 1), centre,
                              CellMid(_targets[static_cast<size_t>(i)])));

    bool complete = false;
    while (!complete) {
        complete = true;
        for (int i = 0; i < n; ++i) {
            if (static_cast<size_t>(i) < _beamArrived.size() && _beamArrived[static_cast<size_t>(i)]) {
                _beamOnCellBCell = _targets[static_cast<size_t>(i)];
                co_yield AnimState::BEAMARRIVED_TO_CELL;
            } else {
                complete = false;
                _animObj = {};
                co_yield AnimState::IN_ANIM;
            }
        }
    }

    _animObj = EffectWait::Seconds(AFTER_BEAMS);
    co_yield AnimState::IN_ANIM;

    PSSource->loop = false;
    PSAUREIN->Play();
    Core::ParticleSystem* aureIn = PSAUREIN;
    _animObj = EffectWait::While([aureIn] { return aureIn->IsPlaying(); });
    co_yield AnimState::IN_ANIM;

    for (MBBeamEffect*& beam : _beamsEffect) {
        if (beam) beam->Stop();
        beam = nullptr; // back to its pool: it may serve another ball from now on
    }
    _animObj = {};
    co_yield AnimState::START_EXPLODED;

    PSRAYSIN->node()->SetActive(false);
    if (Source) BricksExploded->startColor = Source->ExplosionColors(color_ball).StartColor;
    _breath.Stop();
    Img->SetActive(false);
    PSExploded->Play();
    BricksExploded->Play();
    Core::ParticleSystem* exploded = PSExploded;
    _animObj = EffectWait::While([exploded] { return exploded->IsPlaying(); });
    co_yield AnimState::IN_ANIM;
}

Core::Task MBColorBallEffect::_beamFlight(int i, float delay, Core::Vector3 from, Core::Vector3 to) {
    const auto at = static_cast<size_t>(i);
    co_await Core::Seconds{delay};
    MBBeamEffect* beam = Source ? Source->PlayBeamEffetc() : nullptr;
    if (at < _beamsEffect.size()) _beamsEffect[at] = beam;
    if (beam)
        co_await beam->ShootBeam(from, to, BEAM_FLIGHT);
    else
        co_await Core::Seconds{BEAM_FLIGHT}; // no beam to show: the target is still reached in time
    if (at < _beamArrived.size()) _beamArrived[at] = true;
}

Core::Task MBColorBallEffect::_breathing() {
    for (;;) {
        auto squeeze =
            Animators::AnimateVecotor(Img->localScale, {0.9f, 1.1f, 0.f}, 0.5f, Animators::easeOutQuad);
        while (squeeze->Step()) {
            Img->localScale = squeeze->Current();
            co_await Core::NextFrame{};
        }
        auto stretch =
            Animators::AnimateVecotor(Img->localScale, {1.1f, 0.9f, 0.f}, 0.5f, Animators::easeOutQuad);
        while (stretch->Step()) {
            Img->localScale = stretch->Current();
            co_await Core::NextFrame{};
        }
    }
}

} // namespace Velbo
