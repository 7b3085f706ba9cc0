#pragma once
// Makes the items the rules put on the board: refill bricks, bricks of a chosen colour, the
// boosters made from groups, goal pieces. It holds the level's active colours and the optional
// ease that makes one colour rarer among refill bricks. Items come from the screen's item
// factory (their visuals from its visual pool); placing an item at cell (x, y) puts it at the
// cell's corner with the drawing order of its row.
//
// One provider per level session, drawing on the session's game source. Until SetItemFactory is
// called nothing can be made: a provide call reports "gp_no_factory" and answers null.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/BugReport.h"
#include "board/ItemFactory.h"
#include "core/Random.h"

namespace Velbo {

class GPItemsProvider {
  public:
    // random: the game source every draw uses; it must outlive the provider.
    explicit GPItemsProvider(Core::RandomSource& random) : _random(&random) {}

    // Makes one colour rarer: it comes with a third of a fair colour's chance, and changes every
    // few refill bricks.
    class Ease {
      public:
        // activeCrs: at least two colours.
        void Init(const std::vector<ECOLOR>& activeCrs, Core::RandomSource& random);
        // The current ease colour goes back to the common ones; a random other one takes its place.
        void ChooseNewEase(Core::RandomSource& random);
        ECOLOR ProvideClr(Core::RandomSource& random) const;

        const std::vector<ECOLOR>& Clrs() const { return _clrs; }
        ECOLOR EaseClr() const { return _ease_clr; }
        float Chance() const { return _chance; }

      private:
        std::vector<ECOLOR> _clrs;
        ECOLOR _ease_clr = ECOLOR::RED;
        float _chance = 0.f;
    };

    void SetItemFactory(ItemFactory* factory) { _factory = factory; }
    ItemFactory* Factory() const { return _factory; }
    void SetBugReport(BugReport bug) { _bug = std::move(bug); }

    // Level set-up: the colours flagged in the level's ActiveColors, no refill bricks made yet,
    // no ease.
    void Init(const ActiveClrs& colors);
    // easeValue <= 0, or fewer than two colours: no ease. Otherwise an ease whose colour changes
    // every easeValue + 1 refill bricks.
    void SetEaseValue(int easeValue);

    const std::vector<ECOLOR>& ActiveColors() const { return _activeCrs; }
    const std::optional<Ease>& CurrentEase() const { return _ease; }
    int FallingProvided() const { return _falling_provided; }

    // One of the active colours, uniformly (BLUE, reported "gp_no_colors", when there is none).
    ECOLOR ProvideRandomColor();

    // A brick at cell (cell_x, cell_y); a colour outside the six gives a blue brick.
    std::shared_ptr<ColoredBrick> ProvideClrBrick(int cell_x, int cell_y, ECOLOR clr);
    // A brick at (cell_x, y) for a continuous height y, with the drawing order of row floor(y).
    std::shared_ptr<ColoredBrick> ProvideClrBrick(int cell_x, float y, ECOLOR clr);
    std::shared_ptr<ColoredBrick> ProvideRandomClrBrick(int cell_x, int cell_y);
    std::shared_ptr<ColoredBrick> ProvideRandomClrBrick(int cell_x, float y);
    // A refill brick at (cell_x, y): a fair colour, or the ease's draw when the level has one.
    std::shared_ptr<ColoredBrick> ProvideFallingItem(int cell_x, float y);

    // Boosters; those without a cell are not placed. A rocket without a direction gets
    // HORIZONTAL or VERTICAL with chance one half each.
    std::shared_ptr<RocketItem> ProvideRocket(EROCKET_DIRECTION direction);
    std::shared_ptr<RocketItem> ProvideRocket(int cell_x, int cell_y, EROCKET_DIRECTION direction);
    std::shared_ptr<RocketItem> ProvideRocket();
    std::shared_ptr<RocketItem> ProvideRocket(int cell_x, int cell_y);
    std::shared_ptr<BombItem> ProvideBomb();
    std::shared_ptr<BombItem> ProvideBomb(int cell_x, int cell_y);
    // A colour outside the six gives the red ball.
    std::shared_ptr<ColorBallItem> ProvideColorBall(int cell_x, int cell_y, ECOLOR clr);
    std::shared_ptr<ColorBallItem> ProvideColorBall(int cell_x, int cell_y);

