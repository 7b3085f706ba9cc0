#include "level/Level.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "storage/BinaryHelpers.h"

namespace Velbo {
namespace {

std::string str(int v) {
    return std::to_string(v);
}

// Checks that `count` entries of `width` bytes follow, naming the field when they do not.
bool needEntries(Velbo::BinaryReader& r, const char* field, size_t count, size_t width) {
    if (!r.Ok()) return false;
    if (count * width <= r.Remaining()) return true;
    r.Fail(std::string(field) + " count " + std::to_string(count) + " runs past the end of the data (" +
           std::to_string(count * width) + " bytes needed at offset " + std::to_string(r.Position()) + ", " +
           std::to_string(r.Remaining()) + " left)");
    return false;
}

// Eight one-byte cells at a time, since a loader checks hundreds of levels. Bytes past the end
// read as 0, a sound empty cell.
constexpr uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;

uint64_t byteWord(const uint8_t* bytes, size_t count, size_t at) {
    uint64_t w = 0;
    if (at + 8 <= count)
        std::memcpy(&w, bytes + at, 8); // a fixed size: no call
    else
        std::memcpy(&w, bytes + at, count - at);
    return w; // in whatever byte order: only which bytes are present matters
}
template <typename Cell> uint64_t cellWord(const std::vector<Cell>& cells, size_t at) {
    return byteWord(reinterpret_cast<const uint8_t*>(cells.data()), cells.size(), at);
}
// Whether any byte is at least `limit` (1..127).
constexpr bool anyAtLeast(uint64_t w, unsigned limit) {
    return ((w | ((w & ~HIGHS) + (128 - limit) * ONES)) & HIGHS) != 0;
}
// Whether any byte is in lo..hi (1 <= lo <= hi < 128).
constexpr bool anyInRange(uint64_t w, unsigned lo, unsigned hi) {
    const uint64_t low7 = w & ~HIGHS;
    return ((low7 + (128 - lo) * ONES) & ~(low7 + (127 - hi) * ONES) & ~w & HIGHS) != 0;
}
// The codes from the lowest to the highest 2 x 2 anchor: a cell in that span may be one.
constexpr std::pair<unsigned, unsigned> ANCHOR_SPAN = [] {
    unsigned lo = 255, hi = 0;
    for (unsigned c = 0; c < 256; ++c)
        if (IsBigAnchor(static_cast<ECELL_L1_TYPE>(c))) lo = std::min(lo, c), hi = std::max(hi, c);
    return std::pair{lo, hi};
}();
static_assert(ECELL_L1_COUNT < 128 && ECELL_L2_COUNT < 128 && ANCHOR_SPAN.first >= 1 &&
              ANCHOR_SPAN.second < 128);

std::string cellAt(int idx) {
    return "layer-1 cell " + str(idx) + " (x " + str(idx % BOARD_WIDTH) + ", y " + str(idx / BOARD_WIDTH) +
           ")";
}

// A 2 x 2 item needs its three other cells on the board, each free for it: the first anchor that
// breaks this, in words, or nothing. codeAt(i) is layer-1 cell i's code.
template <typename CodeAt> std::string anchorsProblem(int n1, CodeAt codeAt) {
    for (int i = 0; i < n1; ++i) {
        const ECELL_L1_TYPE code = codeAt(i);
        if (!IsBigAnchor(code)) continue;
        auto what = [&] { return cellAt(i) + ": 2 x 2 anchor " + std::string(ToString(code)); };
        if (i % BOARD_WIDTH == BOARD_WIDTH - 1) return what() + " in the right column";
        if (i / BOARD_WIDTH == BOARD_WIDTH - 1) return what() + " in the top row";
        for (int covered : {i + 1, i + BOARD_WIDTH, i + BOARD_WIDTH + 1}) {
            if (covered >= n1)
                return what() + " covers cell " + str(covered) + " beyond the level's " + str(n1) + " cells";
            const ECELL_L1_TYPE c = codeAt(covered);
            if (!PlacesNothing(c))
                return what() + " covers cell " + str(covered) + " holding " + std::string(ToString(c)) +
                       " (expected BIG_2, BIG_3, BIG_4 or EMPTY_CELL)";
        }
    }
    return {};
}

} // namespace

ActiveClrs ActiveClrsCodec::FromBits(uint8_t bits) {
    ActiveClrs c;
    for (int i = 0; i < ToInt(ECOLOR::LENGTH); ++i)
        c.Set(static_cast<ECOLOR>(i), (bits >> i) & 1);
    return c;
}

uint8_t ActiveClrsCodec::ToBits(const ActiveClrs& colors) {
    uint8_t bits = 0;
    for (int i = 0; i < ToInt(ECOLOR::LENGTH); ++i)
        if (colors.Get(static_cast<ECOLOR>(i))) bits = static_cast<uint8_t>(bits | (1u << i));
    return bits;
}

ActiveClrs ActiveClrsCodec::Read(Velbo::BinaryReader& reader) {
    // The byte as Bits8Falg stores it: colour i in bit i.
    return FromBits(reader.ReadByte());
}

void ActiveClrsCodec::WriteCell(Velbo::BinaryWriter& writer, const ActiveClrs& colors) {
    std::array<bool, 6> flags{};
    for (int i = 0; i < ToInt(ECOLOR::LENGTH); ++i)
        flags[i] = colors.Get(static_cast<ECOLOR>(i));
    Velbo::Storage::Bits8Falg::WriteVector(writer, flags);
}

Goal Goal::Read(Velbo::BinaryReader& reader) {
    Goal g;
    g.GoalType = static_cast<EGOAL>(reader.ReadByte());
    g.Count = reader.ReadByte();
    return g;
}

void Goal::WriteCell(Velbo::BinaryWriter& writer) const {
    writer.WriteByte(static_cast<uint8_t>(ToInt(GoalType)));
    writer.WriteByte(Count);
}

CellLayer1 CellLayer1::ReadCell(Velbo::BinaryReader& reader) {
    return {static_cast<ECELL_L1_TYPE>(reader.ReadByte())};
}
void CellLayer1::WriteCell(Velbo::BinaryWriter& writer) const {
    writer.WriteByte(static_cast<uint8_t>(Layer1));
}

CellLayer2 CellLayer2::ReadCell(Velbo::BinaryReader& reader) {
    return {static_cast<ECELL_L2_TYPE>(reader.ReadByte())};
}
void CellLayer2::WriteCell(Velbo::BinaryWriter& writer) const {
    writer.WriteByte(static_cast<uint8_t>(Layer2));
}

// A cell is its one-byte code, so a layer is copied from the file as it stands.
static_assert(sizeof(CellLayer1) == 1 && std::is_trivially_copyable_v<CellLayer1>);
static_assert(sizeof(CellLayer2) == 1 && std::is_trivially_copyable_v<CellLayer2>);

bool Level::Read(Velbo::BinaryReader& r) {
    // Fills this level's own arrays, so that a loader checking hundreds of records into one level
    // reuses their storage; whatever fails leaves the level empty.
    const auto fail = [this] {
        *this = Level{};
        return false;
    };
    Goals.clear();
    CellsLayer1.clear();
    CellsLayer2.clear();
    // Counts are bytes, so one buffer holds any array; each array is taken in one bounds check.
    std::array<uint8_t, 2 * 255> buf;

    ActiveColors = ActiveClrsCodec::Read(r);
    Moves = r.ReadByte();

    const uint8_t goalCount = r.ReadByte();
    if (needEntries(r, "goal", goalCount, 2) && r.ReadBytes(std::span(buf.data(), 2 * goalCount))) {
        Goals.resize(goalCount);
        for (int i = 0; i < goalCount; ++i)
            Goals[i] = {static_cast<EGOAL>(buf[2 * i]), buf[2 * i + 1]};
    }

    const uint8_t n1 = r.ReadByte();
    if (r.Ok() && n1 > MAX_CELLS) r.Fail("layer-1 count " + str(n1) + " is above " + str(MAX_CELLS));
    if (needEntries(r, "layer-1", n1, 1) && r.ReadBytes(std::span(buf.data(), n1))) {
        CellsLayer1.resize(n1);
        if (n1 > 0) std::memcpy(CellsLayer1.data(), buf.data(), n1); // an empty layer may have no storage
    }

    const uint8_t n2 = r.ReadByte();
    if (r.Ok() && n2 > MAX_CELLS) r.Fail("layer-2 count " + str(n2) + " is above " + str(MAX_CELLS));
    if (needEntries(r, "layer-2", n2, 1) && r.ReadBytes(std::span(buf.data(), n2))) {
        CellsLayer2.resize(n2);
        if (n2 > 0) std::memcpy(CellsLayer2.data(), buf.data(), n2);
    }

    if (!r.Ok()) return fail();
    if (std::string problem = Validate(); !problem.empty()) {
        r.Fail(std::move(problem));
        return fail();
    }
    return true;
}

bool Level::SurelySound(std::span<const uint8_t> b) {
    // Read's layout: colours, moves, goal count and goals, layer-1 count and codes, layer-2 count
    // and codes. Each check here is one Read or Validate makes (the 2 x 2 items' the very same).
    size_t p = 2;
    if (b.size() < p + 1) return false;
    const size_t goals = b[p++];
    if (b.size() - p < 2 * goals) return false;
    for (size_t g = 0; g < goals; ++g)
        if (b[p + 2 * g] >= EGOAL_COUNT) return false;
    p += 2 * goals;
    if (b.size() - p < 1) return false;
    const size_t n1 = b[p++];
    if (n1 == 0 || n1 > MAX_CELLS || b.size() - p < n1) return false;
    bool anchors = false;
    for (size_t at = 0; at < n1; at += 8) {
        const uint64_t w = byteWord(b.data() + p, n1, at);
        if (anyAtLeast(w, ECELL_L1_COUNT)) return false;
        anchors |= anyInRange(w, ANCHOR_SPAN.first, ANCHOR_SPAN.second);
    }
    const uint8_t* l1 = b.data() + p;
    if (anchors && !anchorsProblem(static_cast<int>(n1), [l1](int i) {
                        return static_cast<ECELL_L1_TYPE>(l1[i]);
                    }).empty())
        return false;
    p += n1;
    if (b.size() - p < 1) return false;
    const size_t n2 = b[p++];
    if (n2 > MAX_CELLS || b.size() - p < n2) return false;
    for (size_t at = 0; at < n2; at += 8)
        if (anyAtLeast(byteWord(b.data() + p, n2, at), ECELL_L2_COUNT)) return false;
    return true;
}

std::string Level::Validate() const {
    if (Goals.size() > 255)
        return "goal count " + str(static_cast<int>(Goals.size())) + " does not fit a byte";
    for (size_t i = 0; i < Goals.size(); ++i) {
        const int kind = ToInt(Goals[i].GoalType);
        if (kind < 0 || kind >= EGOAL_COUNT)
            return "goal " + str(static_cast<int>(i)) + ": unknown goal kind " + str(kind);
    }
    const int n1 = static_cast<int>(CellsLayer1.size());
    const int n2 = static_cast<int>(CellsLayer2.size());
    if (n1 > MAX_CELLS) return "layer-1 count " + str(n1) + " is above " + str(MAX_CELLS);
    if (n2 > MAX_CELLS) return "layer-2 count " + str(n2) + " is above " + str(MAX_CELLS);
    // A sound level, nearly every one a loader checks, needs no closer look than this.
    bool unknown1 = false, unknown2 = false, anchors = false;
    for (size_t at = 0; at < CellsLayer1.size(); at += 8) {
        const uint64_t w = cellWord(CellsLayer1, at);
        unknown1 |= anyAtLeast(w, ECELL_L1_COUNT);
        anchors |= anyInRange(w, ANCHOR_SPAN.first, ANCHOR_SPAN.second);
    }
    for (size_t at = 0; at < CellsLayer2.size(); at += 8)
        unknown2 |= anyAtLeast(cellWord(CellsLayer2, at), ECELL_L2_COUNT);
    for (int i = 0; i < n1 && unknown1; ++i)
        if (!IsValid(CellsLayer1[i].Layer1))
            return "layer-1 cell " + str(i) + ": unknown cell code " + str(ToInt(CellsLayer1[i].Layer1));
    for (int i = 0; i < n2 && unknown2; ++i)
        if (!IsValid(CellsLayer2[i].Layer2))
            return "layer-2 cell " + str(i) + ": unknown cell code " + str(ToInt(CellsLayer2[i].Layer2));

    if (anchors) return anchorsProblem(n1, [this](int i) { return CellsLayer1[i].Layer1; });
    return {};
}

bool Level::Write(Velbo::BinaryWriter& writer) const {
    if (!writer.Ok()) return false;
    if (std::string problem = Validate(); !problem.empty()) {
        writer.Fail(std::move(problem));
        return false;
    }
    ActiveClrsCodec::WriteCell(writer, ActiveColors);
    writer.WriteByte(Moves);
    writer.WriteByte(static_cast<uint8_t>(Goals.size()));
    for (const Goal& g : Goals)
        g.WriteCell(writer);
    writer.WriteByte(static_cast<uint8_t>(CellsLayer1.size()));
    for (const CellLayer1& c : CellsLayer1)
        c.WriteCell(writer);
    writer.WriteByte(static_cast<uint8_t>(CellsLayer2.size()));
    for (const CellLayer2& c : CellsLayer2)
        c.WriteCell(writer);
    return true;
}

} // namespace Velbo
