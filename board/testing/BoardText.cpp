/*
 * Builds a board from drawn text and turns a board back into text. ParseBoard splits the text into
 * token cells and checks its shape, fills layer 1 in index order, then builds the groups of MH
 * cells it had set aside, and finally lays layer 2 on top. Its errors go through fail, which
 * empties the board. FormatBoard prints the same layout, highest row first, and asks TokenOf for
 * the layer-1 tokens. Some state is lost on the way: an on/off item prints OO whether it is on or
 * off.
 */
#include "board/testing/BoardText.h"

#include <algorithm>
#include <map>
#include <optional>
#include <queue>
#include <sstream>
#include <vector>

#include "core/MatrixHelper.h"

namespace Velbo::Testing {
namespace {

// The order is the ECOLOR numbering: a letter's index is cast straight to the enum and back, so P,
// at index 2, is the colour with value 2. Reordering one side alone changes what existing texts
// mean.
constexpr std::string_view kColorLetters = "RYPBOG";

std::optional<ECOLOR> colorOfLetter(char c) {
    const auto pos = kColorLetters.find(c);
    if (pos == std::string_view::npos) return std::nullopt;
    return static_cast<ECOLOR>(pos);
}
char letterOf(ECOLOR c) {
    // A value outside 0 to 5 gives '?' instead of reading past the six letters.
    const int i = ToInt(c);
    return (i >= 0 && i < 6) ? kColorLetters[static_cast<size_t>(i)] : '?';
}

struct Cell {
    std::string l1;
    std::string l2; // "", "BU", "WJ"
    int line = 0;
    int column = 0;
};

std::string where(const Cell& c) {
    return "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": ";
}

// These tokens fill a 2 x 2 block and are handled before makeSingle, which does not know them.
bool isBigToken(std::string_view t) {
    return t == "N9" || t == "C4" || t == "SC";
}

// A single-cell token into an item; null with ok=false when the token is unknown.
ItemPtr makeSingle(std::string_view t, ItemFactory& f, bool& ok) {
    ok = true;
    if (t.size() == 1 && colorOfLetter(t[0])) return f.Brick(*colorOfLetter(t[0]));
    if (t.size() == 2 && t[0] == 'C' && colorOfLetter(t[1])) return f.ColorBall(*colorOfLetter(t[1]));
    // O is refused, so BLO ends as an unknown token; plain BL is found in the table below.
    if (t.size() == 3 && t.substr(0, 2) == "BL" && colorOfLetter(t[2]) && t[2] != 'O')
        return f.Baloon(*colorOfLetter(t[2]));
    // The digit becomes the hit points: '3' - '0' = 3. BX0 and BX4 match no rule and end as
    // unknown tokens.
    if (t.size() == 3 && t.substr(0, 2) == "BX" && t[2] >= '1' && t[2] <= '3') return f.Box(t[2] - '0');
    if (t.size() == 4 && t.substr(0, 2) == "BX" && colorOfLetter(t[2]) && t[3] >= '1' && t[3] <= '3')
        return f.Box(*colorOfLetter(t[2]), t[3] - '0');
    // The keys are views of string literals, which live as long as the program, so the static map
    // can hold them without copies.
    static const std::map<std::string_view, EItem> simple = {
        {"#", EItem::NO_CELL},         {"BM", EItem::BOMB},
        {"BL", EItem::BALOON},         {"H2", EItem::TWO_HITS},
        {"H3", EItem::THREE_HITS},     {"MB", EItem::BOX_METAL},
        {"HR", EItem::HIT_AND_RESCUE}, {"SP", EItem::SPREAD},
        {"SF", EItem::STRONG_FISH},    {"TOY", EItem::FALLING_TOY},
        {"OO", EItem::ON_OFF},         {"OC", EItem::OPEN_CLOSE},
        {"BBM", EItem::BUBBLE_MAKER},  {"FAH", EItem::FALIING_AFTER_HITTING},
    };
    if (t == "RH") return f.Rocket(EROCKET_DIRECTION::HORIZONTAL);
    if (t == "RV") return f.Rocket(EROCKET_DIRECTION::VERTICAL);
    if (t == "OCO") {
        auto oc = f.OpenClose();
        oc->SwitchState(); // starts open, as a level's open code does
        return oc;
    }
    if (auto it = simple.find(t); it != simple.end()) return f.Make(it->second);
    ok = false;
    return nullptr;
}

template <class Part>
void storeBig(const std::array<std::shared_ptr<Part>, 4>& parts, int idx, BoardItems& board) {
    // idx is the lower-left cell, and placement goes through the first part alone. The parts must
    // come in the order lower left, lower right, upper left, upper right.
    ItemFactory::PlaceAt(*parts[0], idx % BOARD_WIDTH, idx / BOARD_WIDTH);
    board.InsertL1(idx, parts[0]);
    board.InsertL1(idx + 1, parts[1]);
    board.InsertL1(idx + BOARD_WIDTH, parts[2]);
    board.InsertL1(idx + BOARD_WIDTH + 1, parts[3]);
}

BoardTextResult fail(BoardItems& board, std::string msg) {
    // Drops whatever was stored before the error, so the caller is not left with a half-filled
    // board.
    board.Init(0, 0);
    return {false, std::move(msg)};
}

} // namespace

BoardTextResult ParseBoard(std::string_view text, ItemFactory& factory, BoardItems& board) {
    // Split into rows of cells, top row first.
    std::vector<std::vector<Cell>> rows;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    bool anyL2 = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::vector<Cell> row;
        std::string tok;
        while (words >> tok) {
            Cell c;
            c.line = lineNo;
            // Counts cells, not characters, so a wide gap between tokens does not change the
            // number.
            c.column = static_cast<int>(row.size()) + 1;
            const auto slash = tok.find('/');
            // Without a slash, find returns npos and substr takes the whole token. R/BU splits
            // into R and BU, and ./BU puts a bubble over an empty cell.
            c.l1 = tok.substr(0, slash);
            if (slash != std::string::npos) {
                c.l2 = tok.substr(slash + 1);
                if (c.l2 != "BU" && c.l2 != "WJ")
                    return fail(board, where(c) + "unknown layer-2 token '" + c.l2 + "' (use BU or WJ)");
                anyL2 = true;
            }
            row.push_back(std::move(c));
        }
        // A blank line adds no row but still counts in lineNo, so messages name the right line of
        // the given text.
        if (!row.empty()) rows.push_back(std::move(row));
    }
    if (rows.empty()) return fail(board, "board text has no rows");
    if (rows.size() > static_cast<size_t>(BOARD_WIDTH))
        return fail(board, "board text has " + std::to_string(rows.size()) + " rows, at most " +
                               std::to_string(BOARD_WIDTH) + " fit");
    for (const auto& row : rows) {
        if (row.size() > static_cast<size_t>(BOARD_WIDTH))
            return fail(board, "line " + std::to_string(row[0].line) + ": " + std::to_string(row.size()) +
                                   " cells, at most " + std::to_string(BOARD_WIDTH) + " fit");
        // The first row sets the width. Equal rows are also what makes the column index in cellAt
        // valid for each of them.
        if (row.size() != rows[0].size())
            return fail(board, "line " + std::to_string(row[0].line) + ": " + std::to_string(row.size()) +
                                   " cells where line " + std::to_string(rows[0][0].line) + " has " +
                                   std::to_string(rows[0].size()));
    }

    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    // Rows span the full BOARD_WIDTH even when the text is narrower, as an index is y *
    // BOARD_WIDTH + x. The columns right of the text become NO_CELL below.
    const int length = height * BOARD_WIDTH;
    board.Init(static_cast<size_t>(length), anyL2 ? static_cast<size_t>(length) : 0u);
    // Board index order: y = 0 is the last text row.
    auto cellAt = [&](int x, int y) -> const Cell* {
        // Null stands for a place outside the text, both in the right margin and where a 2 x 2
        // check looks past an edge.
        if (x < 0 || x >= width || y < 0 || y >= height) return nullptr;
        // Flips the rows: with three of them, y = 0 reads rows[2] and y = 2 reads rows[0].
        return &rows[static_cast<size_t>(height - 1 - y)][static_cast<size_t>(x)];
    };

