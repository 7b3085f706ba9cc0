/*
 * Draws the two halves of a rocket as sprites that move apart from one cell, each with a trail.
 * PlayEffect advances its own RocketFlight and turns the flight's events into reports; an outside
 * caller can instead advance a flight and use BeginShow, Show and EndShow. Both ways place the
 * halves from _start plus the travel the flight gives. SpriteA and SpriteB hold what should be
 * visible, and _draw has to follow a change to them before the renderers show it.
 */
#include "game_screen/effects/MBRocketsEffect.h"

#include "board/BoardGeometry.h"
#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Time.h"
#include "core/render/SpriteRenderer.h"
#include "game_screen/layout/MBGameLayout.h"
#include "gameplay/timelines/RocketFlight.h"

namespace Velbo {

std::unique_ptr<Core::Node> MBRocketsEffect::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("RocketEffetc");
    auto* fx = n->AddComponent<MBRocketsEffect>();
    fx->RendererA = n->CreateChild("RendererA");
    fx->RendererB = n->CreateChild("RendererB");
    fx->_lookA = fx->RendererA->AddComponent<Core::SpriteRenderer>();
    fx->_lookB = fx->RendererB->AddComponent<Core::SpriteRenderer>();
    // Each trail hangs under its half's node, so moving that node in Show carries the trail's
    // source along.
    fx->PS.push_back(AddParticles(*fx->RendererA, "TrailA", looks.RocketTrail));
    fx->PS.push_back(AddParticles(*fx->RendererB, "TrailB", looks.RocketTrail));
    return n;
}

void MBRocketsEffect::Awake() {
    SortingA = SortingB = static_cast<int>(EZSortingEnum::GAME_CELL_END);
    _draw();
}

void MBRocketsEffect::OnDisable() {
    MyEffect::OnDisable();
    // Back in the pool nothing of the last flight shows.
    SpriteA.clear();
    SpriteB.clear();
    _draw();
}

void MBRocketsEffect::EndShow() {
    MyEffect::EndShow();
    SpriteA.clear();
    SpriteB.clear();
    _draw();
}

void MBRocketsEffect::_draw() {
    // Halves over the cells and under the particles, so their trails stream out behind them.
    if (_lookA) {
        _lookA->sprite = SpriteA;
        _lookA->sortingOrder = SortingA;
    }
    if (_lookB) {
        _lookB->sprite = SpriteB;
        _lookB->sortingOrder = SortingB;
    }
}

bool MBRocketsEffect::IsPlaying() const {
    // The flag falls when the flight ends, but the effect counts as playing until its trails have
    // faded, so the pool does not take it back with particles still in view.
    if (PlayFlag()) return true;
    for (const Core::ParticleSystem* ps : PS)
        if (ps && ps->IsPlaying()) return true;
    return false;
}

void MBRocketsEffect::BeginShow(const RocketFlight& flight) {
    const float s = CELL_WORLD_SIZE;
    const Core::Vector2Int c = flight.Start();
    // The centre of the start cell: column 2 gives 2.5 cell sizes from the board's origin.
    _start = {(static_cast<float>(c.x) + 0.5f) * s, (static_cast<float>(c.y) + 0.5f) * s, 0.f};
    if (RendererA) RendererA->localPosition = _start;
    if (RendererB) RendererB->localPosition = _start;
    // Half A's direction alone picks the pair of sprites. Half A is drawn with the up or right
    // sprite and half B with the down or left one, so the flight's A direction has to point up or
    // right for the pictures to match the movement.
    const bool vertical = flight.DirectionA().y != 0;
    SpriteA = vertical ? RocketUpSprite : RocketRightSprite;
    SpriteB = vertical ? RocketDownSprite : RocketLeftSprite;
    _draw();
    for (Core::ParticleSystem* ps : PS)
        if (ps) ps->Play();
}

void MBRocketsEffect::Show(const RocketFlight& flight) {
    const Core::Vector2Int a = flight.DirectionA(), b = flight.DirectionB();
    const float ta = flight.TravelA(), tb = flight.TravelB();
    // Placed from the start and the total travel, not moved by a step, so no error adds up over
    // the frames. With direction (1, 0) and a travel of 3, half A stands 3 units right of _start;
    // half B with (-1, 0) and the same travel stands 3 units left.
    if (RendererA) RendererA->localPosition = _start + Core::Vector3{ta * a.x, ta * a.y, 0.f};
    if (RendererB) RendererB->localPosition = _start + Core::Vector3{tb * b.x, tb * b.y, 0.f};
    if (flight.Done()) {
        // Both halves are past the edge: they stop drawing while the trails fade out.
        SpriteA.clear();
        SpriteB.clear();
        _draw();
    }
}

EffectRoutine<MBRocketsEffect::AnimState> MBRocketsEffect::PlayEffect(int start_x, int start_y,
                                                                      EROCKET_DIRECTION direction,
                                                                      std::optional<BoardMargins> margins) {
    const PlayScope scope = ScopePlay();
    // Margins from the caller win; the layout is asked only when none were given, and without a
    // layout the flight gets default BoardMargins.
    if (!margins) {
        const MBGameLayout* layout = MBGameLayout::Instance();
        margins = layout ? layout->Margins() : BoardMargins{};
    }
    RocketFlight flight(start_x, start_y, direction, *margins);
    BeginShow(flight);
    // Cleared for each play, so the getters do not name cells of an earlier flight before the
    // first report.
    _rocketACell = _rocketBCell = {-1, -1};
    _rocketOnBoard = true;
    for (;;) {
        // One Advance can return several events. Each is yielded separately, with its cell stored
        // first, and the halves are moved only once the frame's events have all been consumed.
        for (const RocketFlight::Event& e : flight.Advance(Core::Time::deltaTime())) {
            switch (e.kind) {
            case RocketFlight::EventKind::CELL_A:
                _rocketACell = e.cell;
                co_yield AnimState::ROCKET_A_ONCELL;
                break;
            case RocketFlight::EventKind::CELL_B:
                _rocketBCell = e.cell;
                co_yield AnimState::ROCKET_B_ONCELL;
                break;
            case RocketFlight::EventKind::CHECK_FALLING:
                // Lowered at the first CHECK_FALLING, so GetRocketOnBoard() is already false while
                // the consumer handles that report.
                _rocketOnBoard = false;
                _colToCheck = e.cell.x;
                co_yield AnimState::CHECK_FALLING;
                break;
            case RocketFlight::EventKind::LEFT_BOARD:
                co_yield AnimState::ROCKT_OUT_OF_BOARD;
                break;
            }
        }
        Show(flight);
        // The last Show has cleared the sprites by now, and the final step ends the routine
        // without another IN_ANIM.
        if (flight.Done()) break;
        co_yield AnimState::IN_ANIM;
    }
}

} // namespace Velbo
