#include "level/Level.h"

#include <algorithm>
#include <array>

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

std::string cellAt(int idx) {
    return "layer-1 cell " + str(idx) + " (x " + str(idx % BOARD_WIDTH) + ", y " + str(idx / BOARD_WIDTH) +
           ")";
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
    const std::array<bool, 8> flags = Velbo::Storage::Bits8Falg::ReadVector(reader);
    ActiveClrs c;
    for (int i = 0; i < ToInt(ECOLOR::LENGTH); ++i)
        c.Set(static_cast<ECOLOR>(i), flags[i]);
    return c;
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
        for (int i = 0; i < n1; ++i)
            CellsLayer1[i].Layer1 = static_cast<ECELL_L1_TYPE>(buf[i]);
    }

    const uint8_t n2 = r.ReadByte();
    if (r.Ok() && n2 > MAX_CELLS) r.Fail("layer-2 count " + str(n2) + " is above " + str(MAX_CELLS));
    if (needEntries(r, "layer-2", n2, 1) && r.ReadBytes(std::span(buf.data(), n2))) {
        CellsLayer2.resize(n2);
        for (int i = 0; i < n2; ++i)
            CellsLayer2[i].Layer2 = static_cast<ECELL_L2_TYPE>(buf[i]);
    }

    if (!r.Ok()) return fail();
    if (std::string problem = Validate(); !problem.empty()) {
        r.Fail(std::move(problem));
        return fail();
    }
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
    // One pass over the cells marks the codes seen (any code past the last one as bit 63), so a
    // sound level, nearly every one of the hundreds a loader checks, needs no closer look.
    static_assert(ECELL_L1_COUNT < 64 && ECELL_L2_COUNT < 64);
    const auto bit = [](int code) { return uint64_t{1} << std::min(code, 63); };
    uint64_t seen1 = 0, seen2 = 0;
    for (const CellLayer1& c : CellsLayer1)
        seen1 |= bit(ToInt(c.Layer1));
    for (const CellLayer2& c : CellsLayer2)
        seen2 |= bit(ToInt(c.Layer2));
    constexpr uint64_t anchorCodes = [] {
        uint64_t m = 0;
        for (int c = 0; c < ECELL_L1_COUNT; ++c)
            if (IsBigAnchor(static_cast<ECELL_L1_TYPE>(c))) m |= uint64_t{1} << c;
        return m;
    }();
    const bool unknown1 = (seen1 >> ECELL_L1_COUNT) != 0, unknown2 = (seen2 >> ECELL_L2_COUNT) != 0;
    const bool anchors = (seen1 & anchorCodes) != 0;
    for (int i = 0; i < n1 && unknown1; ++i)
        if (!IsValid(CellsLayer1[i].Layer1))
            return "layer-1 cell " + str(i) + ": unknown cell code " + str(ToInt(CellsLayer1[i].Layer1));
    for (int i = 0; i < n2 && unknown2; ++i)
        if (!IsValid(CellsLayer2[i].Layer2))
            return "layer-2 cell " + str(i) + ": unknown cell code " + str(ToInt(CellsLayer2[i].Layer2));

    // A 2 x 2 item needs its three other cells on the board, each free for it.
    for (int i = 0; i < n1 && anchors; ++i) {
        const ECELL_L1_TYPE code = CellsLayer1[i].Layer1;
        if (!IsBigAnchor(code)) continue;
        auto what = [&] { return cellAt(i) + ": 2 x 2 anchor " + std::string(ToString(code)); };
        if (i % BOARD_WIDTH == BOARD_WIDTH - 1) return what() + " in the right column";
        if (i / BOARD_WIDTH == BOARD_WIDTH - 1) return what() + " in the top row";
        for (int covered : {i + 1, i + BOARD_WIDTH, i + BOARD_WIDTH + 1}) {
            if (covered >= n1)
                return what() + " covers cell " + str(covered) + " beyond the level's " + str(n1) + " cells";
            const ECELL_L1_TYPE c = CellsLayer1[covered].Layer1;
            if (!PlacesNothing(c))
                return what() + " covers cell " + str(covered) + " holding " + std::string(ToString(c)) +
                       " (expected BIG_2, BIG_3, BIG_4 or EMPTY_CELL)";
        }
    }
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
