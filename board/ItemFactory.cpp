/*
 * Turns a kind, a colour or a list of cells into ready items. Apart from NoCell, a maker takes a
 * visual from the cells source in _env and passes it with _env to a new shared item, which keeps
 * referring to the env, so the env must outlive the items. Make picks the maker for kinds that
 * fill one cell; the 2 x 2 kinds and multi-hit groups first build one state and share it among
 * their parts. Drawing order and position come last, through PlaceAt, which MultiHit calls itself
 * and the other makers leave to the caller.
 */
#include "board/ItemFactory.h"

#include "board/BoardItems.h"
#include "board/ItemSortHelper.h"

namespace Velbo {

// The colour goes to a kind and back so that kind and visual agree: a colour outside the six
// becomes BLUE_BRICK, and the visual is then asked for in that kind's colour, not in the one
// passed in.
std::shared_ptr<ColoredBrick> ItemFactory::Brick(ECOLOR clr) {
    const EItem kind = BoardItems::EBrickColorToEItem(clr);
    return std::make_shared<ColoredBrick>(kind, _env.Cells.ProvideColorBrick(BoardItems::EItemToEColor(kind)),
                                          _env);
}

std::shared_ptr<RocketItem> ItemFactory::Rocket(EROCKET_DIRECTION direction) {
    return std::make_shared<RocketItem>(direction, _env.Cells.ProvideRocket(direction), _env);
}

std::shared_ptr<BombItem> ItemFactory::Bomb() {
    return std::make_shared<BombItem>(_env.Cells.ProvideBomb(), _env);
}

std::shared_ptr<ColorBallItem> ItemFactory::ColorBall(ECOLOR clr) {
    const EItem kind = BoardItems::EColorBallToEItem(clr);
    return std::make_shared<ColorBallItem>(kind, _env.Cells.ProvideColorBall(BoardItems::EItemToEColor(kind)),
                                           _env);
}

std::shared_ptr<MatchEffectedWithHitPointItem> ItemFactory::Baloon() {
    return std::make_shared<MatchEffectedWithHitPointItem>(EItem::BALOON, _env.Cells.ProvideBaloon(),
                                                           _env.Offsets().ShiftByCellOnly, _env, 1, false);
}

std::shared_ptr<MatchEffectedWithHitPointItem> ItemFactory::Baloon(ECOLOR clr) {
    const EItem kind = BoardItems::EColorToBaloon(clr);
    return std::make_shared<MatchEffectedWithHitPointItem>(
        kind, _env.Cells.ProvideBaloon(BoardItems::EItemToEColor(kind)), _env.Offsets().ShiftByCellOnly, _env,
        1, true);
}

// hit_points goes to both the visual and the item, so the look and the count start out equal.
std::shared_ptr<MatchEffectedWithHitPointItem> ItemFactory::Box(int hit_points) {
    return std::make_shared<MatchEffectedWithHitPointItem>(EItem::BOX, _env.Cells.ProvideBox(hit_points),
                                                           _env.Offsets().ShiftBricksPos, _env, hit_points,
                                                           false);
}

std::shared_ptr<MatchEffectedWithHitPointItem> ItemFactory::Box(ECOLOR clr, int hit_points) {
    const EItem kind = BoardItems::EColorToBox(clr);
    return std::make_shared<MatchEffectedWithHitPointItem>(
        kind, _env.Cells.ProvideBox(BoardItems::EItemToEColor(kind), hit_points),
        _env.Offsets().ShiftBricksPos, _env, hit_points, true);
}

// ProvideTwoHits takes no count, unlike ProvideBox, so the 2 given to the item has to match what
// that visual shows.
std::shared_ptr<MatchEffectedWithHitPointItem> ItemFactory::TwoHits() {
    return std::make_shared<MatchEffectedWithHitPointItem>(EItem::TWO_HITS, _env.Cells.ProvideTwoHits(),
                                                           _env.Offsets().ShiftByCellOnly, _env, 2, false);
}

std::shared_ptr<MatchEffectedWithHitPointItem> ItemFactory::ThreeHits() {
    return std::make_shared<MatchEffectedWithHitPointItem>(EItem::THREE_HITS, _env.Cells.ProvideThreeHits(),
                                                           _env.Offsets().ShiftByCellOnly, _env, 3, false);
}

std::shared_ptr<BoxMetalItem> ItemFactory::BoxMetal() {
    return std::make_shared<BoxMetalItem>(_env.Cells.ProvideBoxMetal(), _env);
}
std::shared_ptr<StrongFishItem> ItemFactory::StrongFish() {
    return std::make_shared<StrongFishItem>(_env.Cells.ProvideStrongFish(), _env);
}
std::shared_ptr<HitAndRescueItem> ItemFactory::HitAndRescue() {
    return std::make_shared<HitAndRescueItem>(_env.Cells.ProvideHitAndRescueVisual(), _env);
}
std::shared_ptr<ToyItem> ItemFactory::Toy() {
    return std::make_shared<ToyItem>(_env.Cells.ProvideToy(), _env);
}
std::shared_ptr<BubbleItem> ItemFactory::Bubble() {
    return std::make_shared<BubbleItem>(_env.Cells.ProvideBubble(), _env);
}
std::shared_ptr<SimpleMatchEffected> ItemFactory::WrapJelly() {
    return std::make_shared<SimpleMatchEffected>(EItem::WRAP_JELLY, _env.Cells.ProvideWrapJelly(),
                                                 _env.Offsets().ShiftBricksPos, _env);
}
std::shared_ptr<SimpleMatchEffected> ItemFactory::Spread() {
    return std::make_shared<SimpleMatchEffected>(EItem::SPREAD, _env.Cells.ProvideSpread(),
                                                 _env.Offsets().ShiftBricksPos, _env);
}
std::shared_ptr<OnOffItem> ItemFactory::OnOff() {
    return std::make_shared<OnOffItem>(_env.Cells.ProvideOnOff(), _env);
}
std::shared_ptr<OpenCloseItem> ItemFactory::OpenClose() {
    return std::make_shared<OpenCloseItem>(_env.Cells.ProvideOpenClose(), _env);
}
std::shared_ptr<BubbleMakerItem> ItemFactory::BubbleMaker() {
    return std::make_shared<BubbleMakerItem>(_env.Cells.ProvideBubblesMaker(), _env);
}
std::shared_ptr<FallingAfterHittingItem> ItemFactory::FallingAfterHit() {
    return std::make_shared<FallingAfterHittingItem>(_env.Cells.ProvideFallingAfterHit(), _env);
}
std::shared_ptr<NoExtraData> ItemFactory::NoCell() {
    return std::make_shared<NoExtraData>(_env.Bug);
}

namespace {
// Builds parts _1 to _4 by counting up from first, so the four kinds of an item must be
// consecutive in EItem: from BIG_9_HIT_1, i = 2 gives BIG_9_HIT_3. Each part holds its own pointer
// to the single state, which therefore lives as long as any part does.
template <class Part, class Shared>
std::array<std::shared_ptr<Part>, 4> makeParts(EItem first, std::shared_ptr<Shared> shared, ItemEnv& env) {
    std::array<std::shared_ptr<Part>, 4> parts;
    for (int i = 0; i < 4; ++i)
        parts[static_cast<size_t>(i)] =
            std::make_shared<Part>(static_cast<EItem>(ToInt(first) + i), shared, env);
    return parts;
}
} // namespace

std::array<std::shared_ptr<BigHit9Item>, 4> ItemFactory::BigHit9() {
    auto shared = std::make_shared<BigHit9ItemSharedData>();
    // Set before the parts are handed out, because their SetPosition, SetSorting and release all
    // go through SharedData->MBUI.
    shared->MBUI = _env.Cells.ProvideStandWood();
    return makeParts<BigHit9Item>(EItem::BIG_9_HIT_1, shared, _env);
}

std::array<std::shared_ptr<Big4ClrsItem>, 4> ItemFactory::Big4Clrs() {
    auto shared = std::make_shared<Big4ClrsItemSharedData>();
    shared->MBUI = _env.Cells.ProvideMagicStand();
    return makeParts<Big4ClrsItem>(EItem::BIG_4_CLRS_1, shared, _env);
}

std::array<std::shared_ptr<SandcastleItem>, 4> ItemFactory::Sandcastle() {
    auto shared = std::make_shared<SandcastleItemSharedData>();
    shared->MBUI = _env.Cells.ProvideSandcastle();
    return makeParts<SandcastleItem>(EItem::SANDCASTLE_1, shared, _env);
}

// Each cell has its own visual, but all point to one state with as many hit points as there are
// positions: three indexes give three cells and 3 points. Connected and the returned cells both
// keep the given order. A repeated index counts twice and puts two cells in one place; an empty
// span gives an empty result.
std::vector<std::shared_ptr<MultiHitItem>> ItemFactory::MultiHit(std::span<const int> positions) {
    auto shared = std::make_shared<MultiHitItemSharedData>();
    shared->HitPoints = static_cast<int>(positions.size());
    shared->Connected.assign(positions.begin(), positions.end());
    std::vector<std::shared_ptr<MultiHitItem>> cells;
    cells.reserve(positions.size());
    for (int idx : positions) {
        auto cell = std::make_shared<MultiHitItem>(shared, _env.Cells.ProvideMultiHit(), _env);
        // Indexes run row by row, so BOARD_WIDTH + 2 is x = 2, y = 1. Placing comes before the
        // move, which empties cell.
        PlaceAt(*cell, idx % BOARD_WIDTH, idx / BOARD_WIDTH);
        cells.push_back(std::move(cell));
    }
    return cells;
}

// The piece takes the kind HIT_AND_RESCUE itself, not a goal kind of its own; what marks it as a
// goal is the ItemForGoal type and the goal visual. The next two makers follow the same pattern.
std::shared_ptr<ItemForGoal> ItemFactory::HitAndRescueGoal() {
    return std::make_shared<ItemForGoal>(EItem::HIT_AND_RESCUE, _env.Cells.ProvideHitAndRescueGoal(),
                                         _env.Offsets().ShiftByCellOnly, _env);
}
std::shared_ptr<ItemForGoal> ItemFactory::OpenCloseGoal() {
    return std::make_shared<ItemForGoal>(EItem::OPEN_CLOSE, _env.Cells.ProvideCloseOpenGoal(),
                                         _env.Offsets().ShiftByCellOnly, _env);
}
std::shared_ptr<ItemForGoal> ItemFactory::MultiHitGoal() {
    return std::make_shared<ItemForGoal>(EItem::MULTI_HIT, _env.Cells.ProvideMultiHitGoal(),
                                         _env.Offsets().ShiftByCellOnly, _env);
}

ItemPtr ItemFactory::Make(EItem kind) {
    const int k = ToInt(kind);
    // The direct cast holds only while each brick kind has the same number as its colour; the
    // other coloured kinds convert through EItemToEColor.
    if (BoardItems::isColoredBrick(kind)) return Brick(static_cast<ECOLOR>(k));
    if (BoardItems::isColoredBall(kind)) return ColorBall(BoardItems::EItemToEColor(kind));
    // Both ends are included, and the test relies on the coloured baloons lying together in EItem
    // between red and green. The boxes below need the same.
    if (k >= ToInt(EItem::BALOON_RED) && k <= ToInt(EItem::BALOON_GREEN))
        return Baloon(BoardItems::EItemToEColor(kind));
    if (k >= ToInt(EItem::BOX_RED) && k <= ToInt(EItem::BOX_GREEN))
        return Box(BoardItems::EItemToEColor(kind), 1);
    switch (kind) {
    case EItem::ROCKET:
        return Rocket(EROCKET_DIRECTION::HORIZONTAL);
    case EItem::BOMB:
        return Bomb();
    case EItem::BALOON:
        return Baloon();
    case EItem::BUBBLE:
        return Bubble();
    case EItem::FALLING_TOY:
        return Toy();
    case EItem::BOX:
        return Box(1);
    case EItem::BOX_METAL:
        return BoxMetal();
    case EItem::HIT_AND_RESCUE:
        return HitAndRescue();
    case EItem::TWO_HITS:
        return TwoHits();
    case EItem::THREE_HITS:
        return ThreeHits();
    case EItem::SPREAD:
        return Spread();
    case EItem::WRAP_JELLY:
        return WrapJelly();
    case EItem::STRONG_FISH:
        return StrongFish();
    case EItem::ON_OFF:
        return OnOff();
    case EItem::BUBBLE_MAKER:
        return BubbleMaker();
    case EItem::FALIING_AFTER_HITTING:
        return FallingAfterHit();
    case EItem::OPEN_CLOSE:
        return OpenClose();
    case EItem::NO_CELL:
        return NoCell();
    // The 2 x 2 parts and MULTI_HIT end here, since they need several cells around a shared state;
    // callers must expect null.
    default:
        return nullptr;
    }
}

// Kind and row decide the order. In row 3 a brick gets 3 * 10 + 9 = 39 and a wrap jelly 3 * 10 +
// 12 = 42, above its own cell yet below the 49 of the next row up. A bubble gets 118 in whatever
// row.
void ItemFactory::PlaceAt(ABSItem& item, int x, int y) {
    switch (item.ItemType) {
    case EItem::BUBBLE:
        item.SetSorting(ItemSortHelper::BUBBLES);
        break;
    case EItem::WRAP_JELLY:
        item.SetSorting(ItemSortHelper::GetSortInBoardForWrapJelly(y));
        break;
    default:
        item.SetSorting(ItemSortHelper::GetSortInBoardForCell(y));
        break;
    }
    // This is the logical position; an item adds the offset of its visual in SetPosition, as
    // RocketItem does with shift().
    item.SetPosition(CellCorner(x, y));
}

} // namespace Velbo
