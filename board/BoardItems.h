#pragma once
// What is on the board: two layers of items in board index order (index = y * BOARD_WIDTH + x,
// row 0 at the bottom). Layer 1 holds each cell's item; layer 2 what lies over it (a bubble or a
// wrap jelly) and may be shorter than layer 1, down to empty. An empty cell holds null.
//
// The container does not own lifetimes: storing over an item, or clearing a cell, releases
// nothing. An index outside a layer reads as empty; storing there is reported ("board_idx") and
// ignored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <vector>

#include "board/ABSItem.h"
#include "board/BugReport.h"
#include "board/CellMask.h"
#include "board/Enums.h"

namespace Velbo {

class BoardItems {
  public:
    enum class EBoardLayer : int { LAYER1 = 0, LAYER2 = 1 };

    explicit BoardItems(BugReport bug = {}) : _bug(std::move(bug)) {}
    void SetBugReport(BugReport bug) { _bug = std::move(bug); }

    // Both layers with the lengths of the level's two cell arrays, every cell empty.
    void Init(std::size_t l1_length, std::size_t l2_length);
    template <std::ranges::sized_range L1, std::ranges::sized_range L2>
    void Init(const L1& lvl_cellsl1, const L2& lvl_cellsl2) {
        Init(std::ranges::size(lvl_cellsl1), std::ranges::size(lvl_cellsl2));
    }
    // Grows layer 2 to new_length, keeping its entries; never shrinks it.
    void ForceInit2(std::size_t new_length);

    int L1Length() const { return static_cast<int>(_itemsL1.size()); }
    int L2Length() const { return static_cast<int>(_itemsL2.size()); }
    // Grows with every store into either layer: tells a board at work from a still one.
    std::uint64_t ChangeCount() const { return _changes; }

    const ItemPtr& GetAtL1Index(int index) const { return at(_itemsL1, index); }
    const ItemPtr& GetAtL2Index(int index) const { return at(_itemsL2, index); }
    const ItemPtr& GetAt(EBoardLayer layer, int index) const {
        return layer == EBoardLayer::LAYER1 ? GetAtL1Index(index) : GetAtL2Index(index);
    }
    // The kind of a cell's item, NO_CELL when the cell is empty or outside the layer. Kept beside
    // the items (an item's kind never changes), so that the rules' scans of the board read one
    // flat array instead of following each item's pointer.
    EItem KindAtL1(int index) const { return kindAt(_kindsL1, index); }
    EItem KindAtL2(int index) const { return kindAt(_kindsL2, index); }
    std::span<const EItem> KindsL1() const { return _kindsL1; }
    std::span<const EItem> KindsL2() const { return _kindsL2; }
    // How many cells of layer 1 hold an item of the kind: a scan for a kind the board does not
    // hold can stop before it starts.
    int CountL1(EItem kind) const { return _countL1[static_cast<std::size_t>(ToInt(kind))]; }

    // Cells of the first MASK_CELLS holding the kind (NO_CELL: the empty ones), kept with every
    // store, so that a group or its surroundings are found with whole-set operations.
    CellMask MaskL1(EItem kind) const { return _masksL1[static_cast<std::size_t>(ToInt(kind))]; }
    CellMask MaskL2(EItem kind) const { return _masksL2[static_cast<std::size_t>(ToInt(kind))]; }
    // The cells holding any of the kinds, as a set of kind bits (KindBit).
    CellMask MaskL1Of(std::uint64_t kinds) const;
    static constexpr std::uint64_t KindBit(EItem kind) { return std::uint64_t{1} << ToInt(kind); }

    void InsertL1(int index, ItemPtr item) { store(_itemsL1, index, std::move(item)); }
    void InsertL2(int index, ItemPtr item) { store(_itemsL2, index, std::move(item)); }
    // The same stores; the name marks call sites that overwrite an occupied cell.
    void ReplaceL1(int replace_index, ItemPtr item) { store(_itemsL1, replace_index, std::move(item)); }
    void ReplaceL2(int replace_index, ItemPtr item) { store(_itemsL2, replace_index, std::move(item)); }
    void Insert(EBoardLayer layer, int idx, ItemPtr p) {
        store(layer == EBoardLayer::LAYER1 ? _itemsL1 : _itemsL2, idx, std::move(p));
    }

    // Colour of a kind: bricks, colour balls, coloured balloons and boxes give theirs, any other
    // kind BLUE.
    static ECOLOR EItemToEColor(EItem item);
    static EItem EBrickColorToEItem(ECOLOR eclr); // BLUE_BRICK outside 0..5
    static EItem EColorBallToEItem(ECOLOR eclr);  // COLOR_BALL_RED outside 0..5
    static EItem EColorToBox(ECOLOR eclr);        // BOX_RED outside 0..5
    static EItem EColorToBaloon(ECOLOR eclr);     // BALOON_RED for RED, ORANGE and anything else
    // Inline: the rules ask these of every cell they scan.
    static bool isColoredBrick(EItem t) { return kindIn(t, EItem::RED_BRICK, EItem::GREEN_BRICK); }
    static bool isBoost(EItem t) { return kindIn(t, EItem::ROCKET, EItem::COLOR_BALL_GREEN); }
    static bool isColoredBall(EItem t) { return kindIn(t, EItem::COLOR_BALL_RED, EItem::COLOR_BALL_GREEN); }
    // Clearing it pops a bubble over it.
    static bool isReleaseBubble(EItem t) { return kindIn(t, EItem::RED_BRICK, EItem::COLOR_BALL_GREEN); }
    static bool isBlockFalling(EItem t) { return t != EItem::BUBBLE && t != EItem::NO_CELL; }
    static bool IsMatchEffected(EItem itemType); // 14..52 but BUBBLE, FALLING_TOY, BUBBLE_MAKER
    static bool IsBigItem(EItem itemType);       // 34..37, 40..47

  private:
    static bool kindIn(EItem k, EItem lo, EItem hi) { return ToInt(k) >= ToInt(lo) && ToInt(k) <= ToInt(hi); }
    // Inline: every board scan of a tap (groups, on/off, open/close, spreading) reads cells
    // through it.
    const ItemPtr& at(const std::vector<ItemPtr>& layer, int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= layer.size()) return kNone;
        return layer[static_cast<std::size_t>(index)];
    }
    static inline const ItemPtr kNone{};
    static EItem kindAt(const std::vector<EItem>& kinds, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= kinds.size()) return EItem::NO_CELL;
        return kinds[static_cast<std::size_t>(index)];
    }
    void store(std::vector<ItemPtr>& layer, int index, ItemPtr item);

    std::vector<ItemPtr> _itemsL1;
    std::vector<ItemPtr> _itemsL2;
    std::vector<EItem> _kindsL1;
    std::vector<EItem> _kindsL2;
    std::array<int, EITEM_COUNT> _countL1{};
    static_assert(EITEM_COUNT <= 64, "kind sets are 64-bit words");
    std::uint64_t _presentL1 = 0; // kinds with a count above zero
    std::array<CellMask, EITEM_COUNT> _masksL1{};
    std::array<CellMask, EITEM_COUNT> _masksL2{};
    BugReport _bug;
    std::uint64_t _changes = 0;
};

using EBoardLayer = BoardItems::EBoardLayer;

} // namespace Velbo
