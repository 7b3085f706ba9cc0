/*
 * Checks how a level set turns file bytes into playable levels and how level numbers map to
 * records. The bytes come from LevelsFile when they should be valid, or from numberedRecords,
 * RawRecord and RawContainer when a test damages them first. A Captured object loads them, and the
 * test then compares the report, the captured bug names and log lines, and the levels that
 * GetLevel returns. Level numbers start at 1 and record indexes at 0, so level 1 reads record 0.
 * NumberedLevel(n) serves as the fingerprint of record n.
 */
#include <gtest/gtest.h>

#include <limits>

#include "level/LevelSet.h"
#include "level/tests/LevelTestUtil.h"

using namespace Velbo;
using namespace Velbo::Test;

namespace {

// A level set whose reports are captured instead of printed.
struct Captured {
    LevelSet set;
    std::vector<std::string> bugs;
    std::vector<std::string> log;
    // Both handlers capture this, so a Captured must stay where it was built: a copy or move would
    // leave its set reporting into the old object's vectors. The text arrives as string_view and
    // is copied into strings, so it outlives the call.
    Captured() {
        set.GlobalBug = [this](std::string_view n) { bugs.emplace_back(n); };
        set.LogError = [this](std::string_view l) { log.emplace_back(l); };
    }
};

// The raw records of NumberedLevel(0..count-1), for a test to damage some of them.
std::vector<std::vector<uint8_t>> numberedRecords(int count) {
    std::vector<std::vector<uint8_t>> records;
    for (int i = 0; i < count; ++i) {
        Velbo::BinaryWriter w;
        // Write gives the bare record; RawContainer adds the offset table afterwards, so a test
        // can swap in a record of another length.
        NumberedLevel(i).Write(w);
        records.push_back(w.Data());
    }
    return records;
}

} // namespace

TEST(LevelSet, RepeatRuleOnAThousandLevels) {
    Captured c;
    const auto bytes = LevelsFile(1000);
    const auto report = c.set.LoadBytes(bytes);
    ASSERT_EQ(report.Playable, 1000);
    EXPECT_TRUE(c.bugs.empty());
    ASSERT_EQ(c.set.RepeatFrom, 100);

    struct Case {
        int level;
        int record;
    };
    // Past the end the expected record is 99 + (level - 1001) % 901, as levels 100 to 1000 make a
    // cycle of 901. Level 1901 gives 99 + 900 = 999 and level 1902 wraps to 99; level 2802 gives
    // 99 + 1801 % 901 = 999.
    const Case cases[] = {{1, 0},      {1000, 999}, {1001, 99},  {1900, 998},
                          {1901, 999}, {1902, 99},  {2802, 999}, {2803, 99}};
    for (const auto& k : cases) {
        EXPECT_EQ(c.set.RecordIndexFor(k.level), k.record) << k.level;
        EXPECT_EQ(c.set.GetLevel(k.level), NumberedLevel(k.record)) << k.level;
    }
    // Levels past the end walk the cycle 100..1000 in order, forever.
    for (int level = 1001; level <= 5000; ++level) {
        const int record = c.set.RecordIndexFor(level);
        // The first previous value is that of level 1000, record 999, so the walk begins with the
        // jump back to 99.
        const int previous = c.set.RecordIndexFor(level - 1);
        ASSERT_GE(record, 99) << level;
        ASSERT_EQ(record, previous == 999 ? 99 : previous + 1) << level;
    }
}

TEST(LevelSet, RepeatRuleOnTheBoundaries) {
    // N records: 1..N read 0..N-1, N+1 reads RepeatFrom-1.
    for (int n : {100, 101, 250}) {
        for (int level = 1; level <= n; ++level)
            ASSERT_EQ(LevelSet::RepeatIndex(level - 1, n, 100), level - 1);
        // Index n is level n + 1, the first past the end. With 250 records the cycle has 250 - 100
        // + 1 = 151 entries and starts at index 99.
        EXPECT_EQ(LevelSet::RepeatIndex(n, n, 100), 99) << n;
    }
    // Exactly RepeatFrom levels: the cycle is the last level alone.
    EXPECT_EQ(LevelSet::RepeatIndex(100, 100, 100), 99);
    EXPECT_EQ(LevelSet::RepeatIndex(4999, 100, 100), 99);
    // Fewer levels than RepeatFrom: the whole set cycles instead of dividing by zero.
    EXPECT_EQ(LevelSet::RepeatIndex(99, 99, 100), 0);
    // Index 10 over three records is 10 % 3 = 1.
    EXPECT_EQ(LevelSet::RepeatIndex(10, 3, 100), 1);
    // A result of -1 stands for no record, both for an empty set and for a negative index.
    EXPECT_EQ(LevelSet::RepeatIndex(5, 0, 100), -1);
    EXPECT_EQ(LevelSet::RepeatIndex(-1, 10, 100), -1);
}

