#pragma once
// The rules' presentation for tests: every call becomes one line of text, in call order.
//
// Lines: "<effect> x y" with the position to two decimals ("PlayBricksHited 4.50 2.50"), a colour
// appended where the call has one ("PlayBricksExplosion 4.50 2.50 RED"), "PlayBoostedCreated
// <kind> x y" with the booster's cell corner, "sound <clip>", "random <group>", and for hints
// "<operation> x y" with the brick's position ("ClearHint 3.00 0.00").
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/presentation/ICellHints.h"
#include "gameplay/presentation/IGameEffects.h"
#include "gameplay/presentation/IGameSounds.h"

namespace Velbo::Testing {

class RecordingGamePresentation final : public IGameEffects, public IGameSounds, public ICellHints {
  public:
    void PlayBricksExplosion(Core::Vector2 lp, ECOLOR clr) override;
    void PlayBricksHited(Core::Vector2 lp) override;
    void PlayBoostedCreated(const ABSItem& booster) override;
    void PlayBubbles(Core::Vector2 lp) override;
    void PlayBalloonExploded(Core::Vector2 lp) override;
    void PlayBigWoodExploded(Core::Vector2 lp) override;
    void PlayBigWoodExploded(Core::Vector2 lp, ECOLOR clr) override;
    void PlayMetalBoxExploded(Core::Vector2 lp) override;
    void PlayBulbExploded(Core::Vector2 lp) override;
    void PlayCoconutExploded(Core::Vector2 lp) override;
    void PlaySpeardExplded(Core::Vector2 lp) override;
    void PlayCansStandExploded(Core::Vector2 lp) override;
    void PlayWrapJellyExploded(Core::Vector2 lp) override;
    void PlayStrongFishExplded(Core::Vector2 lp) override;
    void PlayMagicStandExploded(Core::Vector2 lp) override;
    void PlaySandcastleExploded(Core::Vector2 lp) override;
    void PlayOnOffExploded(Core::Vector2 lp) override;
    void PlayFAHExploded(Core::Vector2 lp) override;
    void PlayOpenClodeExploded(Core::Vector2 lp) override;
    void PlayMagicStandHit(Core::Vector2 lp) override;
    void PlayBig9Goal(Core::Vector2 from) override;
    void PlayBombEffetc(Core::Vector2 lp) override;
    void PlayBoostedCreated(Core::Vector2 lp) override;

    void Play(std::string_view clip) override;
    void PlayRandom(std::string_view group) override;

    void ClearHint(ColoredBrick& brick) override;
    void updateHint(ColoredBrick& brick, ECOLOR clr) override;
    void updateHintForRocket(ColoredBrick& brick) override;
    void updateHintForBomb(ColoredBrick& brick) override;
    void updateHintForColorball(ColoredBrick& brick, ECOLOR clr) override;

    std::vector<std::string> Calls;
    void Clear() { Calls.clear(); }
    // Lines starting with prefix (e.g. "sound ", "PlayBricksExplosion").
    std::vector<std::string> Matching(std::string_view prefix) const;
    int Count(std::string_view prefix) const { return static_cast<int>(Matching(prefix).size()); }

  private:
    void at(std::string_view name, Core::Vector2 p, std::string_view extra = {});
};

} // namespace Velbo::Testing
