#include "game_screen/effects/MBBombAndRocket.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Time.h"
#include "core/render/SpriteRenderer.h"
#include "gameplay/timelines/CombinationTimelines.h"

namespace Velbo {

namespace {
// Turns a local position about the up (y) axis through the parent's origin.
Core::Vector3 TurnAboutUp(Core::Vector3 p, float degrees) {
    const float a = degrees * Core::PI / 180.f;
    const float c = std::cos(a), s = std::sin(a);
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}
} // namespace

std::unique_ptr<Core::Node> MBBombAndRocket::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("BombAndRocketEffect");
    auto* fx = n->AddComponent<MBBombAndRocket>();
    fx->PSSource = AddParticles(*n, "PSSource", looks.BombAndRocketSource);
    fx->PSRAYSIN = AddParticles(*n, "PSRAYSIN", looks.BombAndRocketRaysIn);
    fx->PSRAYSIN->node()->SetActive(false);
    fx->PSExploded = AddParticles(*n, "PSExploded", looks.BombAndRocketExploded);
    fx->Bomb = n->CreateChild("Bomb");
    fx->Bomb->localPosition = {-0.3f, 0.f, 0.f};
    fx->Bomb->SetActive(false);
    fx->Rocket = n->CreateChild("Rocket");
    fx->Rocket->localPosition = {0.3f, 0.f, 0.f};
    fx->Rocket->SetActive(false);
    // The two boosters spin over the cells, under the sparks.
    for (Core::Node* part : {fx->Bomb, fx->Rocket}) {
        auto* look = part->AddComponent<Core::SpriteRenderer>();
        look->sprite = part == fx->Bomb ? "BombSprite" : "RocketHSprite";
        look->sortingOrder = static_cast<int>(EZSortingEnum::GAME_CELL_END);
    }
    return n;
}

void MBBombAndRocket::Awake() {
    if (Bomb) _bombRest = Bomb->localPosition;
    if (Rocket) _rocketRest = Rocket->localPosition;
}

bool MBBombAndRocket::IsPlaying() const {
    return PlayFlag() || (PSSource && PSSource->IsPlaying());
}

void MBBombAndRocket::BeginShow(const BombAndRocketSpin& spin) {
    const float s = CELL_WORLD_SIZE;
    const Core::Vector2Int c = spin.Cell();
    _animObj = {};
    _shown = BombAndRocketSpin::Phase::SPIN;
    node()->localPosition = {(static_cast<float>(c.x) + 0.5f) * s, (static_cast<float>(c.y) + 0.5f) * s, 0.f};
    PSSource->duration = BombAndRocketSpin::SPIN;
    PSRAYSIN->node()->SetActive(true);
    PSRAYSIN->Play();
    PSSource->Play();
    Bomb->localPosition = _bombRest;
    Rocket->localPosition = _rocketRest;
    Bomb->SetActive(true);
    Rocket->SetActive(true);
}

void MBBombAndRocket::Show(const BombAndRocketSpin& spin) {
    using Phase = BombAndRocketSpin::Phase;
    const Phase now = spin.CurrentPhase();
    if (now == Phase::SPIN) {
        const float turn = spin.SpinSpeed() * Core::Time::deltaTime();
        Bomb->localPosition = TurnAboutUp(Bomb->localPosition, turn);
        Rocket->localPosition = TurnAboutUp(Rocket->localPosition, turn);
        Bomb->localRotation = 0.f;
        Rocket->localRotation = 0.f;
    } else if (_shown == Phase::SPIN) {
        _hideSpin();
        PSExploded->Play();
    }
    _shown = now;
}

void MBBombAndRocket::EndShow() {
    MyEffect::EndShow();
    _hideSpin();
}

void MBBombAndRocket::_hideSpin() {
    Bomb->SetActive(false);
    Rocket->SetActive(false);
    PSRAYSIN->node()->SetActive(false);
}

EffectRoutine<MBBombAndRocket::AnimState> MBBombAndRocket::PlayEffect(int cell_x, int cell_y) {
    const PlayScope scope = ScopePlay([this] { _hideSpin(); });
    BombAndRocketSpin spin({cell_x, cell_y});
    BeginShow(spin);
    for (;;) {
        const bool fired = spin.Advance(FrameTime::Now());
        Show(spin);
        if (fired) co_yield AnimState::START_EXPLODED;
        if (spin.Done()) break;
        co_yield AnimState::IN_ANIM;
    }
}

} // namespace Velbo
