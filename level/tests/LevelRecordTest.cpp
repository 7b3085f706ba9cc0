/*
 * Checks the byte format of one level record, the refusal of damaged records, and the cell code
 * tables. A record is a byte of colour bits, a byte of moves, then three counted lists: goals as
 * kind and count pairs, layer-1 cells, layer-2 cells. Tests build such bytes with RawRecord, or by
 * hand when a count has to lie, and pass them through readRecord. The last test compares
 * Level::SurelySound with Level::Read on random records, because LevelSet accepts a record on the
 * first alone.
 */
#include <gtest/gtest.h>

#include <random>

#include "level/Level.h"
#include "level/tests/LevelTestUtil.h"

using namespace Velbo;
using Velbo::Test::RawRecord;

namespace {

bool readRecord(const std::vector<uint8_t>& bytes, Level& lv, std::string& error) {
    Velbo::BinaryReader r(bytes);
    const bool ok = lv.Read(r);
    error = r.Error();
    return ok;
}

// Pads `codes` with `fill` up to `fillTo` entries and does not cut a longer list. The default 6 is
// RED_BRICK, so row({}, 81) is a full board of red bricks and row({}, 82) is one cell too many.
std::vector<uint8_t> row(std::initializer_list<uint8_t> codes, int fillTo, uint8_t fill = 6) {
    std::vector<uint8_t> v(codes);
    while (static_cast<int>(v.size()) < fillTo)
        v.push_back(fill);
    return v;
}

} // namespace

TEST(LevelRecord, ReadsEveryField) {
    const auto bytes = RawRecord(0x0B, 25, {{ToInt(EGOAL::BALOON), 255}, {ToInt(EGOAL::MULTI_HIT), 3}},
                                 {0, 5, 6, 57}, {1, 2});
    Level lv;
    std::string error;
    ASSERT_TRUE(readRecord(bytes, lv, error)) << error;
    EXPECT_EQ(lv.Moves, 25);
    ASSERT_EQ(lv.Goals.size(), 2u);
    EXPECT_EQ(lv.Goals[0].GoalType, EGOAL::BALOON);
    EXPECT_EQ(lv.Goals[0].Count, 255); // unsigned
    EXPECT_EQ(lv.Goals[1].GoalType, EGOAL::MULTI_HIT);
    const std::vector<CellLayer1> l1 = {{ECELL_L1_TYPE::NO_CELL},
                                        {ECELL_L1_TYPE::EMPTY_CELL},
                                        {ECELL_L1_TYPE::RED_BRICK},
                                        {ECELL_L1_TYPE::MULTI_HIT}};
    EXPECT_EQ(lv.CellsLayer1, l1);
    const std::vector<CellLayer2> l2 = {{ECELL_L2_TYPE::BUBBLE}, {ECELL_L2_TYPE::WRAP_JELLY}};
    EXPECT_EQ(lv.CellsLayer2, l2);
}

