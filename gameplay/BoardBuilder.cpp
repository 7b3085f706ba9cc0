/*
 * Turns the two lists of cell codes of a level into items on a board, asking the item provider for
 * each item. Build first runs the static check, so a level that does not fit is refused while the
 * board still holds its old content. Layer 1 is then placed cell by cell, and multi-hit cells are
 * merely noted on the way in a list shared with the grouping step, which needs all of them before
 * it can join neighbours. Layer 2 comes last. Counts and brick cells are collected in the returned
 * result during the same passes.
 */
#include "gameplay/BoardBuilder.h"

#include <array>
#include <string>

#include "core/MatrixHelper.h"
#include "gameplay/GPItemsProvider.h"

namespace Velbo {

namespace {

using C = ECELL_L1_TYPE;
using MH = Core::MatrixHelper;

// Both ends are included. The test compares numeric values, so it depends on the codes of a range
// standing next to each other in the enum; a code inserted inside a range would be taken for a
// member of it.
bool between(C c, C lo, C hi) {
    return ToInt(c) >= ToInt(lo) && ToInt(c) <= ToInt(hi);
}

// The colour a coloured code carries; the level file's own table.
ECOLOR colorOf(C c) {
    // The fallback to BLUE applies to a code without a colour. placeL1 calls this for codes from
    // its coloured ranges.
    return ColorOf(c).value_or(ECOLOR::BLUE);
}

// Hit points of a box code: the codes go 1, 2, 3 for each colour, after the three plain ones.
int boxHitPoints(C c) {
    // The three plain codes give 1, 2 and 3 directly.
    if (between(c, C::BOX_1, C::BOX_3)) return ToInt(c) - ToInt(C::BOX_1) + 1;
    // The offset from BOX_RED_1 repeats every three codes: offset 0 gives 1, offset 2 gives 3,
    // offset 4 gives 4 % 3 + 1 = 2. The argument must be a box code, since a smaller one would
    // give a negative offset.
    return (ToInt(c) - ToInt(C::BOX_RED_1)) % 3 + 1;
}

} // namespace

// Parts come in the order anchor, right, above, above right; one row up is one board width further
// in the index. There is no range test here: Check has already refused an anchor whose other three
// cells would fall outside the level.
template <class Parts> void BoardBuilder::storeBig(const Parts& parts, int idx, BoardItems& board) {
    if (!parts[0]) return; // nothing could be made
    const int w = BOARD_WIDTH;
    board.InsertL1(idx, parts[0]);
    board.InsertL1(idx + 1, parts[1]);
    board.InsertL1(idx + w, parts[2]);
    board.InsertL1(idx + w + 1, parts[3]);
}

// Reads the level and changes nothing. The sizes are tested first, then the anchors in index
// order, and the first problem found is the one returned, so a level with several faults names the
// lowest anchor concerned.
std::string BoardBuilder::Check(const Level& level) {
    const auto cell = [](int i) {
        return "cell (" + std::to_string(i % BOARD_WIDTH) + ", " + std::to_string(i / BOARD_WIDTH) + ")";
    };
    const int n1 = static_cast<int>(level.CellsLayer1.size());
    const int n2 = static_cast<int>(level.CellsLayer2.size());
    if (n1 > Level::MAX_CELLS)
        return "layer 1 has " + std::to_string(n1) + " cells, more than the board's " +
               std::to_string(Level::MAX_CELLS);
    if (n2 > Level::MAX_CELLS)
        return "layer 2 has " + std::to_string(n2) + " cells, more than the board's " +
               std::to_string(Level::MAX_CELLS);
    for (int i = 0; i < n1; ++i) {
        const C code = level.CellsLayer1[static_cast<size_t>(i)].Layer1;
        if (!IsBigAnchor(code)) continue;
        const std::string what = cell(i) + ": 2 x 2 item " + std::string(ToString(code));
        // This must come before the covered cells are looked at: in the last column, i + 1 is a
        // valid index but belongs to the start of the next row.
        if (i % BOARD_WIDTH == BOARD_WIDTH - 1) return what + " in the rightmost column";
        if (i / BOARD_WIDTH == BOARD_WIDTH - 1) return what + " in the top row";
        // A level may list fewer cells than the board has, so a cell inside the board can still
        // lie past the list. The bound is tested before the index is used to read the code.
        for (const int covered : {i + 1, i + BOARD_WIDTH, i + BOARD_WIDTH + 1}) {
            if (covered >= n1) return what + " reaches past the level's " + std::to_string(n1) + " cells";
            const C other = level.CellsLayer1[static_cast<size_t>(covered)].Layer1;
            // Covered cells have higher indexes than their anchor and are placed after it, so an
            // item of their own would replace the part that the big item had just put there.
            if (!PlacesNothing(other))
                return what + " covers " + cell(covered) + ", which holds " + std::string(ToString(other));
        }
    }
    return {};
}

BoardBuild BoardBuilder::Build(const Level& level, BoardItems& board) {
    BoardBuild out;
    // Both refusals return before Init, which is what keeps the board's earlier content intact on
    // an error.
    if (std::string problem = Check(level); !problem.empty()) {
        out.error = "level cannot be built: " + problem;
        return out;
    }
    if (!_provider.Factory()) {
        out.error = "level cannot be built: the item provider has no item factory";
        return out;
    }

    board.Init(level.CellsLayer1, level.CellsLayer2);
    // A builder can be used for several levels; cells noted for the last one would otherwise be
    // grouped into this one.
    _multiHitCells.clear();
    for (int idx = 0; idx < static_cast<int>(level.CellsLayer1.size()); ++idx)
        placeL1(level.CellsLayer1[static_cast<size_t>(idx)].Layer1, idx, board, out);
    // Runs after the whole of layer 1 because a group can reach cells of higher index than the one
    // it starts from.
    groupMultiHit(board);
    for (int idx = 0; idx < static_cast<int>(level.CellsLayer2.size()); ++idx)
        placeL2(level.CellsLayer2[static_cast<size_t>(idx)].Layer2, idx, board, out);
    return out;
}

// Places one layer 1 code. Codes that form ranges are handled by the if chain, single codes by the
// switch. Most branches leave their item in a local that is inserted at the end; the branches that
// return early have stored their parts themselves, postponed the work, or have nothing to place.
// Counts follow the code in the level, so they rise even when the provider returns no item.
void BoardBuilder::placeL1(ECELL_L1_TYPE code, int idx, BoardItems& board, BoardBuild& out) {
    const int x = idx % BOARD_WIDTH;
    const int y = idx / BOARD_WIDTH;
    GPItemsProvider& p = _provider;
    BoardCounts& n = out.Counts;
    ItemPtr item;

    if (code == C::RANDOM_BRCIK) {
        item = p.ProvideRandomClrBrick(x, y);
        out.BrickCells.push_back(idx);
    } else if (between(code, C::RED_BRICK, C::GREEN_BRICK)) {
        item = p.ProvideClrBrick(x, y, colorOf(code));
        out.BrickCells.push_back(idx);
    } else if (between(code, C::DISCO_RED, C::DISCO_GREEN)) {
        item = p.ProvideColorBall(x, y, colorOf(code));
    } else if (between(code, C::BALOON_RED, C::BALOON_GREEN)) {
        item = p.ProvideBaloon(x, y, colorOf(code));
        n.Balloons += 1;
    } else if (between(code, C::BOX_1, C::BOX_3)) {
        item = p.ProvideBox(x, y, boxHitPoints(code));
    } else if (between(code, C::BOX_RED_1, C::BOX_BLUE_3)) {
        const int hp = boxHitPoints(code);
        item = p.ProvideBox(x, y, colorOf(code), hp);
        n.ColoredBoxes += 1;
        // A box of 2 or 3 hit points raises both counters: codes for 1, 2 and 3 points together
        // give ColoredBoxes 3 and ColoredBoxes23 2.
        if (hp >= 2) n.ColoredBoxes23 += 1;
    } else {
        switch (code) {
        case C::NO_CELL:
            item = p.ProvideNoCell();
            break;
        case C::ROCKET_H:
            item = p.ProvideRocket(x, y, EROCKET_DIRECTION::HORIZONTAL);
            break;
        case C::ROCKET_V:
            item = p.ProvideRocket(x, y, EROCKET_DIRECTION::VERTICAL);
            break;
        case C::BOMB:
            item = p.ProvideBomb(x, y);
            break;
        case C::BALOON:
            item = p.ProvideBaloon(x, y);
            n.Balloons += 1;
            break;
        case C::FALLING_TOY:
            item = p.ProvideToy(x, y);
            break;
        case C::BOX_METAL:
            item = p.ProvideBoxMetalItem(x, y);
            n.MetalBoxes += 1;
            break;
        case C::HIT_AND_RESCUE:
            item = p.ProvideHitAndRescue(x, y);
            n.HitAndRescue += 1;
            break;
        case C::TWO_HITS:
            item = p.ProvideTwoHits(x, y);
            n.TwoHits += 1;
            break;
        case C::THREE_HITS:
            item = p.ProvideThreeHits(x, y);
            n.ThreeHits += 1;
            break;
        case C::SPREAD:
            item = p.ProvideSpread(x, y);
            n.Spreads += 1;
            break;
        case C::STRONG_FISH:
            item = p.ProvideStrongFish(x, y);
            n.StrongFish += 1;
            break;
        case C::ON_OFF:
            item = p.ProvideOnOffItem(x, y);
            n.OnOff += 1;
            break;
        case C::FALLING_AFTER_HIT:
            item = p.ProvideFallingAfterHitItem(x, y);
            n.FallingAfterHit += 1;
            break;
        case C::BIG_9_HIT:
            // storeBig fills four cells at once, so the function returns instead of reaching the
            // single insert below. The three covered cells carry codes that place nothing, hence
            // one count per item.
            storeBig(p.ProvideBigHit9Items(x, y), idx, board);
            n.Big9Hit += 1;
            return;
        case C::BIG_4_CLR_HIT:
            storeBig(p.ProvideBig4Clrs(x, y), idx, board);
            n.Big4Clrs += 1;
            return;
        case C::SANDCASTLE:
            storeBig(p.ProvideSandcastle(x, y), idx, board);
            n.Sandcastles += 1;
            return;
        case C::BUBBLE_MAKER:
            // Bubbles may be blown onto any cell, whatever layer 2 the level stores.
            board.ForceInit2(static_cast<size_t>(BOARD_WIDTH * BOARD_WIDTH));
            item = p.ProvideBubblesMakerItem(x, y);
            n.BubbleMakers += 1;
            break;
        case C::OPEN_CLOSE_OPEN: {
            auto oc = p.ProvideOpenCloseItem(x, y);
            if (oc) oc->SwitchState(); // made closed; one switch opens it
            item = oc;
            n.OpenClose += 1;
            break;
        }
        case C::OPEN_CLOSE_CLOSE:
            item = p.ProvideOpenCloseItem(x, y);
            n.OpenClose += 1;
            break;
        case C::MULTI_HIT:
            // Just noted here; groupMultiHit makes the items once all of layer 1 has been read.
            _multiHitCells.push_back(idx);
            return;
        default: // BIG_2..BIG_4, EMPTY_CELL, LAST and unknown codes: an empty cell
            return;
        }
    }
    // Without an item the cell stays as Init left it.
    if (item) board.InsertL1(idx, std::move(item));
}

// Splits the noted cells into groups connected by their sides and asks the provider for the parts
// of one group at a time. With cells 0, 1 and 5 noted in one row, the result is the groups {0, 1}
// and {5}; cells that touch at a corner alone are not joined.
void BoardBuilder::groupMultiHit(BoardItems& board) {
    if (_multiHitCells.empty()) return;
    const int length = board.L1Length();
    std::vector<bool> isMultiHit(static_cast<size_t>(length), false);
    for (const int i : _multiHitCells)
        isMultiHit[static_cast<size_t>(i)] = true;
    std::vector<bool> taken(static_cast<size_t>(length), false);
    // The direction order fixes the order of the cells within a group, and with it which part
    // lands on which cell.
    constexpr std::array<MH::Direction, 4> order{MH::Direction::RIGHT, MH::Direction::LEFT, MH::Direction::UP,
                                                 MH::Direction::BOTTOM};
    // The noted cells are in index order, so a group starts with its lowest index.
    for (const int seed : _multiHitCells) {
        if (taken[static_cast<size_t>(seed)]) continue;
        std::vector<int> group{seed};
        taken[static_cast<size_t>(seed)] = true;
        // The group is also the queue of the search and grows while it is walked. An index is used
        // because push_back may move the storage and invalidate iterators.
        for (size_t head = 0; head < group.size(); ++head) {
            for (const MH::Direction d : order) {
                const int nb = MH::GetIndexAtDirection(BOARD_WIDTH, group[head], d);
                // A neighbour above can lie past the end of a level shorter than the board, so the
                // length is tested before the two tables are read.
                if (nb == MH::INVALID_IDX || nb >= length || taken[static_cast<size_t>(nb)] ||
                    !isMultiHit[static_cast<size_t>(nb)])
                    continue;
                // Marked when queued, not when visited; otherwise a cell next to two members would
                // be added twice.
                taken[static_cast<size_t>(nb)] = true;
                group.push_back(nb);
            }
        }
        const auto parts = _provider.ProvideMultiHit(group);
        // Part i belongs to cell i of the group. Both sizes bound the loop, so a shorter answer
        // from the provider leaves the remaining cells without an item.
        for (size_t i = 0; i < parts.size() && i < group.size(); ++i)
            board.InsertL1(group[i], parts[i]);
    }
}

// As in layer 1, the count follows the code and rises even if no item was made. Other codes place
// nothing and count nothing.
void BoardBuilder::placeL2(ECELL_L2_TYPE code, int idx, BoardItems& board, BoardBuild& out) {
    const int x = idx % BOARD_WIDTH;
    const int y = idx / BOARD_WIDTH;
    switch (code) {
    case ECELL_L2_TYPE::WRAP_JELLY:
        if (auto jelly = _provider.ProvideWrapJelly(x, y)) board.InsertL2(idx, std::move(jelly));
        out.Counts.WrapJellies += 1;
        break;
    case ECELL_L2_TYPE::BUBBLE:
        if (auto bubble = _provider.ProvideBubble(x, y)) board.InsertL2(idx, std::move(bubble));
        out.Counts.Bubbles += 1;
        break;
    default:
        break;
    }
}

} // namespace Velbo
