// The obstacles and other kinds a level's board starts with.
#include "board/ItemSortHelper.h"
#include "gameplay/GPItemsProvider.h"

namespace Velbo {

namespace {

// Makes an item through the factory and places it at its cell; null without a factory.
template <class Make> auto placed(ItemFactory* f, int cell_x, int cell_y, Make make) -> decltype(make(*f)) {
    // The null is typed by make's own return type, so each caller gets an empty pointer of its
    // item's kind. make is not run in that case, which lets every lambda below take the factory by
    // reference.
    if (!f) return nullptr;
    auto item = make(*f);
    // make has to answer a real item, since it is dereferenced here without a test.
    GPItemsProvider::_setPositionOnBoard(*item, cell_x, cell_y);
    return item;
}

// Takes the four parts of one big item, already made. parts[0] must not be null, so the callers
// leave with an empty array before this call when they have no factory.
template <class Part>
std::array<std::shared_ptr<Part>, 4> placedBig(std::array<std::shared_ptr<Part>, 4> parts, int cell_x,
                                               int cell_y) {
    // Index 0 holds part _1, the lower left one. The four parts share one visual, so placing this
    // part places the whole picture; the other three need no position of their own.
    GPItemsProvider::_setPositionOnBoard(*parts[0], cell_x, cell_y);
    return parts;
}

} // namespace

std::shared_ptr<MatchEffectedWithHitPointItem> GPItemsProvider::ProvideBaloon(int cell_x, int cell_y) {
    // factory() is evaluated before placed runs, so a null factory is dealt with there and the
    // lambda only ever sees a usable one. Nearly all the single-cell makers below follow this
    // pattern.
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.Baloon(); });
}

std::shared_ptr<MatchEffectedWithHitPointItem> GPItemsProvider::ProvideBaloon(int cell_x, int cell_y,
                                                                              ECOLOR clr) {
    return placed(factory(), cell_x, cell_y, [clr](ItemFactory& f) { return f.Baloon(clr); });
}

std::shared_ptr<MatchEffectedWithHitPointItem> GPItemsProvider::ProvideBox(int cell_x, int cell_y,
                                                                           int hit_points) {
    // hit_points is captured by value and handed on as it is; no range is checked here.
    return placed(factory(), cell_x, cell_y, [hit_points](ItemFactory& f) { return f.Box(hit_points); });
}

std::shared_ptr<MatchEffectedWithHitPointItem> GPItemsProvider::ProvideBox(int cell_x, int cell_y, ECOLOR clr,
                                                                           int hit_points) {
    return placed(factory(), cell_x, cell_y,
                  [clr, hit_points](ItemFactory& f) { return f.Box(clr, hit_points); });
}

std::shared_ptr<MatchEffectedWithHitPointItem> GPItemsProvider::ProvideTwoHits(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.TwoHits(); });
}

std::shared_ptr<MatchEffectedWithHitPointItem> GPItemsProvider::ProvideThreeHits(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.ThreeHits(); });
}

std::shared_ptr<BoxMetalItem> GPItemsProvider::ProvideBoxMetalItem(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.BoxMetal(); });
}

std::shared_ptr<StrongFishItem> GPItemsProvider::ProvideStrongFish(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.StrongFish(); });
}

std::shared_ptr<HitAndRescueItem> GPItemsProvider::ProvideHitAndRescue(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.HitAndRescue(); });
}

std::shared_ptr<ToyItem> GPItemsProvider::ProvideToy(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.Toy(); });
}

std::shared_ptr<SimpleMatchEffected> GPItemsProvider::ProvideWrapJelly(int cell_x, int cell_y) {
    // Placing comes first because it gives the jelly the ordinary drawing order of its row. The
    // jelly order set next has to replace that one; in the other sequence the placement would
    // overwrite it.
    auto jelly = placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.WrapJelly(); });
    // placed answers null without a factory, hence the test.
    if (jelly) jelly->SetSorting(ItemSortHelper::GetSortInBoardForWrapJelly(cell_y));
    return jelly;
}

std::shared_ptr<OnOffItem> GPItemsProvider::ProvideOnOffItem(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.OnOff(); });
}

std::shared_ptr<OpenCloseItem> GPItemsProvider::ProvideOpenCloseItem(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.OpenClose(); });
}

std::shared_ptr<BubbleMakerItem> GPItemsProvider::ProvideBubblesMakerItem(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.BubbleMaker(); });
}

std::shared_ptr<FallingAfterHittingItem> GPItemsProvider::ProvideFallingAfterHitItem(int cell_x, int cell_y) {
    return placed(factory(), cell_x, cell_y, [](ItemFactory& f) { return f.FallingAfterHit(); });
}

std::array<std::shared_ptr<BigHit9Item>, 4> GPItemsProvider::ProvideBigHit9Items(int cell_x, int cell_y) {
    auto* f = factory();
    // Answers four null pointers, not an array of length zero, so a caller must test the parts
    // themselves.
    if (!f) return {};
    // The factory answers an array here, which placed cannot dereference as one item; placedBig
    // takes it instead.
    return placedBig(f->BigHit9(), cell_x, cell_y);
}

std::array<std::shared_ptr<Big4ClrsItem>, 4> GPItemsProvider::ProvideBig4Clrs(int cell_x, int cell_y) {
    auto* f = factory();
    if (!f) return {};
    return placedBig(f->Big4Clrs(), cell_x, cell_y);
}

std::array<std::shared_ptr<SandcastleItem>, 4> GPItemsProvider::ProvideSandcastle(int cell_x, int cell_y) {
    auto* f = factory();
    if (!f) return {};
    return placedBig(f->Sandcastle(), cell_x, cell_y);
}

std::vector<std::shared_ptr<MultiHitItem>> GPItemsProvider::ProvideMultiHit(std::span<const int> positions) {
    auto* f = factory();
    if (!f) return {};
    // No placing step follows here: the cells come from the board indices passed to the factory,
    // not from a cell_x, cell_y pair. An empty vector means there was no factory.
    return f->MultiHit(positions);
}

std::shared_ptr<NoExtraData> GPItemsProvider::ProvideNoCell() {
    auto* f = factory();
    // Takes no cell and sets no position, as the placeholder is not placed on the board.
    return f ? f->NoCell() : nullptr;
}

} // namespace Velbo
