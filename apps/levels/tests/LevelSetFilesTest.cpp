#include <gtest/gtest.h>

#include "apps/levels/AtomicWrite.h"
#include "apps/levels/LevelSetFiles.h"
#include "apps/levels/LevelSource.h"
#include "apps/levels/tests/LevelGen.h"

namespace Velbo::Levels {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;
using L1 = ECELL_L1_TYPE;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// The part has to lie within a single line; where that line stands in the list does not matter.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

std::string levelText(int moves) {
    return Testing::Source("colors: RED BLUE\nmoves: " + std::to_string(moves) + "\ngoal: RED_BRICK 5",
                           std::vector<std::string>(9, "R B R B R B R B R"));
}

// The same seed gives the same levels, so a failure can be repeated.
std::vector<Level> randomLevels(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Level> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Testing::RandomPlayableLevel(rng));
    return out;
}

// EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value; after a
// failed write the caller still carries on with the bytes.
std::vector<uint8_t> encode(const std::vector<Level>& levels) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(LevelFile::Write(levels, bytes, &error)) << error;
    return bytes;
}

// The second argument is the highest number in the set: 12000 has five digits, so level 7 is
// padded to 00007 and the names sort in number order.
TEST(SourceFileName, PadsToFourDigitsOrTheSetsWidth) {
    EXPECT_EQ(SourceFileName(1, 1), "0001.lvl");
    EXPECT_EQ(SourceFileName(42, 9999), "0042.lvl");
    EXPECT_EQ(SourceFileName(7, 12000), "00007.lvl");
    EXPECT_EQ(SourceFileName(12000, 12000), "12000.lvl");
}

struct ListCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> expectedErrors; // substrings; empty: the listing succeeds
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class ListSources : public ::testing::TestWithParam<ListCase> {};

// The files share one valid text, so the outcome depends on their names. Expected errors must be
// present, but further ones are not ruled out.
TEST_P(ListSources, AcceptsOnlyNumberedLevelsWithoutGapsOrRepeats) {
    TempDir dir;
    for (const std::string& f : GetParam().files)
        Testing::WriteText(dir / f, levelText(5));
    std::vector<SourceFile> files;
    std::vector<std::string> errors;
    const bool ok = ListSourceFiles(dir.path(), files, errors);
    EXPECT_EQ(ok, GetParam().expectedErrors.empty()) << joined(errors);
    for (const std::string& e : GetParam().expectedErrors)
        EXPECT_TRUE(anyContains(errors, e)) << e << "\n" << joined(errors);
    // On success the numbers must be 1, 2, 3 and so on in list order, which covers sorting and
    // gaps together.
    if (ok) {
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(files[i].Number, static_cast<int>(i + 1));
    }
}

