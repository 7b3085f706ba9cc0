#pragma once
// The tap and match resolution: the group of a tapped brick, the hits on what surrounds it,
// bubbles, clearing the group or gathering it into a booster.
#include <optional>
#include <span>
#include <vector>

#include "gameplay/RulesCore.h"

namespace Velbo {

class TapRules : public RulesConstants {
  public:
    explicit TapRules(RulesCore& core);
    ~TapRules();

    // The group of a tapped brick and what lies around it.
    struct MatchColorFloodfillResult {
        std::vector<int> Matchs;                            // tapped cell first, then flood order
        std::vector<int> MatchEffectItems;                  // layer-1 neighbours that react, each once
        std::optional<std::vector<int>> MatchEffectL2Items; // neighbours under a wrap jelly, each once
        std::vector<int> BubbleMaker;                       // neighbouring bubble makers, each once
    };

    MatchColorFloodfillResult _matchColorFloodfill(int seed);
    // The same through the shared fill, for boards longer than the tap's own fill holds.
    MatchColorFloodfillResult _matchColorFloodfillGeneral(int seed);
    // The tap once it is known to reach an item; answers whether it blasted or fired anything.
    bool TapCell(int x, int y);
    // Hits everything next to a match; answers whether the last obstacle's effect played its own
    // sound. MatchEffectItemsL2 may be null.
    bool HitAroundGroup(EItem itemType, std::span<const int> MatchEffectItemsL1,
                        const std::vector<int>* MatchEffectItemsL2, std::span<const int> matchs,
                        std::span<const int> bubbleMaker);
    // Applies an item's answer to a hit; answers whether its effect played its own sound.
    bool ApplyHit(const ItemPtr& item, int idx, EffectResult effect_result, EBoardLayer layer);
    // Pops the bubble over cell idx before its layer-1 item is cleared.
    void BeforeClearingCell(int idx);
    void BeforeClearingCell(std::span<const int> idxs);
    void BeforeClearingItem(const ItemPtr& item, int idx);
    // Pops the bubble over idx: counted for its goal or released, with its effect and sound.
    void PopBubble(const ItemPtr& bubble, int idx);
    // A blast on an empty cell that is never refilled pops the bubble over it.
    void PopStrandedBubble(int idx);
    // Empties the four cells of a destroyed 2 x 2 item and marks its two columns.
    void RemoveBigItem(int idx, EItem eitem);
    bool PlayHitEffect(const ItemPtr& item, int idx);
    bool PlayDestroyedEffect(const ItemPtr& item, int idx);
    void PlayBig9GoalFrom(Core::Vector2 from);
    // Gathers a group onto its tapped brick and leaves the booster there.
    Core::Task GatherIntoBooster(int clickedX, int clickedY, ItemPtr ItemClicked,
                                 std::vector<int> match_result, EItem boost);

    void Reserve(int cells);

  private:
    struct GatheredBrick;
    class GatheringList;

    RulesCore& _c;
    // Lists of gathered bricks kept from gatherings that ended, so a tap does not allocate one.
    std::vector<std::vector<GatheredBrick>> _spareGatherings;
    Core::ReuseList<int> _matchColorFloodfillReuse;
    Core::ReuseList<int> _bubbleMakerReuse;
};

} // namespace Velbo