    std::vector<bool> claimed(static_cast<size_t>(length), false);
    std::vector<int> multiHit;
    for (int idx = 0; idx < length; ++idx) {
        const int x = idx % BOARD_WIDTH, y = idx / BOARD_WIDTH;
        const Cell* c = cellAt(x, y);
        if (!c) {
            board.InsertL1(idx, factory.NoCell());
            continue;
        }
        // A claimed cell already holds its part of a block, and '.' leaves the slot empty.
        if (claimed[static_cast<size_t>(idx)] || c->l1 == ".") continue;
        if (c->l1 == "MH") {
            // Set aside until the scan is over, because a group can be built only once its cells
            // are known.
            multiHit.push_back(idx);
            continue;
        }
        if (isBigToken(c->l1)) {
            const int others[3] = {idx + 1, idx + BOARD_WIDTH, idx + BOARD_WIDTH + 1};
            const Cell* cells[3] = {cellAt(x + 1, y), cellAt(x, y + 1), cellAt(x + 1, y + 1)};
            for (int k = 0; k < 3; ++k) {
                // Indexes rise from the bottom left, so the first unclaimed cell of a block is its
                // lower left. The null test must come first: it keeps an index past the end out of
                // claimed and stops a block at the right edge from wrapping into the next row.
                if (!cells[k] || cells[k]->l1 != c->l1 || claimed[static_cast<size_t>(others[k])])
                    return fail(
                        board, where(*c) + c->l1 +
                                   " needs a 2 x 2 block of the same token with this cell at its lower left");
                // Keeps these cells from starting a block of their own. A 4 x 2 field of N9 gives
                // two blocks, while a 3 x 2 one fails at its third column.
                claimed[static_cast<size_t>(others[k])] = true;
            }
            if (c->l1 == "N9")
                storeBig(factory.BigHit9(), idx, board);
            else if (c->l1 == "C4")
                storeBig(factory.Big4Clrs(), idx, board);
            else
                storeBig(factory.Sandcastle(), idx, board);
            continue;
        }
        bool ok = false;
        ItemPtr item = makeSingle(c->l1, factory, ok);
        if (!ok) return fail(board, where(*c) + "unknown token '" + c->l1 + "'");
        // Without layer-2 tokens Init was given a layer-2 length of zero, but the bubbles a maker
        // blows belong to that layer.
        if (item->ItemType == EItem::BUBBLE_MAKER) board.ForceInit2(BOARD_CELLS);
        // The NO_CELL placeholder has no visual and reports position calls, so it is not placed.
        if (item->ItemType != EItem::NO_CELL) ItemFactory::PlaceAt(*item, x, y);
        board.InsertL1(idx, std::move(item));
    }

