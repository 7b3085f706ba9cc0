#include "board/BoardItems.h"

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
    _countL1[static_cast<std::size_t>(ToInt(EItem::NO_CELL))] = static_cast<int>(l1_length);
    _kindsL2.assign(l2_length, EItem::NO_CELL);
}

void BoardItems::ForceInit2(std::size_t new_length) {
    if (_itemsL2.size() < new_length) {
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
    if (&layer == &_itemsL1) {
        EItem& was = _kindsL1[static_cast<std::size_t>(index)];
        _countL1[static_cast<std::size_t>(ToInt(was))] -= 1;
        _countL1[static_cast<std::size_t>(ToInt(kind))] += 1;
        was = kind;
    } else {
        _kindsL2[static_cast<std::size_t>(index)] = kind;
    }
    layer[static_cast<std::size_t>(index)] = std::move(item);
    ++_changes;
}

ECOLOR BoardItems::EItemToEColor(EItem item) {
    const int i = ToInt(item);
    if (inRange(item, EItem::RED_BRICK, EItem::GREEN_BRICK)) return static_cast<ECOLOR>(i);
    if (inRange(item, EItem::COLOR_BALL_RED, EItem::COLOR_BALL_GREEN))
        return static_cast<ECOLOR>(i - ToInt(EItem::COLOR_BALL_RED));
    if (inRange(item, EItem::BOX_RED, EItem::BOX_GREEN))
        return static_cast<ECOLOR>(i - ToInt(EItem::BOX_RED));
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
    return inRange(t, EItem::BIG_9_HIT_1, EItem::BIG_9_HIT_4) ||
           inRange(t, EItem::BIG_4_CLRS_1, EItem::SANDCASTLE_4);
}

} // namespace Velbo