TEST(LevelRecord, ActiveColourBits) {
    struct Case {
        uint8_t bits;
        ActiveClrs expected;
    };
    // The lowest bit is the first flag: 0x0B is 8 + 2 + 1, so flags 0, 1 and 3 are on.
    const Case cases[] = {
        {0x3F, {true, true, true, true, true, true}},
        {0x0B, {true, true, false, true, false, false}},
        {0xCB, {true, true, false, true, false, false}}, // bits 6 and 7 change nothing
        {0x20, {false, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        Level lv;
        std::string error;
        ASSERT_TRUE(readRecord(RawRecord(c.bits, 1, {}, {6}, {}), lv, error)) << error;
        EXPECT_EQ(lv.ActiveColors, c.expected) << int(c.bits);
        // Going back to bits gives only the low six: 0xCB comes back as 0x0B.
        EXPECT_EQ(ActiveClrsCodec::ToBits(lv.ActiveColors), c.bits & 0x3F);
    }
}

TEST(LevelRecord, EmptyLayerTwoAndFullBoard) {
    Level lv;
    std::string error;
    ASSERT_TRUE(readRecord(RawRecord(0x3F, 30, {}, row({}, 81), {}), lv, error)) << error;
    EXPECT_EQ(lv.CellsLayer1.size(), 81u);
    EXPECT_TRUE(lv.CellsLayer2.empty());
}

TEST(LevelRecord, TwoByTwoItemOnValidCells) {
    // Anchor at (7, 7): covers (8, 7), (7, 8), (8, 8), the highest legal spot.
    std::vector<uint8_t> cells = row({}, 81);
    // Cells are numbered row by row, nine to a row, so (7, 7) is 7 * 9 + 7 = 70 and the item also
    // covers 71, 79 and 80. The three covered cells get different codes, each of which is allowed
    // under a 2 x 2 item.
    cells[70] = ToInt(ECELL_L1_TYPE::BIG_9_HIT);
    cells[71] = ToInt(ECELL_L1_TYPE::BIG_2);
    cells[79] = ToInt(ECELL_L1_TYPE::EMPTY_CELL);
    cells[80] = ToInt(ECELL_L1_TYPE::BIG_4);
    Level lv;
    std::string error;
    EXPECT_TRUE(readRecord(RawRecord(0x3F, 30, {}, cells, {}), lv, error)) << error;
    // The quick look has to accept the same record, or sound boards with large items would take
    // the slow path.
    EXPECT_TRUE(Level::SurelySound(RawRecord(0x3F, 30, {}, cells, {})));
}

// Every malformed record is refused with a message saying what is wrong, and the Level is left
// empty rather than half filled.
TEST(LevelRecord, BadRecordsAreRefused) {
    // Filling with EMPTY_CELL keeps the surroundings legal, so the one code placed at `at` is the
    // only thing wrong with the board.
    auto big = [](int at, uint8_t code, int cells = 81) {
        std::vector<uint8_t> c = row({}, cells, ToInt(ECELL_L1_TYPE::EMPTY_CELL));
        c[at] = code;
        return c;
    };
    auto bubbles = [](int at, uint8_t code) {
        std::vector<uint8_t> c = row({}, 81, ToInt(ECELL_L2_TYPE::BUBBLE));
        c[at] = code;
        return c;
    };
    const uint8_t sandcastle = ToInt(ECELL_L1_TYPE::SANDCASTLE);
    // An anchor at cell 0 covers cells 1, 9 and 10; the brick goes on 10, the diagonal one.
    std::vector<uint8_t> coveringBrick = big(0, sandcastle);
    coveringBrick[10] = ToInt(ECELL_L1_TYPE::RED_BRICK);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Where a count must not match the data, the bytes are written by hand: a goal count of 5
    // needs ten bytes, but three follow. Codes just past the known range are used as well as far
    // ones, such as 58 after MULTI_HIT at 57. For the anchors, cell 76 is 8 * 9 + 4, so (4, 8);
    // cell 17 is (8, 1); and cell 3 of a 12-cell board covers 4, 12 and 13, of which 12 is the
    // first one missing.
    const std::vector<Case> cases = {
        {"empty input", {}, "short read"},
        {"cut after the moves", {0x3F, 10}, "short read"},
        {"goal count past the end", {0x3F, 10, 5, 0, 1, 2}, "goal count 5 runs past the end"},
        {"layer-1 count above 81", RawRecord(0x3F, 10, {}, row({}, 82), {}), "layer-1 count 82 is above 81"},
        {"layer-1 count past the end", {0x3F, 10, 0, 10, 6, 6, 6}, "layer-1 count 10 runs past the end"},
        {"layer-2 count above 81", RawRecord(0x3F, 10, {}, {6}, std::vector<uint8_t>(82, 0)),
         "layer-2 count 82 is above 81"},
        {"layer-2 count missing", {0x3F, 10, 0, 1, 6}, "short read"},
        {"layer-2 count past the end", {0x3F, 10, 0, 1, 6, 4, 1}, "layer-2 count 4 runs past the end"},
        {"unknown goal kind", RawRecord(0x3F, 10, {{1, 1}, {25, 3}}, {6}, {}),
         "goal 1: unknown goal kind 25"},
        {"unknown layer-1 code", RawRecord(0x3F, 10, {}, {6, 6, 58}, {}),
         "layer-1 cell 2: unknown cell code 58"},
        {"unknown layer-1 code 255", RawRecord(0x3F, 10, {}, {255}, {}), "unknown cell code 255"},
        {"unknown layer-1 code 63 after sound ones", RawRecord(0x3F, 10, {}, {6, 57, 63}, {}),
         "layer-1 cell 2: unknown cell code 63"},
        {"unknown layer-1 code in the last cell of a full board", RawRecord(0x3F, 10, {}, big(80, 58), {}),
         "layer-1 cell 80: unknown cell code 58"},
        {"unknown layer-1 code 128 in the middle", RawRecord(0x3F, 10, {}, big(47, 128), {}),
         "layer-1 cell 47: unknown cell code 128"},
        {"unknown layer-2 code in the last cell of a full board",
         RawRecord(0x3F, 10, {}, row({}, 81), bubbles(80, 3)), "layer-2 cell 80: unknown cell code 3"},
        {"unknown layer-2 code", RawRecord(0x3F, 10, {}, {6, 6}, {0, 3}),
         "layer-2 cell 1: unknown cell code 3"},
        {"2x2 anchor in the top row", RawRecord(0x3F, 10, {}, big(76, sandcastle), {}),
         "(x 4, y 8): 2 x 2 anchor SANDCASTLE in the top row"},
        {"2x2 anchor in the right column",
         RawRecord(0x3F, 10, {}, big(17, ToInt(ECELL_L1_TYPE::BIG_4_CLR_HIT)), {}),
         "(x 8, y 1): 2 x 2 anchor BIG_4_CLR_HIT in the right column"},
        {"2x2 anchor above a short board", RawRecord(0x3F, 10, {}, big(3, sandcastle, 12), {}),
         "covers cell 12 beyond the level's 12 cells"},
        {"2x2 anchor covering a brick", RawRecord(0x3F, 10, {}, coveringBrick, {}),
         "covers cell 10 holding RED_BRICK"},
    };
    for (const auto& c : cases) {
        Level lv;
        lv.Moves = 99; // must not survive a failed read
        std::string error;
        EXPECT_FALSE(readRecord(c.bytes, lv, error)) << c.name;
        // Only part of the message is compared, so wording around it may change without breaking
        // the case.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(lv.IsEmpty()) << c.name;
        EXPECT_EQ(lv.Moves, 0) << c.name;
        EXPECT_TRUE(lv.Goals.empty()) << c.name;
    }
}

TEST(LevelRecord, WriteReadRoundTripAndRefusal) {
    const Level lv = Velbo::Test::NumberedLevel(321);
    Velbo::BinaryWriter w;
    ASSERT_TRUE(lv.Write(w)) << w.Error();
    Level back;
    Velbo::BinaryReader r(w.Data());
    ASSERT_TRUE(back.Read(r)) << r.Error();
    EXPECT_EQ(back, lv);
    // Nothing may be left over: Read has to consume exactly the bytes that Write produced.
    EXPECT_EQ(r.Remaining(), 0u);

    // What Read would refuse is never written.
    Level bad = lv;
    bad.CellsLayer1.resize(82, {ECELL_L1_TYPE::RED_BRICK});
    Velbo::BinaryWriter w2;
    EXPECT_FALSE(bad.Write(w2));
    EXPECT_NE(w2.Error().find("above 81"), std::string::npos);
    // The refusal has to come before the first byte is written, so a caller's output never holds
    // half a record.
    EXPECT_TRUE(w2.Data().empty());

    Level badGoal = lv;
    // LAST marks the end of the goal kinds and is not a kind itself; its value is the 25 named in
    // the expected message.
    badGoal.Goals.push_back({EGOAL::LAST, 1});
    Velbo::BinaryWriter w3;
    EXPECT_FALSE(badGoal.Write(w3));
    EXPECT_NE(w3.Error().find("unknown goal kind 25"), std::string::npos);
}

TEST(CellTypes, ColoursAndNames) {
    struct Case {
        ECELL_L1_TYPE code;
        std::optional<ECOLOR> color;
    };
    // The last three entries are kinds that carry no colour and must give nullopt rather than some
    // default.
    const Case cases[] = {
        {ECELL_L1_TYPE::RED_BRICK, ECOLOR::RED},       {ECELL_L1_TYPE::GREEN_BRICK, ECOLOR::GREEN},
        {ECELL_L1_TYPE::DISCO_ORANGE, ECOLOR::ORANGE}, {ECELL_L1_TYPE::BALOON_BLUE, ECOLOR::BLUE},
        {ECELL_L1_TYPE::BALOON_GREEN, ECOLOR::GREEN},  {ECELL_L1_TYPE::BOX_RED_3, ECOLOR::RED},
        {ECELL_L1_TYPE::BOX_YELLOW_1, ECOLOR::YELLOW}, {ECELL_L1_TYPE::BOX_PURPLE_2, ECOLOR::PURPLE},
        {ECELL_L1_TYPE::BOX_BLUE_3, ECOLOR::BLUE},     {ECELL_L1_TYPE::BALOON, std::nullopt},
        {ECELL_L1_TYPE::BOX_3, std::nullopt},          {ECELL_L1_TYPE::RANDOM_BRCIK, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorOf(c.code), c.color) << ToString(c.code);

    // Going from code to name and back also catches two codes sharing a name, since one name can
    // lead back to only one of them.
    for (int i = 0; i < ECELL_L1_COUNT; ++i)
        EXPECT_EQ(ECellL1FromString(ToString(static_cast<ECELL_L1_TYPE>(i))), static_cast<ECELL_L1_TYPE>(i));
    for (int i = 0; i < ECELL_L2_COUNT; ++i)
        EXPECT_EQ(ECellL2FromString(ToString(static_cast<ECELL_L2_TYPE>(i))), static_cast<ECELL_L2_TYPE>(i));
    EXPECT_EQ(ToString(ECELL_L1_TYPE::OPEN_CLOSE_CLOSE), "OPEN_CLOSE_CLOSE");
    EXPECT_EQ(ToInt(ECELL_L1_TYPE::MULTI_HIT), 57);
    // The end marker must not be accepted as the name of a cell.
    EXPECT_FALSE(ECellL1FromString("LAST").has_value());
}

// A loader reads every record of a file into one level: each read must leave exactly that
// record, nothing of the one before.
TEST(LevelRecord, OneLevelReadAgainHoldsOnlyTheLastRecord) {
    // The order is chosen to expose leftovers: a small record follows a larger one, a damaged one
    // follows a sound one, and a small one follows two full layers.
    const std::vector<std::vector<uint8_t>> records = {
        RawRecord(0x3F, 25, {{ToInt(EGOAL::BALOON), 4}, {ToInt(EGOAL::MULTI_HIT), 3}}, {0, 5, 6, 57}, {1, 2}),
        RawRecord(0x0B, 7, {}, {6}, {}),
        RawRecord(0x3F, 10, {}, {6, 6, 58}, {}), // damaged
        RawRecord(0x20, 12, {{ToInt(EGOAL::BALOON), 9}}, row({}, 81), row({}, 81, 1)),
        RawRecord(0x0B, 7, {}, {6}, {}),
    };
    Level reused;
    for (size_t i = 0; i < records.size(); ++i) {
        Level fresh;
        std::string freshError, reusedError;
        const bool freshOk = readRecord(records[i], fresh, freshError);
        // The fresh level is the reference: result, message and content must agree with it even
        // for the damaged record, so a failed read may not leave older data behind.
        EXPECT_EQ(readRecord(records[i], reused, reusedError), freshOk) << "record " << i;
        EXPECT_EQ(reusedError, freshError) << "record " << i;
        EXPECT_EQ(reused, fresh) << "record " << i;
    }
}

// The loader skips reading records that pass the quick look, so the quick look must never vouch
// for a record Read refuses or reads empty. Seeded random records, sound and damaged alike.
TEST(LevelRecord, TheQuickLookVouchesOnlyForRecordsReadTakes) {
    // The fixed seed makes a failing record number come up again on the next run with the same
    // standard library.
    std::mt19937 rng(8);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Mostly sound codes, now and then an unknown one or a 2 x 2 anchor.
    auto code1 = [&] {
        const int r = pick(0, 99);
        // Of 100 draws about 2 give an unknown code, 2 a code from 48 to 51 and the rest one from
        // 4 to 47. Unknown codes must be this rare because a board has up to 81 cells, and a
        // single bad one spoils the record.
        return static_cast<uint8_t>(r < 2 ? pick(ECELL_L1_COUNT, 255) : r < 4 ? pick(48, 51) : pick(4, 47));
    };
    auto code2 = [&] {
        return static_cast<uint8_t>(pick(0, 99) < 2 ? pick(ECELL_L2_COUNT, 255) : pick(0, 2));
    };
    // About 3 counts in 100 are above the limit of 81; those lists are still written in full, so
    // the count itself is the fault.
    auto count = [&] { return pick(0, 99) < 3 ? pick(82, 255) : pick(0, 81); };
    int vouched = 0, readable = 0;
    for (int n = 0; n < 20000; ++n) {
        std::vector<uint8_t> b = {static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255))};
        const int goals = pick(0, 99) < 2 ? pick(5, 255) : pick(0, 4);
        b.push_back(static_cast<uint8_t>(goals));
        // At most 8 pairs are written whatever the count says. A count of 200 is therefore
        // followed by 16 bytes of goals, and a reader that believes it runs on into the cell lists
        // or past the end.
        for (int g = 0; g < goals && g < 8; ++g) {
            b.push_back(
                static_cast<uint8_t>(pick(0, 99) < 3 ? pick(EGOAL_COUNT, 255) : pick(0, EGOAL_COUNT - 1)));
            b.push_back(static_cast<uint8_t>(pick(0, 255)));
        }
        const int n1 = count();
        b.push_back(static_cast<uint8_t>(n1));
        std::vector<uint8_t> cells;
        for (int i = 0; i < n1; ++i)
            cells.push_back(code1());
        // Now and then a 2 x 2 item placed as a level would hold it, its cover sometimes broken.
        if (n1 > 10 && pick(0, 99) < 30) {
            // The upper bound keeps the diagonal cell at + 10 inside the list: with 11 cells only
            // at = 0 is possible, covering 1, 9 and 10. Column 8 is not left out, so an anchor at
            // cell 8 gives a misplaced item too.
            const int at = pick(0, n1 - 11);
            // Each of the three anchors comes up about a third of the time: one draw in three
            // picks the first, and the rest are split evenly.
            cells[at] = static_cast<uint8_t>(pick(0, 2) == 0 ? ToInt(ECELL_L1_TYPE::BIG_9_HIT)
                                             : pick(0, 1)    ? ToInt(ECELL_L1_TYPE::BIG_4_CLR_HIT)
                                                             : ToInt(ECELL_L1_TYPE::SANDCASTLE));
            for (int covered : {at + 1, at + 9, at + 10})
                cells[covered] = static_cast<uint8_t>(pick(0, 99) < 5 ? pick(4, 47) : pick(0, 3));
        }
        b.insert(b.end(), cells.begin(), cells.end());
        const int n2 = count();
        b.push_back(static_cast<uint8_t>(n2));
        for (int i = 0; i < n2; ++i)
            b.push_back(code2());
        // The new length is at most the old one, so this never adds bytes; it can cut anywhere,
        // down to an empty record.
        if (pick(0, 99) < 5) b.resize(static_cast<size_t>(pick(0, static_cast<int>(b.size())))); // cut short

        Level lv;
        std::string error;
        // A record that reads but has no layer-1 cells counts as not readable, which is the rule
        // LevelSet::LoadBytes applies when it collects playable records.
        const bool reads = readRecord(b, lv, error) && !lv.IsEmpty();
        const bool quick = Level::SurelySound(b);
        readable += reads;
        vouched += quick;
        // The check runs one way only: a vouched record must read, while a readable one may fail
        // the quick look and merely costs the loader a full read. ASSERT stops at the first
        // offender, whose number and message are printed.
        ASSERT_TRUE(!quick || reads) << "record " << n << " vouched for, but Read says: " << error;
    }
    // The quick look must also be of use: most readable records pass it.
    EXPECT_GT(vouched, readable / 2) << vouched << " of " << readable;
}
