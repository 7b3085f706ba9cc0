/*
 * Makes the bricks, boosters and goal pieces that the rules put into play: each is built by the
 * item factory, given a position and drawing order where the caller names a place, and handed back
 * without being entered on the board. Init must run before SetEaseValue, because the ease is built
 * from the active colours that Init gathers and Init drops any earlier ease. Refill bricks go
 * through ProvideFallingItem, which follows the ease when there is one; other random colours are
 * drawn from the whole active list. Without a factory, the Provide methods for items return null.
 */
#include "gameplay/GPItemsProvider.h"

#include <cmath>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/BoardItems.h"
#include "board/ItemSortHelper.h"
#include "core/Random.h"

namespace Velbo {

// ---- Ease

void GPItemsProvider::Ease::Init(const std::vector<ECOLOR>& activeCrs, Core::RandomSource& random) {
    // Needs at least one colour, since the last one is split off as the ease colour; SetEaseValue
    // lets in no fewer than two.
    const size_t n = activeCrs.size();
    _clrs.assign(activeCrs.begin(), activeCrs.end() - 1);
    _ease_clr = activeCrs.back();
    // The ease colour gets a third of an even share. With 4 colours that is 1/4/3, about 0.083,
    // and the other three split the rest at about 0.306 each.
    _chance = 1.f / static_cast<float>(n) / 3.f;
    // Without this first swap the ease would start on the last active colour every time.
    ChooseNewEase(random);
}

void GPItemsProvider::Ease::ChooseNewEase(Core::RandomSource& random) {
    if (_clrs.empty()) return;
    const int i = random.Range(0, static_cast<int>(_clrs.size()));
    // Swapping returns the old ease colour to the common ones, so no colour is lost and the new
    // ease colour differs from the old.
    std::swap(_clrs[static_cast<size_t>(i)], _ease_clr);
}

ECOLOR GPItemsProvider::Ease::ProvideClr(Core::RandomSource& random) const {
    const float r = random.Range(0.f, 1.f);
    // The empty check also keeps the draw below from indexing an empty list.
    if (r <= _chance || _clrs.empty()) return _ease_clr;
    return _clrs[static_cast<size_t>(random.Range(0, static_cast<int>(_clrs.size())))];
}

// ---- Level set-up

void GPItemsProvider::Init(const ActiveClrs& colors) {
    _activeCrs.clear();
    for (int c = 0; c < ToInt(ECOLOR::LENGTH); ++c) {
        if (colors.Get(static_cast<ECOLOR>(c))) _activeCrs.push_back(static_cast<ECOLOR>(c));
    }
    _falling_provided = 0;
    // Zero is no valid divisor, but ProvideFallingItem divides by it only while an ease exists,
    // and SetEaseValue sets both together.
    _easeChangeClrEvery = 0;
    _ease.reset();
}

void GPItemsProvider::SetEaseValue(int easeValue) {
    // An ease needs a common colour to draw from besides the ease colour.
    if (easeValue <= 0 || _activeCrs.size() < 2) {
        _ease.reset();
        return;
    }
    _ease.emplace(Ease{}); // not emplace(): clang 14 sees no default constructor of a nested class here
    _ease->Init(_activeCrs, *_random);
    // At least 2 here. An ease value of 3 gives 4, so the ease colour changes at the 4th, 8th and
    // 12th falling item.
    _easeChangeClrEvery = easeValue + 1;
}

// ---- Colours and bricks

ECOLOR GPItemsProvider::ProvideRandomColor() {
    if (_activeCrs.empty()) {
        Report(_bug, "gp_no_colors");
        return ECOLOR::BLUE;
    }
    return _activeCrs[static_cast<size_t>(_random->Range(0, static_cast<int>(_activeCrs.size())))];
}

std::shared_ptr<ColoredBrick> GPItemsProvider::ProvideClrBrick(int cell_x, int cell_y, ECOLOR clr) {
    auto* f = factory();
    if (!f) return nullptr;
    auto brick = f->Brick(clr);
    _setPositionOnBoard(*brick, cell_x, cell_y);
    return brick;
}

// The float overload takes a world height instead of a row, so the type of the second argument
// decides which one is called. Sorting uses the row containing y: a height of 10.5 cells sorts as
// row 10.
std::shared_ptr<ColoredBrick> GPItemsProvider::ProvideClrBrick(int cell_x, float y, ECOLOR clr) {
    auto* f = factory();
    if (!f) return nullptr;
    auto brick = f->Brick(clr);
    const float s = CELL_WORLD_SIZE;
    brick->SetSorting(ItemSortHelper::GetSortInBoardForCell(static_cast<int>(std::floor(y / s))));
    brick->SetPosition({static_cast<float>(cell_x) * s, y});
    return brick;
}

std::shared_ptr<ColoredBrick> GPItemsProvider::ProvideRandomClrBrick(int cell_x, int cell_y) {
    return ProvideClrBrick(cell_x, cell_y, ProvideRandomColor());
}

std::shared_ptr<ColoredBrick> GPItemsProvider::ProvideRandomClrBrick(int cell_x, float y) {
    return ProvideClrBrick(cell_x, y, ProvideRandomColor());
}

std::shared_ptr<ColoredBrick> GPItemsProvider::ProvideFallingItem(int cell_x, float y) {
    // Counted before the test, so the first item is number 1 and the ease chosen in Init lasts
    // until the first multiple.
    _falling_provided += 1;
    if (!_ease) return ProvideRandomClrBrick(cell_x, y);
    // Changed before the draw, so the item that completes the count already uses the new ease
    // colour.
    if (_falling_provided % _easeChangeClrEvery == 0) _ease->ChooseNewEase(*_random);
    return ProvideClrBrick(cell_x, y, _ease->ProvideClr(*_random));
}

// ---- Boosters

EROCKET_DIRECTION GPItemsProvider::randomDirection() const {
    return _random->Range(0, 2) == 0 ? EROCKET_DIRECTION::HORIZONTAL : EROCKET_DIRECTION::VERTICAL;
}

// Leaves position and sorting to the caller; the overload with a cell sets both.
std::shared_ptr<RocketItem> GPItemsProvider::ProvideRocket(EROCKET_DIRECTION direction) {
    auto* f = factory();
    return f ? f->Rocket(direction) : nullptr;
}

std::shared_ptr<RocketItem> GPItemsProvider::ProvideRocket(int cell_x, int cell_y,
                                                           EROCKET_DIRECTION direction) {
    auto rocket = ProvideRocket(direction);
    if (rocket) _setPositionOnBoard(*rocket, cell_x, cell_y);
    return rocket;
}

std::shared_ptr<RocketItem> GPItemsProvider::ProvideRocket() {
    return ProvideRocket(randomDirection());
}

std::shared_ptr<RocketItem> GPItemsProvider::ProvideRocket(int cell_x, int cell_y) {
    return ProvideRocket(cell_x, cell_y, randomDirection());
}

std::shared_ptr<BombItem> GPItemsProvider::ProvideBomb() {
    auto* f = factory();
    return f ? f->Bomb() : nullptr;
}

std::shared_ptr<BombItem> GPItemsProvider::ProvideBomb(int cell_x, int cell_y) {
    auto bomb = ProvideBomb();
    if (bomb) _setPositionOnBoard(*bomb, cell_x, cell_y);
    return bomb;
}

std::shared_ptr<ColorBallItem> GPItemsProvider::ProvideColorBall(int cell_x, int cell_y, ECOLOR clr) {
    auto* f = factory();
    if (!f) return nullptr;
    auto ball = f->ColorBall(clr);
    _setPositionOnBoard(*ball, cell_x, cell_y);
    return ball;
}

std::shared_ptr<ColorBallItem> GPItemsProvider::ProvideColorBall(int cell_x, int cell_y) {
    return ProvideColorBall(cell_x, cell_y, ProvideRandomColor());
}

// ---- Goal pieces

std::shared_ptr<ItemForGoal> GPItemsProvider::ProvideHitAndRescueGoal() {
    auto* f = factory();
    return f ? f->HitAndRescueGoal() : nullptr;
}

std::shared_ptr<ItemForGoal> GPItemsProvider::ProvideOpenCloseGoal() {
    auto* f = factory();
    return f ? f->OpenCloseGoal() : nullptr;
}

std::shared_ptr<ItemForGoal> GPItemsProvider::ProvideMultiHitGoal() {
    auto* f = factory();
    return f ? f->MultiHitGoal() : nullptr;
}

// ---- Helpers

void GPItemsProvider::_setPositionOnBoard(ABSItem& item, int cell_x, int cell_y) {
    const float s = CELL_WORLD_SIZE;
    item.SetSorting(ItemSortHelper::GetSortInBoardForCell(cell_y));
    item.SetPosition({static_cast<float>(cell_x) * s, static_cast<float>(cell_y) * s});
}

ItemFactory* GPItemsProvider::factory() {
    // Reported on each request, so callers only need to test for null.
    if (!_factory) Report(_bug, "gp_no_factory");
    return _factory;
}

// ---- Items the obstacles make

std::shared_ptr<SimpleMatchEffected> GPItemsProvider::ProvideSpread(int cell_x, int cell_y) {
    auto* f = factory();
    if (!f) return nullptr;
    auto spread = f->Spread();
    _setPositionOnBoard(*spread, cell_x, cell_y);
    return spread;
}

std::shared_ptr<BubbleItem> GPItemsProvider::ProvideBubble(int cell_x, int cell_y) {
    auto* f = factory();
    if (!f) return nullptr;
    auto bubble = f->Bubble();
    _setPositionOnBoard(*bubble, cell_x, cell_y);
    // Has to follow _setPositionOnBoard, which would otherwise overwrite the bubble layer with the
    // sorting of the row.
    bubble->SetSorting(ItemSortHelper::BUBBLES);
    return bubble;
}

} // namespace Velbo
