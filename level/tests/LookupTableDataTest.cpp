/*
 * Checks the level container from both ends: what LevelFile::Write produces, and what
 * LookupTableData and LevelFile::ReadAll make of good and damaged bytes. A container is a two-byte
 * record count, a four-byte block size, and a block that holds the offset table and then the
 * records. LookupTableData works in two steps, Read for the block and then GetData for one record,
 * while ReadAll returns the records together, each with its own error. The damage cases patch
 * bytes at fixed places, so they depend on this layout.
 */
#include <gtest/gtest.h>

#include "level/LevelFile.h"
#include "level/LookupTableData.h"
#include "level/tests/LevelTestUtil.h"

using namespace Velbo;
using namespace Velbo::Test;

namespace {

// Overwrites four bytes in place, low byte first, and doesn't grow the vector, so at + 3 must lie
// inside it. The table entry of record i is at file byte 6 + 4 * i.
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// The record number and the text must match in the same error; a right message under the wrong
// record doesn't count.
bool has(const std::vector<RecordError>& errors, int record, const std::string& text) {
    for (const auto& e : errors)
        if (e.Record == record && e.Message.find(text) != std::string::npos) return true;
    return false;
}

std::string dump(const std::vector<RecordError>& errors) {
    std::string s;
    for (const auto& e : errors)
        s += e.ToString() + "\n";
    return s;
}

} // namespace