// By name alone 10.lvl would sort before 2.lvl, and 0001.lvl and 1.lvl would be two levels.
// Padding is optional and files with other extensions are passed over. The upper limit of 65535
// matches the 16-bit level count at the start of the container.
INSTANTIATE_TEST_SUITE_P(
    Table, ListSources,
    ::testing::Values(
        ListCase{"numbered_in_order", {"0001.lvl", "0002.lvl", "3.lvl", "notes.txt", "map.json"}, {}},
        ListCase{"numeric_not_lexical_order",
                 {"2.lvl", "10.lvl", "1.lvl", "3.lvl", "4.lvl", "5.lvl", "6.lvl", "7.lvl", "8.lvl", "9.lvl"},
                 {}},
        ListCase{"gap", {"0001.lvl", "0002.lvl", "0004.lvl"}, {"0004.lvl: level 3 missing before it"}},
        ListCase{"long_gap", {"0001.lvl", "0007.lvl"}, {"0007.lvl: level 2 to 6 missing"}},
        ListCase{"not_from_one", {"0002.lvl"}, {"0002.lvl: level 1 missing"}},
        ListCase{"duplicate", {"0001.lvl", "1.lvl"}, {"level 1 is also"}},
        ListCase{
            "not_a_number", {"0001.lvl", "intro.lvl"}, {"intro.lvl: the file name must be the level number"}},
        ListCase{"zero", {"0000.lvl", "0001.lvl"}, {"0000.lvl: level number 0 is outside 1 to 65535"}},
        ListCase{"too_big", {"0001.lvl", "70000.lvl"}, {"70000.lvl: level number 70000 is outside"}},
        ListCase{"empty_folder", {"readme.txt"}, {"no level files"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(ListSourcesFolder, MissingFolderIsNamed) {
    TempDir dir;
    std::vector<SourceFile> files;
    std::vector<std::string> errors;
    EXPECT_FALSE(ListSourceFiles(dir / "nope", files, errors));
    EXPECT_TRUE(anyContains(errors, "nope: no such folder"));
}

// Unpadded names from 1 to 12 would come out as 1, 10, 11, 12, 2 if sorted as text; moves equal to
// the file number shows which level landed where.
TEST(Compile, LevelsAreOrderedByTheirNumber) {
    TempDir dir;
    for (int n = 1; n <= 12; ++n)
        Testing::WriteText(dir / (std::to_string(n) + ".lvl"), levelText(n));
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileSources(dir.path(), true, bytes, errors)) << joined(errors);
    const LevelFile::Contents c = LevelFile::ReadAll(bytes);
    ASSERT_EQ(c.Records.size(), 12u);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(c.Records[n - 1].Level.Moves, n);
}

TEST(Compile, EveryBadFileIsReportedWithItsLine) {
    TempDir dir;
    Testing::WriteText(dir / "0001.lvl", levelText(5));
    std::string bad = levelText(5);
    // The nine rows are the same, so find picks the top one and rfind, further down, the bottom
    // one. The last token of the row is x 8.
    bad.replace(bad.find("R B R B R B R B R"), 17, "R B R B R B R B QQ"); // line 5, top row
    Testing::WriteText(dir / "0002.lvl", bad);
    std::string unwinnable = levelText(0); // moves 0
    unwinnable += "";
    Testing::WriteText(dir / "0003.lvl", unwinnable);
    std::string anchor = levelText(5);
    anchor.replace(anchor.rfind("R B R B R B R B R"), 17, "R B R B R B R B N9"); // bottom row, line 13
    Testing::WriteText(dir / "0004.lvl", anchor);

    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    EXPECT_FALSE(CompileSources(dir.path(), true, bytes, errors));
    // One bad file is enough to withhold the output, although 0001.lvl compiles.
    EXPECT_TRUE(bytes.empty());
    const std::string d = dir.path().string();
    EXPECT_TRUE(anyContains(errors, d + "/0002.lvl:5: cell (x 8, y 8): unknown layer1 token 'QQ'"))
        << joined(errors);
    EXPECT_TRUE(anyContains(errors, d + "/0003.lvl:2: moves: must be above 0")) << joined(errors);
    EXPECT_TRUE(anyContains(errors, d + "/0004.lvl:13: cell (x 8, y 0): 2 x 2 item N9")) << joined(errors);
    // The three bad files give one error apiece, so a fault must not cause follow-up messages.
    EXPECT_EQ(errors.size(), 3u) << joined(errors);

    // Without the play checks only the record rules stop the build.
    errors.clear();
    // Zero moves is a play problem and passes here, while the unknown token and the misplaced
    // anchor still stop the build. The list was emptied first because the old entry for 0003.lvl
    // would make the last check fail.
    EXPECT_FALSE(CompileSources(dir.path(), false, bytes, errors));
    EXPECT_EQ(errors.size(), 2u) << joined(errors);
    EXPECT_FALSE(anyContains(errors, "0003.lvl"));
}

// Comparing whole files covers the header, the offset table and the records at once. The play
// checks can stay on because the generated levels pass them.
TEST(Decompile, CompilingTheSourcesGivesBackTheSameBytesForManyLevels) {
    TempDir dir;
    const std::vector<uint8_t> original = encode(randomLevels(400, 3));
    Testing::WriteBytes(dir / "vb_levels", original);

    std::vector<std::pair<std::string, std::string>> sources;
    std::vector<std::string> errors;
    ASSERT_TRUE(DecompileContainer(dir / "vb_levels", sources, errors)) << joined(errors);
    ASSERT_EQ(sources.size(), 400u);
    EXPECT_EQ(sources.front().first, "0001.lvl");
    EXPECT_EQ(sources.back().first, "0400.lvl");
    std::string error;
    // The folder "src" does not exist yet; the write creates it.
    ASSERT_TRUE(WriteFilesAtomic(dir / "src", sources, error)) << error;

    std::vector<uint8_t> again;
    ASSERT_TRUE(CompileSources(dir / "src", true, again, errors)) << joined(errors);
    EXPECT_EQ(again, original);
}

// `apply` changes the bytes of a good five-level container, and `message` is a part of the error
// that must result.
struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* message;
};
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

class DecompileRefuses : public ::testing::TestWithParam<Damage> {};

TEST_P(DecompileRefuses, WhatItCouldNotGiveBack) {
    TempDir dir;
    std::vector<uint8_t> bytes = encode(randomLevels(5, 21));
    GetParam().apply(bytes);
    Testing::WriteBytes(dir / "vb_levels", bytes);
    std::vector<std::pair<std::string, std::string>> sources;
    std::vector<std::string> errors;
    EXPECT_FALSE(DecompileContainer(dir / "vb_levels", sources, errors));
    // A single damaged level withholds the sources of the others as well.
    EXPECT_TRUE(sources.empty());
    EXPECT_TRUE(anyContains(errors, (dir / "vb_levels").string() + ": ")) << joined(errors);
    EXPECT_TRUE(anyContains(errors, GetParam().message)) << joined(errors);
}

// Offset of record i's first byte in the file.
size_t recordStart(const std::vector<uint8_t>& b, int i) {
    // The container starts with 6 bytes, a 16-bit count and a 32-bit block size, followed by one
    // 4-byte little-endian offset per level. Offsets count from byte 6: with two levels the table
    // takes 8 bytes, so the first record has offset 8 and starts at byte 14.
    const size_t at = 6 + 4 * static_cast<size_t>(i);
    // The top byte is widened before the shift, because a value of 128 or more moved up by 24
    // would not fit an int.
    return 6 + (b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<size_t>(b[at + 3]) << 24);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecompileRefuses,
    ::testing::Values(
        Damage{"trailing_bytes",
               [](std::vector<uint8_t>& b) {
                   // These bytes lie behind the last record, so the levels still read but the
                   // extra two would be lost on compiling.
                   b.push_back(0);
                   b.push_back(7);
               },
               "2 byte(s) follow the last level"},
        Damage{"unused_colour_bits", [](std::vector<uint8_t>& b) { b[recordStart(b, 2)] |= 0x80; },
               "level 3 is stored with bytes that the level format drops"},
        Damage{"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }, "truncated"},
        Damage{"bad_record",
               [](std::vector<uint8_t>& b) {
                   // Bytes 1 and 2 of a record are the moves and the goal count. A count of 200
                   // claims 400 bytes of goals, which makes the record unreadable. Index 1 is
                   // level 2 in the message.
                   b[recordStart(b, 1) + 1] = 0;
                   b[recordStart(b, 1) + 2] = 200;
               },
               "level 2: does not read"},
        Damage{"no_levels", [](std::vector<uint8_t>& b) { b = {0, 0, 0, 0, 0, 0}; }, "holds no levels"},
        Damage{"not_a_container",
               [](std::vector<uint8_t>& b) {
                   // Two bytes cannot hold the 6-byte header.
                   b = {'h', 'i'};
               },
               "header"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(Decompile, RefusesRecordsStoredOutOfOrder) {
    // Two levels whose records are swapped in the block, offsets still right: readable, but not
    // what compile writes.
    std::vector<Level> levels = randomLevels(2, 5);
    // A file with one level has 6 header bytes and a 4-byte table, so its record begins at byte
    // 10.
    const std::vector<uint8_t> a = encode({levels[0]});
    const std::vector<uint8_t> b = encode({levels[1]});
    const std::vector<uint8_t> recA(a.begin() + 10, a.end()), recB(b.begin() + 10, b.end());
    Velbo::BinaryWriter w;
    w.WriteUInt16(2);
    // The block size covers the table of 2 * 4 = 8 bytes and both records. If recB had 100 bytes,
    // level 1 would get offset 108 and level 2 offset 8.
    w.WriteInt32(static_cast<int32_t>(8 + recA.size() + recB.size()));
    w.WriteUInt32(static_cast<uint32_t>(8 + recB.size())); // level 1 stored second
    w.WriteUInt32(8);
    w.WriteBytes(recB);
    w.WriteBytes(recA);
    TempDir dir;
    Testing::WriteBytes(dir / "f", w.Data());
    // Shows that the file reads properly, so the refusal below is about the order of the records
    // and not about damage.
    ASSERT_EQ(LevelFile::ReadAll(w.Data()).Records[0].Level, levels[0]);
    std::vector<std::pair<std::string, std::string>> sources;
    std::vector<std::string> errors;
    EXPECT_FALSE(DecompileContainer(dir / "f", sources, errors));
    EXPECT_TRUE(anyContains(errors, "offset table differs")) << joined(errors);
}

TEST(Decompile, DamagedFilesAreRefusedOrGiveBackExactlyTheirBytes) {
    // Whatever the damage, decompile either refuses with a message or produces sources that
    // compile to the very same bytes; validate always answers.
    const std::vector<uint8_t> original = encode(randomLevels(6, 41));
    std::mt19937 rng(42);
    TempDir dir;
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = original;
        const int edits = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int e = 0; e < edits; ++e) {
            const size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(rng);
            // The new value may equal the old one, so an edit can leave the file as it was.
            bytes[at] = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
        }
        // Every seventh round is also cut to a random length, anywhere from nothing to the full
        // size.
        if (round % 7 == 0) bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size())(rng));
        Testing::WriteBytes(dir / "f", bytes);
        std::vector<std::pair<std::string, std::string>> sources;
        std::vector<std::string> errors;
        const std::vector<std::string> problems = ValidateContainer(dir / "f", bytes);
        if (!DecompileContainer(dir / "f", sources, errors)) {
            // A refusal without a reason counts as a failure.
            ASSERT_FALSE(errors.empty());
            continue;
        }
        ++accepted;
        // Each accepted round gets its own folder, since WriteFilesAtomic refuses names that are
        // already there and leftover sources would mix with the new ones.
        const fs::path src = dir / ("src" + std::to_string(round));
        std::string error;
        ASSERT_TRUE(WriteFilesAtomic(src, sources, error)) << error;
        std::vector<uint8_t> again;
        // Play checks are off because an edit may produce a level that cannot be won, such as one
        // with zero moves, and that level must survive the round trip too.
        ASSERT_TRUE(CompileSources(src, false, again, errors)) << joined(errors);
        ASSERT_EQ(again, bytes) << "round " << round;
    }
    EXPECT_GT(accepted, 0); // some edits only change a value, and those must survive
}

TEST(ValidateContainer, CleanFileHasNoProblems) {
    TempDir dir;
    // No file is written: the check works on the bytes it is given, and the path appears as the
    // prefix of its messages.
    EXPECT_TRUE(ValidateContainer(dir / "f", encode(randomLevels(50, 8))).empty());
}

TEST(ValidateContainer, ListsEveryProblemWithLevelAndCell) {
    std::vector<Level> levels = randomLevels(3, 9);
    levels[1].Moves = 0;
    // A board of 81 cells cannot hold 255 toys. The goal's position depends on how many goals the
    // random level has, so the expected text stops after "goal ".
    levels[1].Goals.push_back({EGOAL::FALLING_TOY, 255});
    // Level 3 becomes a plain full board with one goal, which makes the position of its cells in
    // the record known and leaves no problems besides those added below.
    levels[2].CellsLayer1.assign(BOARD_CELLS, {L1::RED_BRICK});
    levels[2].ActiveColors.RED = true;
    levels[2].Goals = {{EGOAL::RED_BRICK, 5}};
    std::vector<uint8_t> bytes = encode(levels);
    // A record the game refuses (a 2 x 2 item in the right column, and a hole where moves were)
    // is still examined in full.
    const size_t rec = recordStart(bytes, 2);
    bytes[rec + 1] = 0; // moves
    // Colours, moves and goal count take 3 bytes, a goal takes 2, and one more byte holds the
    // layer-1 count. With one goal the cells begin at rec + 6.
    const size_t cells = rec + 3 + 2 * bytes[rec + 2] + 1;
    // Cell 8 is the right end of the bottom row, hence (x 8, y 0) in the message.
    bytes[cells + 8] = static_cast<uint8_t>(L1::SANDCASTLE);
    const std::vector<std::string> problems = ValidateContainer("vb_levels", bytes);
    EXPECT_TRUE(anyContains(problems, "vb_levels: level 2, moves: must be above 0")) << joined(problems);
    EXPECT_TRUE(anyContains(problems, "vb_levels: level 2, goal ")) << joined(problems);
    EXPECT_TRUE(anyContains(problems, "needs 255 toys")) << joined(problems);
    EXPECT_TRUE(anyContains(
        problems, "vb_levels: level 3, cell (x 8, y 0): 2 x 2 item SC (SANDCASTLE) in the rightmost column"))
        << joined(problems);
    EXPECT_TRUE(anyContains(problems, "vb_levels: level 3, moves: must be above 0")) << joined(problems);
    // The untouched level must not be mentioned.
    EXPECT_FALSE(anyContains(problems, "level 1")) << joined(problems);
}

TEST(ValidateContainer, DamagedFilesAreDescribed) {
    std::vector<uint8_t> bytes = encode(randomLevels(3, 10));
    // Losing one byte hurts the last record, so the file as a whole and level 3 both get a
    // message.
    bytes.resize(bytes.size() - 1);
    const std::vector<std::string> truncated = ValidateContainer("f", bytes);
    EXPECT_TRUE(anyContains(truncated, "f: truncated")) << joined(truncated);
    EXPECT_TRUE(anyContains(truncated, "f: level 3: does not read")) << joined(truncated);
    // Compared as a whole list: an empty file gives this one message and nothing about levels.
    EXPECT_EQ(
        ValidateContainer("f", std::vector<uint8_t>{}),
        std::vector<std::string>{"f: not a level container: 0 byte(s), shorter than its 6-byte header"});
    EXPECT_TRUE(
        anyContains(ValidateContainer("f", std::vector<uint8_t>{0, 0, 0, 0, 0, 0}), "f: holds no levels"));
}

TEST(AtomicWrite, FailureLeavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(dir / "out", std::string_view("first"), error)) << error;
    // An existing file is replaced, unlike in WriteFilesAtomic, where a name already present is an
    // error.
    ASSERT_TRUE(WriteFileAtomic(dir / "out", std::string_view("second"), error)) << error;
    EXPECT_EQ(Testing::ReadText(dir / "out"), "second");
    fs::create_directory(dir / "sub");
    EXPECT_FALSE(WriteFileAtomic(dir / "sub", std::string_view("x"), error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos);
    // A missing parent folder is an error and is not created.
    EXPECT_FALSE(WriteFileAtomic(dir / "missing" / "out", std::string_view("x"), error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
    // The listing would reveal a temporary file left by either failed write.
    EXPECT_EQ(Testing::ListNames(dir.path()), (std::vector<std::string>{"out", "sub"}));
}

TEST(AtomicWrite, FilesIntoAFolderAllOrNothing) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteFilesAtomic(dir / "new", {{"a.lvl", "A"}, {"b.lvl", "B"}}, error)) << error;
    EXPECT_EQ(Testing::ListNames(dir / "new"), (std::vector<std::string>{"a.lvl", "b.lvl"}));
    // An existing folder keeps its other files; a clash refuses everything.
    Testing::WriteText(dir / "new" / "notes.txt", "keep");
    // The clash is in the second entry, so c.lvl, which is free, must not have been written by the
    // time it is noticed; the listing below proves that.
    EXPECT_FALSE(WriteFilesAtomic(dir / "new", {{"c.lvl", "C"}, {"a.lvl", "again"}}, error));
    EXPECT_NE(error.find("a.lvl is already there"), std::string::npos);
    EXPECT_EQ(Testing::ListNames(dir / "new"), (std::vector<std::string>{"a.lvl", "b.lvl", "notes.txt"}));
    ASSERT_TRUE(WriteFilesAtomic(dir / "new", {{"c.lvl", "C"}}, error)) << error;
    EXPECT_EQ(Testing::ReadText(dir / "new" / "c.lvl"), "C");
    EXPECT_EQ(Testing::ListNames(dir / "new"),
              (std::vector<std::string>{"a.lvl", "b.lvl", "c.lvl", "notes.txt"}));
    // A name that leads out of the folder is refused before anything is made, so not even "x"
    // exists afterwards.
    EXPECT_FALSE(WriteFilesAtomic(dir / "x", {{"../escape", "no"}}, error));
    EXPECT_EQ(Testing::ListNames(dir.path()), (std::vector<std::string>{"new"}));
}

} // namespace
} // namespace Velbo::Levels
