#include "game_screen/effects/MBColorBallEffect.h"

#include "board/BoardGeometry.h"
#include "board/EZSortingEnum.h"
#include "board/visual/CellsSource.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/RandomHelper.h"
#include "core/render/SpriteRenderer.h"
#include "game_screen/effects/MBBeamEffect.h"
#include "game_screen/effects/MBGameEffects.h"
#include "gameplay/timelines/ColorBallBeams.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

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
    fx->_imgLook = fx->Img->AddComponent<Core::SpriteRenderer>();
    // Over the cells, so the ball's own cell does not hide it while it breathes.
    fx->_imgLook->sortingOrder = static_cast<int>(EZSortingEnum::GAME_CELL_END);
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
}

EffectRoutine<MBColorBallEffect::AnimState>
MBColorBallEffect::PlayEffect(int cell_x, int cell_y, std::vector<Core::Vector2Int>& targets,
                              ECOLOR color_ball, Core::RandomSource& game) {
    // Shuffled now, on the game source: the order decides the order in which bricks are hit.
    Core::RandomHelper::shuffleList(targets, game);
    _targets = targets;
    return _play(cell_x, cell_y, color_ball);
}

void MBColorBallEffect::BeginShow(const ColorBallBeams& beams) {
    _centre = CellMid(beams.Ball());
    _colToCheck = beams.Ball().x;
    _animObj = {};
    _shown = ColorBallBeams::Phase::BEAMS;
    _colour = beams.Colour();
    node()->localPosition = _centre;
    PSSource->loop = true;
    static const ColorsSprites sprites("ColorBallSprites");
    ImgSprite = std::string(sprites.Get(_colour));
    _imgLook->sprite = ImgSprite;
    Img->localScale = {1.f, 1.f, 1.f};
    Img->SetActive(true);
    _breath = StartTask(_breathing());
    PSRAYSIN->node()->SetActive(true);
    PSRAYSIN->Play();
    PSSource->Play();
    for (MBBeamEffect* beam : _beamsEffect)
        if (beam) beam->Stop();
    _beamsEffect.assign(beams.Targets().size(), nullptr);
}

void MBColorBallEffect::Show(const ColorBallBeams& beams) {
    using Phase = ColorBallBeams::Phase;
    const Phase now = beams.CurrentPhase();
    if (_shown < Phase::EXPLODED && now < Phase::EXPLODED) {
        // The beams the timeline has sent on their way.
        for (size_t i = 0; i < _beamsEffect.size(); ++i) {
            if (beams.Beam(static_cast<int>(i)) == ColorBallBeams::BeamState::WAITING) continue;
            MBBeamEffect*& beam = _beamsEffect[i];
            if (!beam && Source && (beam = Source->PlayBeamEffetc())) {
                beam->Aim(_centre, CellMid(beams.Targets()[i]));
                beam->Paint(Source->ExplosionColors(_colour).StartColor);
            }
            if (beam) beam->Follow(beams.BeamProgress(static_cast<int>(i)));
        }
    }
    if (_shown < Phase::AURE_IN && now >= Phase::AURE_IN) {
        PSSource->loop = false;
        PSAUREIN->Play();
    }
    if (_shown < Phase::EXPLODED && now >= Phase::EXPLODED) {
        for (MBBeamEffect*& beam : _beamsEffect) {
            if (beam) beam->Stop();
            beam = nullptr; // back to its pool: it may serve another ball from now on
        }
        PSRAYSIN->node()->SetActive(false);
        if (Source) {
            BricksExploded->startColor = Source->ExplosionColors(_colour).StartColor;
            BricksExploded->startColors.clear();
        }
        _breath.Stop();
        Img->SetActive(false);
        PSExploded->Play();
        BricksExploded->Play();
    }
    _shown = now;
}

void MBColorBallEffect::EndShow() {
    MyEffect::EndShow();
    PSSource->loop = false;
}

EffectRoutine<MBColorBallEffect::AnimState> MBColorBallEffect::_play(int cell_x, int cell_y,
                                                                     ECOLOR color_ball) {
    const PlayScope scope = ScopePlay([this] { PSSource->loop = false; });
    ColorBallBeams beams({cell_x, cell_y}, _targets, color_ball);
    BeginShow(beams);
    for (;;) {
        for (const ColorBallBeams::Event& e : beams.Advance(FrameTime::Now())) {
            if (e.kind == ColorBallBeams::EventKind::BEAM_ARRIVED) {
                _beamOnCellBCell = e.cell;
                co_yield AnimState::BEAMARRIVED_TO_CELL;
            } else {
                co_yield AnimState::START_EXPLODED;
            }
        }
        Show(beams);
        if (beams.Done()) break;
        co_yield AnimState::IN_ANIM;
    }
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