TEST(LevelSet, ShortSetAndBadNumbers) {
    Captured c;
    c.set.LoadBytes(LevelsFile(3));
    // Level 4 is index 3, and 3 % 3 = 0. Level 5000 gives 4999 % 3 = 1.
    EXPECT_EQ(c.set.GetLevel(4), NumberedLevel(0));
    EXPECT_EQ(c.set.GetLevel(5000), NumberedLevel((5000 - 1) % 3));
    EXPECT_TRUE(c.set.GetLevel(0).IsEmpty());
    EXPECT_TRUE(c.set.GetLevel(-7).IsEmpty());
    // Subtracting 1 from the lowest int overflows, so a level below 1 has to be turned away before
    // its index is computed.
    EXPECT_TRUE(c.set.GetLevel(std::numeric_limits<int>::min()).IsEmpty());
    EXPECT_FALSE(c.set.GetLevel(std::numeric_limits<int>::max()).IsEmpty());
}

TEST(LevelSet, MissingFileReportsReadLvlsAndStaysEmpty) {
    TempDir dir;
    Captured c;
    const auto report = c.set.Load(ResourceStore(dir.Path()));
    EXPECT_FALSE(report.Found);
    // A file that isn't found gives read_lvls alone; bad_lvls is for bytes that were found but are
    // damaged or hold nothing to play.
    EXPECT_EQ(c.bugs, std::vector<std::string>{"read_lvls"});
    ASSERT_EQ(c.log.size(), 1u);
    EXPECT_NE(c.log[0].find("Levels/vb_levels: no such resource"), std::string::npos) << c.log[0];
    EXPECT_EQ(c.set.LevelsLUT.Length, 0);
    EXPECT_TRUE(c.set.GetLevel(1).IsEmpty());
    EXPECT_EQ(c.set.MaxLevel, 5000);
}

TEST(LevelSet, LoadsTheFileFromTheStore) {
    TempDir dir;
    dir.WriteFile("Levels/vb_levels", LevelsFile(120));
    Captured c;
    const auto report = c.set.Load(ResourceStore(dir.Path()));
    EXPECT_TRUE(report.Found);
    EXPECT_EQ(report.Playable, 120);
    EXPECT_TRUE(report.Errors.empty());
    EXPECT_TRUE(c.bugs.empty());
    // With 120 records the cycle is levels 100 to 120, so level 121 is back at record 99.
    EXPECT_EQ(c.set.GetLevel(121), NumberedLevel(99));
}