    // Goal pieces, not placed.
    std::shared_ptr<ItemForGoal> ProvideHitAndRescueGoal();
    std::shared_ptr<ItemForGoal> ProvideOpenCloseGoal();
    std::shared_ptr<ItemForGoal> ProvideMultiHitGoal();

    // Cell (x, y): the cell's corner and the drawing order of row y.
    static void _setPositionOnBoard(ABSItem& item, int cell_x, int cell_y);

    // Items the obstacles make during play, placed at their cell: a spreading item, a bubble
    // (drawing order of the bubbles).
    std::shared_ptr<SimpleMatchEffected> ProvideSpread(int cell_x, int cell_y);
    std::shared_ptr<BubbleItem> ProvideBubble(int cell_x, int cell_y);

    // Obstacles and the other kinds a level starts with (GPItemsProviderObstacles.cpp), each
    // placed at (cell_x, cell_y) in its starting state. Balloons, two- and three-hit items sit at
    // the cell-only display offset, boxes, spreads and jellies at the brick one.
    std::shared_ptr<MatchEffectedWithHitPointItem> ProvideBaloon(int cell_x, int cell_y);
    // The coloured balloon of EColorToBaloon(clr).
    std::shared_ptr<MatchEffectedWithHitPointItem> ProvideBaloon(int cell_x, int cell_y, ECOLOR clr);
    std::shared_ptr<MatchEffectedWithHitPointItem> ProvideBox(int cell_x, int cell_y, int hit_points);
    // The coloured box of EColorToBox(clr).
    std::shared_ptr<MatchEffectedWithHitPointItem> ProvideBox(int cell_x, int cell_y, ECOLOR clr,
                                                              int hit_points);
    std::shared_ptr<MatchEffectedWithHitPointItem> ProvideTwoHits(int cell_x, int cell_y);
    std::shared_ptr<MatchEffectedWithHitPointItem> ProvideThreeHits(int cell_x, int cell_y);
    std::shared_ptr<BoxMetalItem> ProvideBoxMetalItem(int cell_x, int cell_y);
    std::shared_ptr<StrongFishItem> ProvideStrongFish(int cell_x, int cell_y);
    std::shared_ptr<HitAndRescueItem> ProvideHitAndRescue(int cell_x, int cell_y);
    std::shared_ptr<ToyItem> ProvideToy(int cell_x, int cell_y);
    // Layer 2 over the cell: the jelly gets the jelly drawing order of its row.
    std::shared_ptr<SimpleMatchEffected> ProvideWrapJelly(int cell_x, int cell_y);
    std::shared_ptr<OnOffItem> ProvideOnOffItem(int cell_x, int cell_y);                         // off
    std::shared_ptr<OpenCloseItem> ProvideOpenCloseItem(int cell_x, int cell_y);                 // closed
    std::shared_ptr<BubbleMakerItem> ProvideBubblesMakerItem(int cell_x, int cell_y);            // on
    std::shared_ptr<FallingAfterHittingItem> ProvideFallingAfterHitItem(int cell_x, int cell_y); // not hit
    // The four parts _1 (lower left) .. _4 (upper right) sharing one state and one visual; part 1
    // is placed at the cell, which places the shared visual. Empty parts without a factory.
    std::array<std::shared_ptr<BigHit9Item>, 4> ProvideBigHit9Items(int cell_x, int cell_y);
    std::array<std::shared_ptr<Big4ClrsItem>, 4> ProvideBig4Clrs(int cell_x, int cell_y);
    std::array<std::shared_ptr<SandcastleItem>, 4> ProvideSandcastle(int cell_x, int cell_y);
    // One cell per board index, sharing HitPoints = the number of positions and Connected = the
    // positions; each placed at its own cell, answered in the order given.
    std::vector<std::shared_ptr<MultiHitItem>> ProvideMultiHit(std::span<const int> positions);
    // The placeholder of a cell that is not part of the board.
    std::shared_ptr<NoExtraData> ProvideNoCell();

  private:
    ItemFactory* factory();
    EROCKET_DIRECTION randomDirection() const;

    Core::RandomSource* _random;
    ItemFactory* _factory = nullptr;
    BugReport _bug;
    std::vector<ECOLOR> _activeCrs;
    int _falling_provided = 0;
    int _easeChangeClrEvery = 0;
    std::optional<Ease> _ease;
};

} // namespace Velbo