    // Multi-hit groups: flood fill over the MH cells, neighbours RIGHT, LEFT, UP, BOTTOM.
    std::vector<bool> grouped(static_cast<size_t>(length), false);
    auto isMH = [&](int i) { return std::find(multiHit.begin(), multiHit.end(), i) != multiHit.end(); };
    for (int seed : multiHit) {
        if (grouped[static_cast<size_t>(seed)]) continue;
        std::vector<int> group;
        std::queue<int> q;
        q.push(seed);
        // Marked when queued, not when taken out, so a cell reached from two neighbours joins the
        // group once.
        grouped[static_cast<size_t>(seed)] = true;
        while (!q.empty()) {
            const int cur = q.front();
            q.pop();
            group.push_back(cur);
            for (int d = 0; d < 4; ++d) {
                const int n = Core::MatrixHelper::GetIndexAtDirection(BOARD_WIDTH, cur, d);
                // The range test comes before grouped is read, since an index outside the board
                // has no entry there.
                if (n < 0 || n >= length || grouped[static_cast<size_t>(n)] || !isMH(n)) continue;
                grouped[static_cast<size_t>(n)] = true;
                q.push(n);
            }
        }
        auto parts = factory.MultiHit(group);
        // parts[k] goes to group[k], so the visiting order above decides which part lands on which
        // cell.
        for (size_t k = 0; k < group.size(); ++k)
            board.InsertL1(group[k], parts[k]);
    }

    // A separate pass, because the first one skips ahead for empty, MH and block cells, and those
    // can carry a layer-2 token too.
    for (int idx = 0; idx < length; ++idx) {
        const Cell* c = cellAt(idx % BOARD_WIDTH, idx / BOARD_WIDTH);
        if (!c || c->l2.empty()) continue;
        // The split let only BU and WJ through, so the other arm is WJ. Converting both arms gives
        // the conditional one type.
        ItemPtr over = c->l2 == "BU" ? ItemPtr(factory.Bubble()) : ItemPtr(factory.WrapJelly());
        ItemFactory::PlaceAt(*over, idx % BOARD_WIDTH, idx / BOARD_WIDTH);
        board.InsertL2(idx, std::move(over));
    }
    return {};
}