// A damaged file never stops the start-up: it is reported, and play goes on with the records
// that read, in their order.
TEST(LevelSet, DamagedFileGoesOnWithTheGoodRecords) {
    std::vector<std::vector<uint8_t>> records = numberedRecords(150);
    records[5] = RawRecord(0x3F, 5, {}, std::vector<uint8_t>(90, 6), {}); // above 81 cells
    records[6] = RawRecord(0x3F, 5, {{77, 1}}, {6}, {});                  // unknown goal
    auto bytes = RawContainer(records);
    // Record 149 ends in a layer-2 count of 149 % 11 = 6 and six codes, so the cut leaves two of
    // them. The header still announces the full block, which is why this one cut is logged both
    // for the record and for the file.
    bytes.resize(bytes.size() - 4); // the last record is cut short

    Captured c;
    const auto report = c.set.LoadBytes(bytes, "vb_levels");
    EXPECT_TRUE(report.Found);
    EXPECT_EQ(report.Records, 150);
    EXPECT_EQ(report.Playable, 147);
    // One bug name covers the whole load, however many records are bad; the details go to the log.
    EXPECT_EQ(c.bugs, std::vector<std::string>{"bad_lvls"});
    auto logged = [&](const std::string& text) {
        for (const auto& l : c.log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("vb_levels: record 5: layer-1 count 90 is above 81"));
    EXPECT_TRUE(logged("vb_levels: record 6: goal 0: unknown goal kind 77"));
    EXPECT_TRUE(logged("vb_levels: record 149: "));
    EXPECT_TRUE(logged("vb_levels: truncated"));
    EXPECT_TRUE(logged("playing 147 of 150 levels"));

    // The playable list is records 0..4 followed by 7..148, so 5 + 142 = 147 entries. Level 6 is
    // position 5, which holds record 7. Level 148 wraps to position 99, which holds record 99 + 2
    // = 101.
    EXPECT_EQ(c.set.GetLevel(5), NumberedLevel(4));
    EXPECT_EQ(c.set.GetLevel(6), NumberedLevel(7)); // the bad records are skipped
    EXPECT_EQ(c.set.GetLevel(147), NumberedLevel(148));
    EXPECT_EQ(c.set.GetLevel(148), NumberedLevel(101)); // the cycle starts at the 100th playable level
}

TEST(LevelSet, UnreadableFileLeavesNoLevels) {
    Captured c;
    // Two bytes can't fill the six-byte header, so no record can be read.
    const std::vector<uint8_t> junk = {0xFF, 0xFF};
    const auto report = c.set.LoadBytes(junk);
    EXPECT_EQ(report.Playable, 0);
    EXPECT_EQ(c.bugs, std::vector<std::string>{"bad_lvls"});
    EXPECT_TRUE(c.set.GetLevel(1).IsEmpty());

    Captured empty;
    // A container with a count of zero is well formed, yet it is reported like a damaged one
    // because there is nothing to play.
    empty.set.LoadBytes(RawContainer({}));
    EXPECT_EQ(empty.bugs, std::vector<std::string>{"bad_lvls"});
    ASSERT_FALSE(empty.log.empty());
    EXPECT_NE(empty.log[0].find("holds no levels"), std::string::npos);
}

// A record with no layer-1 cells reads cleanly, but GetLevel would hand it out as the empty
// level that the set promises only when nothing is playable.
TEST(LevelSet, RecordWithoutCellsIsNotPlayable) {
    std::vector<std::vector<uint8_t>> records = numberedRecords(4);
    records[1] = RawRecord(0x3F, 5, {}, {}, {});
    // A goal and two layer-2 cells don't make up for the lack of layer-1 cells.
    records[3] = RawRecord(0x3F, 5, {{0, 1}}, {}, {1, 1});
    Captured c;
    const auto report = c.set.LoadBytes(RawContainer(records), "vb_levels");
    EXPECT_EQ(report.Playable, 2);
    EXPECT_EQ(c.bugs, std::vector<std::string>{"bad_lvls"});
    ASSERT_EQ(report.Errors.size(), 2u);
    EXPECT_EQ(report.Errors[0], "vb_levels: record 1: no layer-1 cells, nothing to play");
    EXPECT_EQ(report.Errors[1], "vb_levels: record 3: no layer-1 cells, nothing to play");
    // Record 1 was left out, so position 1 of the playable list is record 2. Two levels are fewer
    // than RepeatFrom, so the loop below alternates between records 0 and 2.
    EXPECT_EQ(c.set.GetLevel(2), NumberedLevel(2));
    for (int level = 1; level <= 300; ++level)
        ASSERT_FALSE(c.set.GetLevel(level).IsEmpty()) << level;

    Captured none;
    none.set.LoadBytes(RawContainer({RawRecord(0x3F, 5, {}, {}, {})}));
    EXPECT_EQ(none.set.PlayableCount(), 0);
    EXPECT_TRUE(none.set.GetLevel(1).IsEmpty());
}

TEST(LevelSet, LoadFileRefusesWhatCannotBeALevelFile) {
    TempDir dir;
    dir.WriteFile("vb_levels", LevelsFile(3));
    dir.WriteFile("folder/x", {1});
    const std::filesystem::path huge = dir.Path() / "huge";
    // resize_file needs an existing file, so an empty one is made first.
    dir.WriteFile("huge", {});
    std::filesystem::resize_file(huge, LevelSet::MAX_FILE_BYTES + 1); // sparse: costs no disk

    struct Case {
        std::string file;
        std::string message; // empty: loads
    };
    // The expected texts start at the last slash of the path, so they match whatever temporary
    // folder was chosen. /dev/zero has no end, so reading it without a limit would not finish.
    const Case cases[] = {
        {(dir.Path() / "vb_levels").string(), ""},
        {(dir.Path() / "folder").string(), "/folder: is a folder, not a level file"},
        {(dir.Path() / "gone").string(), "/gone: no such file"},
        {huge.string(), "/huge: larger than 64 MiB"},
        {"/dev/zero", "/dev/zero: larger than 64 MiB"},
    };
    for (const Case& k : cases) {
        // A new set for each case keeps the bug names of one case out of the next.
        Captured c;
        const auto report = c.set.LoadFile(k.file);
        if (k.message.empty()) {
            EXPECT_TRUE(report.Found) << k.file;
            EXPECT_EQ(report.Playable, 3) << k.file;
            EXPECT_TRUE(report.Errors.empty()) << k.file;
            continue;
        }
        EXPECT_FALSE(report.Found) << k.file;
        ASSERT_EQ(report.Errors.size(), 1u) << k.file;
        EXPECT_NE(report.Errors[0].find(k.message), std::string::npos) << report.Errors[0];
        EXPECT_EQ(c.bugs, std::vector<std::string>{"read_lvls"});
        EXPECT_EQ(c.set.PlayableCount(), 0);
    }
}
