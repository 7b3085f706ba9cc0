#pragma once
// Makes every item kind in its starting state with its visual from the cells source. Nothing is
// placed except the cells of a multi-hit group (which come with their board indexes); PlaceAt puts
// an item into a cell with the drawing order its kind uses there.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "board/ItemEnv.h"
#include "board/items/BigItems.h"
#include "board/items/BoosterItems.h"
#include "board/items/ColoredBrick.h"
#include "board/items/HitPointItem.h"
#include "board/items/MultiHitItem.h"
#include "board/items/NoExtraData.h"
#include "board/items/SimpleItems.h"
#include "board/items/StateItems.h"
#include "board/items/ToyItem.h"

namespace Velbo {

class ItemFactory {
  public:
    explicit ItemFactory(ItemEnv& env) : _env(env) {}

    ItemEnv& Env() { return _env; }

    std::shared_ptr<ColoredBrick> Brick(ECOLOR clr); // BLUE_BRICK outside the six colours
    std::shared_ptr<RocketItem> Rocket(EROCKET_DIRECTION direction);
    std::shared_ptr<BombItem> Bomb();
    std::shared_ptr<ColorBallItem> ColorBall(ECOLOR clr); // COLOR_BALL_RED outside the six
    std::shared_ptr<MatchEffectedWithHitPointItem> Baloon();
    std::shared_ptr<MatchEffectedWithHitPointItem> Baloon(ECOLOR clr); // kind EColorToBaloon(clr)
    std::shared_ptr<MatchEffectedWithHitPointItem> Box(int hit_points);
    std::shared_ptr<MatchEffectedWithHitPointItem> Box(ECOLOR clr, int hit_points);
    std::shared_ptr<MatchEffectedWithHitPointItem> TwoHits();
    std::shared_ptr<MatchEffectedWithHitPointItem> ThreeHits();
    std::shared_ptr<BoxMetalItem> BoxMetal();
    std::shared_ptr<StrongFishItem> StrongFish();
    std::shared_ptr<HitAndRescueItem> HitAndRescue();
    std::shared_ptr<ToyItem> Toy();
    std::shared_ptr<BubbleItem> Bubble();
    std::shared_ptr<SimpleMatchEffected> WrapJelly();
    std::shared_ptr<SimpleMatchEffected> Spread();
    std::shared_ptr<OnOffItem> OnOff();                         // off
    std::shared_ptr<OpenCloseItem> OpenClose();                 // closed
    std::shared_ptr<BubbleMakerItem> BubbleMaker();             // on
    std::shared_ptr<FallingAfterHittingItem> FallingAfterHit(); // not hit
    std::shared_ptr<NoExtraData> NoCell();

    // The four parts, _1 to _4, sharing one state and visual.
    std::array<std::shared_ptr<BigHit9Item>, 4> BigHit9();
    std::array<std::shared_ptr<Big4ClrsItem>, 4> Big4Clrs();
    std::array<std::shared_ptr<SandcastleItem>, 4> Sandcastle();
    // One cell per board index, in the given order, each placed at its cell.
    std::vector<std::shared_ptr<MultiHitItem>> MultiHit(std::span<const int> positions);

    // Goal pieces of kind HIT_AND_RESCUE, OPEN_CLOSE, MULTI_HIT.
    std::shared_ptr<ItemForGoal> HitAndRescueGoal();
    std::shared_ptr<ItemForGoal> OpenCloseGoal();
    std::shared_ptr<ItemForGoal> MultiHitGoal();

    // Any kind that fills one cell on its own, in its starting state (a box with 1 hit point, a
    // rocket of HORIZONTAL); null for the 2 x 2 parts and MULTI_HIT.
    ItemPtr Make(EItem kind);

    // The item at cell (x, y): position at the cell's corner; drawing order 118 for a bubble,
    // the jelly order of the row for a wrap jelly, the cell order of the row otherwise.
    static void PlaceAt(ABSItem& item, int x, int y);

  private:
    ItemEnv& _env;
};

} // namespace Velbo