std::string TokenOf(const ABSItem& item) {
    const EItem t = item.ItemType;
    const ECOLOR clr = BoardItems::EItemToEColor(t);
    if (BoardItems::isColoredBrick(t)) return std::string(1, letterOf(clr));
    if (BoardItems::isColoredBall(t)) return std::string("C") + letterOf(clr);
    // TWO_HITS and THREE_HITS pass this cast too but match no branch; they reach the switch and
    // print without their count.
    if (const auto* hp = dynamic_cast<const MatchEffectedWithHitPointItem*>(&item)) {
        if (t == EItem::BOX) return "BX" + std::to_string(hp->HitPoints);
        if (t >= EItem::BOX_RED && t <= EItem::BOX_GREEN)
            return std::string("BX") + letterOf(clr) + std::to_string(hp->HitPoints);
        if (t == EItem::BALOON) return "BL";
        if (t >= EItem::BALOON_RED && t <= EItem::BALOON_GREEN) return std::string("BL") + letterOf(clr);
    }
    if (const auto* r = dynamic_cast<const RocketItem*>(&item))
        return r->Direction == EROCKET_DIRECTION::VERTICAL ? "RV" : "RH";
    if (const auto* oc = dynamic_cast<const OpenCloseItem*>(&item)) return oc->IsOpen ? "OCO" : "OC";
    if (BoardItems::IsBigItem(t)) {
        // Upper bounds are enough after IsBigItem, provided the enum lists the BIG_9_HIT kinds
        // before the BIG_4_CLRS kinds and the rest after them.
        if (t <= EItem::BIG_9_HIT_4) return "N9";
        if (t <= EItem::BIG_4_CLRS_4) return "C4";
        return "SC";
    }
    switch (t) {
    case EItem::NO_CELL:
        return "#";
    case EItem::BOMB:
        return "BM";
    case EItem::TWO_HITS:
        return "H2";
    case EItem::THREE_HITS:
        return "H3";
    case EItem::BOX_METAL:
        return "MB";
    case EItem::HIT_AND_RESCUE:
        return "HR";
    case EItem::SPREAD:
        return "SP";
    case EItem::STRONG_FISH:
        return "SF";
    case EItem::FALLING_TOY:
        return "TOY";
    case EItem::ON_OFF:
        return "OO";
    case EItem::BUBBLE_MAKER:
        return "BBM";
    case EItem::FALIING_AFTER_HITTING:
        return "FAH";
    case EItem::MULTI_HIT:
        return "MH";
    default:
        // ParseBoard does not know this token, so a text that contains it cannot be read back.
        return "?";
    }
}

std::string FormatBoard(const BoardItems& board) {
    // Rounds up so that a partly filled last row counts: with a width of 9, 20 cells give (20 + 8)
    // / 9 = 3 rows.
    const int height = (board.L1Length() + BOARD_WIDTH - 1) / BOARD_WIDTH;
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(height));
    size_t widest = 1;
    for (int y = height - 1; y >= 0; --y) {
        auto& row = rows[static_cast<size_t>(height - 1 - y)];
        // Covers the full BOARD_WIDTH, so a board parsed from a narrower text comes back with # in
        // the extra columns.
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            const int idx = y * BOARD_WIDTH + x;
            const ItemPtr& l1 = board.GetAtL1Index(idx);
            std::string tok = l1 ? TokenOf(*l1) : ".";
            if (const ItemPtr& l2 = board.GetAtL2Index(idx)) {
                tok += l2->ItemType == EItem::BUBBLE       ? "/BU"
                       : l2->ItemType == EItem::WRAP_JELLY ? "/WJ"
                                                           : "/?";
            }
            widest = std::max(widest, tok.size());
            row.push_back(std::move(tok));
        }
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (const auto& tok : row) {
            line += tok;
            // Pads to the widest token plus one space: if that is 3 characters, R gets three
            // spaces and TOY gets one.
            line.append(widest + 1 - tok.size(), ' ');
        }
        // Drops the padding after the last token, so expected texts need no trailing spaces.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

} // namespace Velbo::Testing
