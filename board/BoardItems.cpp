/*
 * Keeps several views of one board in step: the item pointers, a flat kind per cell, a cell mask
 * per kind and, for layer 1 only, a count per kind and a word of the kinds present. Init sets them
 * to an empty board, ForceInit2 extends layer 2, and every insert or replace goes through store,
 * which moves one cell from its old kind to its new one. The colour conversions and kind tests
 * hold no state and rest on the enums' numeric order.
 */
#include "board/BoardItems.h"

#include <algorithm>
#include <bit>

namespace Velbo {
namespace {
bool inRange(EItem item, EItem first, EItem last) {
    return ToInt(item) >= ToInt(first) && ToInt(item) <= ToInt(last);
}
bool isColorValue(ECOLOR c) {
    return ToInt(c) >= 0 && ToInt(c) < ToInt(ECOLOR::LENGTH);
}
} // namespace

void BoardItems::Init(std::size_t l1_length, std::size_t l2_length) {
    _itemsL1.assign(l1_length, nullptr);
    _itemsL2.assign(l2_length, nullptr);
    _kindsL1.assign(l1_length, EItem::NO_CELL);
    _countL1.fill(0);
    const auto empty = static_cast<std::size_t>(ToInt(EItem::NO_CELL));
    // Empty cells count as NO_CELL, so the counts add up to the layer's length and store can
    // always subtract a cell's old kind.
    _countL1[empty] = static_cast<int>(l1_length);
    _presentL1 = l1_length > 0 ? KindBit(EItem::NO_CELL) : 0;
    _kindsL2.assign(l2_length, EItem::NO_CELL);
    _masksL1.fill(0);
    _masksL2.fill(0);
    // Masks hold only the first 128 cells; kinds and counts cover the whole layer.
    _masksL1[empty] = FirstCells(static_cast<int>(std::min<std::size_t>(l1_length, MASK_CELLS)));
    _masksL2[empty] = FirstCells(static_cast<int>(std::min<std::size_t>(l2_length, MASK_CELLS)));
}

void BoardItems::ForceInit2(std::size_t new_length) {
    if (_itemsL2.size() < new_length) {
        const auto clip = [](std::size_t n) {
            return static_cast<int>(std::min<std::size_t>(n, MASK_CELLS));
        };
        // Adds only the new cells, so it must run before the resize changes the old size: growing
        // from 9 to 12 sets bits 9, 10 and 11.
        _masksL2[static_cast<std::size_t>(ToInt(EItem::NO_CELL))] |=
            FirstCells(clip(new_length)) & ~FirstCells(clip(_itemsL2.size()));
        _itemsL2.resize(new_length);
        _kindsL2.resize(new_length, EItem::NO_CELL);
    }
}

void BoardItems::store(std::vector<ItemPtr>& layer, int index, ItemPtr item) {
    if (index < 0 || static_cast<std::size_t>(index) >= layer.size()) {
        Report(_bug, "board_idx");
        return;
    }
    const EItem kind = item ? item->ItemType : EItem::NO_CELL;
    const auto to = static_cast<std::size_t>(ToInt(kind));
    // The layer is told by its address, so callers must pass the member itself.
    if (&layer == &_itemsL1) {
        EItem& was = _kindsL1[static_cast<std::size_t>(index)];
        const auto from = static_cast<std::size_t>(ToInt(was));
        // Removing before adding keeps a same-kind store right: a count of 1 drops to 0 and clears
        // the bit, then the next line restores both.
        if (--_countL1[from] == 0) _presentL1 &= ~KindBit(was);
        if (_countL1[to]++ == 0) _presentL1 |= KindBit(kind);
        if (index < MASK_CELLS) {
            _masksL1[from] &= ~CellBit(index);
            _masksL1[to] |= CellBit(index);
        }
        was = kind;
    } else {
        EItem& was = _kindsL2[static_cast<std::size_t>(index)];
        if (index < MASK_CELLS) {
            _masksL2[static_cast<std::size_t>(ToInt(was))] &= ~CellBit(index);
            _masksL2[to] |= CellBit(index);
        }
        was = kind;
    }
    layer[static_cast<std::size_t>(index)] = std::move(item);
    // A rejected index returned earlier and is not counted.
    ++_changes;
}

CellMask BoardItems::MaskL1Of(std::uint64_t kinds) const {
    CellMask m = 0;
    // Each pass clears the lowest set bit: kinds 0b101000 visits 3 (BLUE_BRICK), then 5
    // (GREEN_BRICK).
    for (std::uint64_t left = kinds & _presentL1; left != 0; left &= left - 1)
        m |= _masksL1[static_cast<std::size_t>(std::countr_zero(left))];
    return m;
}

ECOLOR BoardItems::EItemToEColor(EItem item) {
    const int i = ToInt(item);
    // Bricks share their numbers with the colours; balls and boxes need their first kind
    // subtracted, so COLOR_BALL_BLUE gives 11 - 8 = 3, BLUE.
    if (inRange(item, EItem::RED_BRICK, EItem::GREEN_BRICK)) return static_cast<ECOLOR>(i);
    if (inRange(item, EItem::COLOR_BALL_RED, EItem::COLOR_BALL_GREEN))
        return static_cast<ECOLOR>(i - ToInt(EItem::COLOR_BALL_RED));
    if (inRange(item, EItem::BOX_RED, EItem::BOX_GREEN))
        return static_cast<ECOLOR>(i - ToInt(EItem::BOX_RED));
    // Balloons skip orange, so subtraction would fail: BALOON_GREEN gives 19 - 15 = 4, which is
    // ORANGE.
    switch (item) {
    case EItem::BALOON_RED:
        return ECOLOR::RED;
    case EItem::BALOON_YELLOW:
        return ECOLOR::YELLOW;
    case EItem::BALOON_PURPLE:
        return ECOLOR::PURPLE;
    case EItem::BALOON_BLUE:
        return ECOLOR::BLUE;
    case EItem::BALOON_GREEN:
        return ECOLOR::GREEN;
    default:
        return ECOLOR::BLUE;
    }
}

EItem BoardItems::EBrickColorToEItem(ECOLOR eclr) {
    return isColorValue(eclr) ? static_cast<EItem>(ToInt(EItem::RED_BRICK) + ToInt(eclr)) : EItem::BLUE_BRICK;
}

EItem BoardItems::EColorBallToEItem(ECOLOR eclr) {
    return isColorValue(eclr) ? static_cast<EItem>(ToInt(EItem::COLOR_BALL_RED) + ToInt(eclr))
                              : EItem::COLOR_BALL_RED;
}

EItem BoardItems::EColorToBox(ECOLOR eclr) {
    // Outside the six colours the sum would name an unrelated kind.
    return isColorValue(eclr) ? static_cast<EItem>(ToInt(EItem::BOX_RED) + ToInt(eclr)) : EItem::BOX_RED;
}

EItem BoardItems::EColorToBaloon(ECOLOR eclr) {
    switch (eclr) {
    case ECOLOR::YELLOW:
        return EItem::BALOON_YELLOW;
    case ECOLOR::PURPLE:
        return EItem::BALOON_PURPLE;
    case ECOLOR::BLUE:
        return EItem::BALOON_BLUE;
    case ECOLOR::GREEN:
        return EItem::BALOON_GREEN;
    default:
        return EItem::BALOON_RED; // there is no orange balloon
    }
}

bool BoardItems::IsMatchEffected(EItem t) {
    return inRange(t, EItem::BALOON, EItem::MULTI_HIT) && t != EItem::BUBBLE && t != EItem::FALLING_TOY &&
           t != EItem::BUBBLE_MAKER;
}
bool BoardItems::IsBigItem(EItem t) {
    // Two ranges, because WRAP_JELLY (38) and STRONG_FISH (39) lie between the big kinds.
    return inRange(t, EItem::BIG_9_HIT_1, EItem::BIG_9_HIT_4) ||
           inRange(t, EItem::BIG_4_CLRS_1, EItem::SANDCASTLE_4);
}

} // namespace Velbo
