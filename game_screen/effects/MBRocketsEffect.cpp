#include "game_screen/effects/MBRocketsEffect.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "game_screen/layout/MBGameLayout.h"
#include "ui/Animators.h"

namespace Velbo {

using Core::UI::Animation::Animators;

std::unique_ptr<Core::Node> MBRocketsEffect::Create(const EffectLooks& looks) {
    auto n = NewEffectNode("RocketEffetc");
    auto* fx = n->AddComponent<MBRocketsEffect>();
    fx->RendererA = n->CreateChild("RendererA");
    fx->RendererB = n->CreateChild("RendererB");
    fx->PS.push_back(AddParticles(*fx->RendererA, "TrailA", looks.RocketTrail));
    fx->PS.push_back(AddParticles(*fx->RendererB, "TrailB", looks.RocketTrail));
    return n;
}

void MBRocketsEffect::Awake() {
    SortingA = SortingB = static_cast<int>(EZSortingEnum::GAME_CELL_END);
}

bool MBRocketsEffect::IsPlaying() const {
    if (PlayFlag()) return true;
    for (const Core::ParticleSystem* ps : PS)
        if (ps && ps->IsPlaying()) return true;
    return false;
}

EffectRoutine<MBRocketsEffect::AnimState> MBRocketsEffect::PlayEffetc(int start_x, int start_y,
                                                                      EROCKET_DIRECTION direction,
                                                                      std::optional<BoardMargins> margins) {
    const PlayScope scope = ScopePlay();
    const float s = CELL_WORLD_SIZE;
    const int W = BOARD_WIDTH;
    if (!margins) {
        margins.emplace();
        if (const MBGameLayout* layout = MBGameLayout::Instance())
            margins = BoardMargins{layout->CellAbvoeBoard, layout->CellUnderBoard, layout->CellRightBoard,
                                   layout->CellLeftToBoard};
    }
    const float above = margins->Above;
    const float under = margins->Under;
    const float right = margins->Right;
    const float left = margins->Left;

    const bool vertical = direction == EROCKET_DIRECTION::VERTICAL;
    const Core::Vector2Int dirA = vertical ? Core::Vector2Int{0, 1} : Core::Vector2Int{1, 0};
    const Core::Vector2Int dirB{-dirA.x, -dirA.y};
    const Core::Vector3 start{(static_cast<float>(start_x) + 0.5f) * s,
                              (static_cast<float>(start_y) + 0.5f) * s, 0.f};
    if (RendererA) RendererA->localPosition = start;
    if (RendererB) RendererB->localPosition = start;
    SpriteA = vertical ? RocketUpSprite : RocketRightSprite;
    SpriteB = vertical ? RocketDownSprite : RocketLeftSprite;
    for (Core::ParticleSystem* ps : PS)
        if (ps) ps->Play();

    const float dA =
        vertical ? above + static_cast<float>(W + 1 - start_y) : right + static_cast<float>(W + 1 - start_x);
    const float dB =
        vertical ? under + static_cast<float>(1 + start_y) : left + static_cast<float>(1 + start_x);
    auto tweenA = Animators::AnimateNumber(0.f, dA * s, dA * SEC_PER_CELL);
    auto tweenB = Animators::AnimateNumber(0.f, dB * s, dB * SEC_PER_CELL);

    auto cellAt = [&](Core::Vector2Int dir, int k) {
        return Core::Vector2Int{start_x + dir.x * k, start_y + dir.y * k};
    };
    auto onBoard = [W](Core::Vector2Int c) { return c.x >= 0 && c.x < W && c.y >= 0 && c.y < W; };

    _rocketACell = _rocketBCell = {-1, -1};
    _rocketOnBoard = true;
    int nA = 0, nB = 0;
    bool endedA = false, endedB = false, gone = false;
    while (true) {
        bool onA = false, onB = false;
        if (!endedA && tweenA->Step()) {
            const float v = tweenA->Current();
            if (RendererA) RendererA->localPosition = start + Core::Vector3{v * dirA.x, v * dirA.y, 0.f};
            const int n = static_cast<int>(std::nearbyint(v / s));
            for (int k = nA; k <= n; ++k) {
                const Core::Vector2Int c = cellAt(dirA, k);
                if (!onBoard(c)) continue;
                _rocketACell = c;
                co_yield AnimState::ROCKET_A_ONCELL;
            }
            nA = n;
            // The right half counts as on the board up to the column just past it.
            onA = vertical ? onBoard(cellAt(dirA, nA)) : start_x + nA <= W;
        } else {
            endedA = true;
        }
        if (!endedB && tweenB->Step()) {
            const float v = tweenB->Current();
            if (RendererB) RendererB->localPosition = start + Core::Vector3{v * dirB.x, v * dirB.y, 0.f};
            const int n = static_cast<int>(std::nearbyint(v / s));
            for (int k = nB; k <= n; ++k) {
                const Core::Vector2Int c = cellAt(dirB, k);
                if (!onBoard(c)) continue;
                _rocketBCell = c;
                co_yield AnimState::ROCKET_B_ONCELL;
            }
            nB = n;
            onB = onBoard(cellAt(dirB, nB));
        } else {
            endedB = true;
        }
        if (!gone && !onA && !onB) {
            gone = true;
            _rocketOnBoard = false;
            if (vertical) {
                _colToCheck = start_x;
                co_yield AnimState::CHECK_FALLING;
            } else {
                for (int c = 0; c < W; ++c) {
                    _colToCheck = c;
                    co_yield AnimState::CHECK_FALLING;
                }
            }
            co_yield AnimState::ROCKT_OUT_OF_BOARD;
        }
        if (endedA && endedB) break;
        co_yield AnimState::IN_ANIM;
    }
}

} // namespace Velbo
