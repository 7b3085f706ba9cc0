#pragma once
// A rocket flight drawn: the two halves' renderers and trails follow the rules' RocketFlight
// (gameplay/timelines) from the margins given, else MBGameLayout's four distances (0 without a
// layout); the effect decides nothing of its own.
//
// Reports of PlayEffect, stepped once per frame, as the flight reports them:
// - ROCKET_A_ONCELL / ROCKET_B_ONCELL: a half reached the cell GetRocketAOnCell() /
//   GetRocketBOnCell(). Every frame a half reports each board cell from its previous step count up
//   to its current one, both included: the start cell first (by both halves), then one more cell
//   per 0.06 s; the last cell of one frame is repeated as the first of the next (consumers skip a
//   repeat of a half's last cell).
// - once neither half is on the board: CHECK_FALLING for the start column (vertical) or for every
//   column 0..8 in order (horizontal), GetCallToCheck() naming it, then ROCKT_OUT_OF_BOARD once.
// - IN_ANIM ends every frame: wait one frame. The routine ends when both halves have arrived.
// Within a frame: half A's cells, half B's cells, then the leave.
#include <string>
#include <vector>

#include <optional>

#include "board/BoardGeometry.h"
#include "board/Enums.h"
#include "core/Math.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MyEffect.h"

namespace Core {
class ParticleSystem;
class SpriteRenderer;
} // namespace Core

namespace Velbo {

class RocketFlight;

class MBRocketsEffect : public MyEffect {
  public:
    enum class AnimState : int {
        IN_ANIM = 0,
        ROCKET_A_ONCELL = 1,
        ROCKET_B_ONCELL = 2,
        CHECK_FALLING = 3,
        ROCKT_OUT_OF_BOARD = 4,
    };

    // A new prototype instance: two renderer nodes, one trail per half.
    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    std::string RocketUpSprite = "RocketUpSprite";
    std::string RocketDownSprite = "RocketDownSprite";
    std::string RocketRightSprite = "RocketRightSprite";
    std::string RocketLeftSprite = "RocketLeftSprite";
    Core::Node* RendererA = nullptr;
    Core::Node* RendererB = nullptr;
    // What the two renderers show (sprite names, drawing order).
    std::string SpriteA, SpriteB;
    int SortingA = 0, SortingB = 0;
    std::vector<Core::ParticleSystem*> PS;

    bool IsPlaying() const override;
    void Awake() override;
    void OnDisable() override;
    // The rules are done with the flight: the halves stop drawing, the trails fade out.
    void EndShow() override;

    EffectRoutine<AnimState> PlayEffect(int start_x, int start_y, EROCKET_DIRECTION direction,
                                        std::optional<BoardMargins> margins = std::nullopt);
    // Drawing a flight someone else advances: BeginShow once, Show every frame after its advance.
    void BeginShow(const RocketFlight& flight);
    void Show(const RocketFlight& flight);

    Core::Vector2Int GetRocketAOnCell() const { return _rocketACell; }
    Core::Vector2Int GetRocketBOnCell() const { return _rocketBCell; }
    int GetCallToCheck() const { return _colToCheck; }
    bool GetRocketOnBoard() const { return _rocketOnBoard; }

  private:
    // Puts SpriteA / SpriteB and their orders on the two halves' renderers.
    void _draw();

    Core::SpriteRenderer* _lookA = nullptr;
    Core::SpriteRenderer* _lookB = nullptr;
    Core::Vector3 _start;
    int _colToCheck = -1;
    bool _rocketOnBoard = false;
    Core::Vector2Int _rocketACell{-1, -1};
    Core::Vector2Int _rocketBCell{-1, -1};
};

} // namespace Velbo