TEST(LookupTableData, ManyLevelsRoundTrip) {
    std::vector<Level> levels;
    for (int i = 0; i < 1500; ++i)
        levels.push_back(NumberedLevel(i));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(LevelFile::Write(levels, bytes, &error)) << error;

    // The header tells the count and the exact block size; record 0 sits right after the table.
    Velbo::BinaryReader head(bytes);
    // 1500 doesn't fit in one byte, so the test also covers the high byte of the count.
    EXPECT_EQ(head.ReadUInt16(), 1500);
    EXPECT_EQ(head.ReadInt32(), static_cast<int32_t>(bytes.size() - 6));
    EXPECT_EQ(head.ReadUInt32(), 4u * 1500);

    LookupTableData table;
    Velbo::BinaryReader reader(bytes);
    ASSERT_TRUE(table.Read(reader)) << reader.Error();
    EXPECT_EQ(table.Length, 1500);
    // GetData is sampled at the ends and in between; ReadAll below compares every record.
    for (int i : {0, 1, 2, 499, 1000, 1499}) {
        Level lv;
        ASSERT_TRUE(table.GetData(i, lv, &error)) << error;
        EXPECT_EQ(lv, levels[i]) << i;
    }

    const LevelFile::Contents all = LevelFile::ReadAll(bytes);
    EXPECT_TRUE(all.Errors().empty()) << dump(all.Errors());
    ASSERT_EQ(all.Records.size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(all.Records[i].Level, levels[i]) << i;
}

TEST(LookupTableData, KeepsItsOwnCopyOfTheBlock) {
    std::vector<uint8_t> bytes = LevelsFile(3);
    LookupTableData table;
    {
        Velbo::BinaryReader reader(bytes);
        ASSERT_TRUE(table.Read(reader));
    }
    // Overwriting before freeing matters: a table that still pointed into this buffer would decode
    // 0xFF bytes instead of finding the old contents by luck.
    std::fill(bytes.begin(), bytes.end(), 0xFF);
    bytes.clear();
    bytes.shrink_to_fit();
    Level lv;
    ASSERT_TRUE(table.GetData(2, lv));
    EXPECT_EQ(lv, NumberedLevel(2));
}

TEST(LookupTableData, IndexOutsideLeavesRecordUntouched) {
    const auto bytes = LevelsFile(2);
    LookupTableData table;
    Velbo::BinaryReader reader(bytes);
    ASSERT_TRUE(table.Read(reader));
    // The level starts with known contents, so a failed GetData that cleared or partly filled it
    // would show in the last check.
    Level lv = NumberedLevel(77);
    std::string error;
    EXPECT_FALSE(table.GetData(2, lv, &error));
    EXPECT_EQ(error, "record 2: no such record (2 in the container)");
    EXPECT_FALSE(table.GetData(-1, lv));
    EXPECT_EQ(lv, NumberedLevel(77));
}

TEST(LookupTableData, WriteRefusesAnInvalidRecordAndNamesIt) {
    std::vector<Level> levels = {NumberedLevel(0), NumberedLevel(1), NumberedLevel(2)};
    levels[1].CellsLayer1[0].Layer1 = ECELL_L1_TYPE::LAST;
    // The 42 is a marker: a refused write must leave the caller's buffer as it was, even though
    // record 0 is valid and could have been written before the error was found.
    std::vector<uint8_t> out = {42};
    std::string error;
    EXPECT_FALSE(LevelFile::Write(levels, out, &error));
    EXPECT_NE(error.find("record 1: layer-1 cell 0: unknown cell code 58"), std::string::npos) << error;
    EXPECT_EQ(out, std::vector<uint8_t>{42});
}

// Damaged containers: each problem is reported with its record number (or as a file problem),
// the good records stay readable, and nothing is read outside the bytes given.
TEST(LookupTableData, DamagedContainers) {
    // The good record is 11 bytes long. Three of them give a 12-byte table, offsets 12, 23 and 34,
    // a block of 45 bytes and a file of 51.
    const auto good = RawRecord(0x3F, 20, {{0, 5}}, {6, 7, 8}, {1});
    // The damaged record sits between two good ones, so a case also shows that record 2 is still
    // found through its own offset.
    const auto recordsFile = [&](std::vector<uint8_t> second) { return RawContainer({good, second, good}); };

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int record; // -1: a file problem
        const char* message;
        std::vector<int> readable; // records that must still read
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", {}, -1, "header: 0 byte(s), 6 needed", {}});
    cases.push_back({"cut inside the header", {3, 0, 40}, -1, "header: 3 byte(s), 6 needed", {}});
    {
        auto b = recordsFile(good);
        // Bytes 2 to 5 hold the block size; all bits set read as -1 in a signed 32-bit number.
        b[2] = 0xFF, b[3] = 0xFF, b[4] = 0xFF, b[5] = 0xFF;
        cases.push_back({"negative block size", b, -1, "negative block size -1", {}});
    }
    {
        auto b = recordsFile(good);
        b.resize(b.size() - 3); // the last record loses its layer-1 tail and layer 2
        // The block has 42 of its 45 bytes, and record 2 announces three layer-1 codes with two
        // left. A case holds one message, so the file problem and the record problem are listed
        // separately.
        cases.push_back({"block shorter than announced", b, -1, "truncated: block size", {0, 1}});
        cases.push_back({"block shorter than announced", b, 2, "runs past the end", {0, 1}});
    }
    {
        auto b = recordsFile(good);
        b.resize(6 + 4 * 2); // only two offsets survive
        // The block is now 8 bytes long. Entry 2 would start at byte 8, and the entry of record 0
        // survives but points to byte 12, so no record can be read.
        cases.push_back(
            {"offset table cut", b, 2, "offset table entry at block byte 8 lies past the block", {}});
        cases.push_back({"offset table cut", b, 0, "offset 12 is past the block", {}});
    }
    {
        auto b = recordsFile(good);
        putU32(b, 6 + 4, 100000);
        cases.push_back({"offset past the block", b, 1, "offset 100000 is past the block", {0, 2}});
    }
    {
        auto b = recordsFile(good);
        // The largest offset must be treated as unsigned: as a signed number it would be -1 and
        // slip past a simple upper-bound test.
        putU32(b, 6 + 4, 0xFFFFFFFFu);
        cases.push_back(
            {"offset at the top of 32 bits", b, 1, "offset 4294967295 is past the block", {0, 2}});
    }
    {
        auto b = recordsFile(good);
        putU32(b, 6 + 4, 4);
        // Offset 4 lies inside the block but within the 12-byte table, so an upper bound alone
        // doesn't catch it.
        cases.push_back({"offset into the table", b, 1, "points into the offset table", {0, 2}});
    }
    // After the count, one byte of this record and the 11 of the next remain in the block, far
    // fewer than the 400 that 200 goals take.
    cases.push_back({"goal count past the end", recordsFile({0x3F, 5, 200, 1}), 1, "goal count 200", {0, 2}});
    cases.push_back({"layer-1 count above 81",
                     recordsFile(RawRecord(0x3F, 5, {}, std::vector<uint8_t>(90, 6), {})),
                     1,
                     "layer-1 count 90 is above 81",
                     {0, 2}});
    cases.push_back({"unknown goal",
                     recordsFile(RawRecord(0x3F, 5, {{99, 1}}, {6}, {})),
                     1,
                     "goal 0: unknown goal kind 99",
                     {0, 2}});
    cases.push_back({"unknown cell code",
                     recordsFile(RawRecord(0x3F, 5, {}, {6, 200}, {})),
                     1,
                     "layer-1 cell 1: unknown cell code 200",
                     {0, 2}});
    {
        // Index 80 is column 8 of row 8, the last of a 9 x 9 grid, so the block's second column
        // would fall outside.
        std::vector<uint8_t> cells(81, ToInt(ECELL_L1_TYPE::EMPTY_CELL));
        cells[80] = ToInt(ECELL_L1_TYPE::BIG_9_HIT);
        cases.push_back({"2x2 anchor in the top-right cell",
                         recordsFile(RawRecord(0x3F, 5, {}, cells, {})),
                         1,
                         "2 x 2 anchor BIG_9_HIT in the right column",
                         {0, 2}});
    }
    {
        // The last record runs off the end of the file: it may not borrow bytes from anywhere.
        auto b = RawContainer({good, {0x3F, 5, 0, 81, 6, 6}});
        // The record announces 81 layer-1 codes and carries two.
        cases.push_back({"last record cut short", b, 1, "layer-1 count 81 runs past the end", {0}});
    }

    for (const auto& c : cases) {
        const LevelFile::Contents all = LevelFile::ReadAll(c.bytes);
        const auto errors = all.Errors();
        EXPECT_TRUE(has(errors, c.record, c.message)) << c.name << ":\n" << dump(errors);
        for (int i : c.readable) {
            ASSERT_LT(i, static_cast<int>(all.Records.size())) << c.name;
            EXPECT_TRUE(all.Records[i].Ok()) << c.name << " record " << i << ": " << all.Records[i].Error;
        }
        for (const auto& r : all.Records) {
            if (!r.Ok()) {
                // A record that fails partway must not hand out the fields read so far.
                EXPECT_TRUE(r.Level.IsEmpty()) << c.name;
            }
        }

        // LookupTableData::Read is stricter than ReadAll: a file problem fails the whole read,
        // even in the truncated case where ReadAll still recovers records 0 and 1.
        if (c.record < 0) {
            LookupTableData table;
            Velbo::BinaryReader reader(c.bytes);
            EXPECT_FALSE(table.Read(reader)) << c.name;
            EXPECT_NE(reader.Error().find(c.message), std::string::npos) << reader.Error();
        }
    }
}
