/*
 * Checks the binary encoders and the file layer above them, by exact bytes and by values read
 * back. Encoder cases write into a BinaryWriter in memory and decode through a BinaryReader, whose
 * position moves on with each read. File cases work in a TempDir; those that use BinaryStorgedData
 * keys first point its shared folder there and reset it at the end, since that setting outlives a
 * single test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "storage/BinaryFiles.h"
#include "storage/BinaryHelpers.h"
#include "storage/BinaryValueData.h"
#include "storage/ListBinaryData.h"
#include "storage/StoredBinaryArray.h"
#include "storage/tests/StorageTestSupport.h"

using namespace Velbo::Storage;
using Core::Vector2;
using Core::Vector2Int;
using StorageTest::LogCapture;
using StorageTest::TempDir;
using Velbo::BinaryReader;
using Velbo::BinaryWriter;
using Bytes = std::vector<uint8_t>;

namespace {
// Encodes one record and returns its raw bytes. It uses EXPECT because the ASSERT macros need a
// function returning void, so after a failed write the caller still compares whatever was written.
Bytes written(const IBinaryData& d) {
    BinaryWriter w;
    EXPECT_TRUE(d.Write(w)) << w.Error();
    return w.Data();
}
} // namespace

TEST(BinaryEncoders, ValueEncodersWriteTheirBytesAndReadThemBack) {
    EXPECT_EQ(written(BoolBinaryDate(true)), Bytes{1});
    EXPECT_EQ(written(BoolBinaryDate(false)), Bytes{0});
    EXPECT_EQ(written(ByteBinaryDate(200)), Bytes{200});
    // Sixteen-bit values are stored low byte first.
    EXPECT_EQ(written(UInt16BinaryDate(0xBEEF)), (Bytes{0xEF, 0xBE}));
    // The first number takes the high four bits and the second the low four: 3 * 16 + 12 = 60,
    // which is 0x3C.
    EXPECT_EQ(written(TwoNumberOneByte(3, 12)), Bytes{0x3C});

    // One reader serves all five records, so the reads must follow the byte order: 1 + 1 + 1 + 2 +
    // 1 = 6 bytes. The leading 0x7F checks that a bool does not depend on the byte being exactly
    // 1.
    BinaryReader r(Bytes{0x7F, 0x00, 200, 0xEF, 0xBE, 0x3C});
    BoolBinaryDate b1, b2;
    ByteBinaryDate by;
    UInt16BinaryDate u;
    TwoNumberOneByte two;
    ASSERT_TRUE(b1.Read(r) && b2.Read(r) && by.Read(r) && u.Read(r) && two.Read(r));
    EXPECT_TRUE(b1.GetValue()) << "any non-zero byte reads true";
    EXPECT_FALSE(b2.GetValue());
    EXPECT_EQ(by.GetNumberValue(), 200);
    EXPECT_EQ(u.GetValue(), 0xBEEF);
    EXPECT_EQ(two.GetValue(), (std::array<uint8_t, 2>{3, 12}));
}

TEST(BinaryEncoders, ShortBufferIsReportedAndKeepsTheValue) {
    // Starting from 77 makes a half-finished read visible: the single byte 0x01 must not end up in
    // the value.
    UInt16BinaryDate u(77);
    BinaryReader one(Bytes{0x01});
    EXPECT_FALSE(u.Read(one));
    EXPECT_EQ(u.GetValue(), 77);
    EXPECT_NE(one.Error().find("short read"), std::string::npos);

    BinaryReader empty;
    ByteBinaryDate by(5);
    BoolBinaryDate b(true);
    TwoNumberOneByte two(1, 2);
    EXPECT_FALSE(by.Read(empty));
    EXPECT_FALSE(b.Read(empty));
    EXPECT_FALSE(two.Read(empty));
    EXPECT_EQ(by.GetValue(), 5);
    EXPECT_TRUE(b.GetValue());

    // Three bytes hold the first 16-bit component but only half of the second; the result must be
    // a default vector, not one with x filled in.
    BinaryReader three(Bytes{1, 2, 3});
    EXPECT_EQ(Vector2Int16BinaryData::ReadVector(three), Core::Vector2());
    EXPECT_TRUE(three.Failed());
    BinaryReader none;
    // The static readers return a plain value, and 0 is also a valid result, so only Failed()
    // tells a short read from a stored zero.
    EXPECT_EQ(FloatAsUInt16::ReadFloat(none, 10.f), 0.f);
    EXPECT_TRUE(none.Failed());
    EXPECT_EQ(Bits8Falg::ReadVector(none), (std::array<bool, 8>{}));
}

TEST(BinaryEncoders, TwoNumbersAboveFifteenAreRefused) {
    BinaryWriter w;
    // 16 needs five bits and each number has four. The refusal must come before any byte is
    // written, which the zero length confirms.
    EXPECT_FALSE(TwoNumberOneByte(16, 1).Write(w));
    EXPECT_EQ(w.Length(), 0u);
    EXPECT_FALSE(w.Error().empty());
}

TEST(BinaryEncoders, ListWritesItsCountThenItems) {
    // The second template argument is the type of the stored count. Here that is one byte, so
    // three 16-bit items take 1 + 3 * 2 = 7 bytes.
    ListBinaryData<UInt16BinaryDate, ByteBinaryDate> list(
        {UInt16BinaryDate(1), UInt16BinaryDate(0x0203), UInt16BinaryDate(0xFFFF)});
    const Bytes bytes = written(list);
    EXPECT_EQ(bytes, (Bytes{3, 0x01, 0x00, 0x03, 0x02, 0xFF, 0xFF}));

    BinaryReader r(bytes);
    ListBinaryData<UInt16BinaryDate, ByteBinaryDate> back;
    ASSERT_TRUE(back.Read(r));
    ASSERT_EQ(back.GetValue().size(), 3u);
    EXPECT_EQ(back.GetValue()[1].GetValue(), 0x0203);

    // The count promises three items, but after the first only one byte of the second is left.
    BinaryReader cut(Bytes{3, 0x01, 0x00, 0x03});
    ListBinaryData<UInt16BinaryDate, ByteBinaryDate> partial;
    EXPECT_FALSE(partial.Read(cut));
    EXPECT_EQ(partial.GetValue().size(), 1u) << "items read in full before the cut are kept";

    // With a 16-bit count the first two bytes claim 65535 items. Reading must stop when the data
    // runs out, after the one item that is there.
    BinaryReader huge(Bytes{0xFF, 0xFF, 1});
    ListBinaryData<ByteBinaryDate, UInt16BinaryDate> claimsMore;
    EXPECT_FALSE(claimsMore.Read(huge)) << "a count of 65535 over one byte of items";
    EXPECT_EQ(claimsMore.GetValue().size(), 1u);
}

TEST(BinaryEncoders, ListLongerThanItsCountIsRefused) {
    // 256 items is one more than a one-byte count can express. Dropping one gives 255, the largest
    // list that fits, and 1 + 255 = 256 bytes of output.
    ListBinaryData<BoolBinaryDate, ByteBinaryDate> list(std::vector<BoolBinaryDate>(256));
    BinaryWriter w;
    EXPECT_FALSE(list.Write(w));
    EXPECT_NE(w.Error().find("256"), std::string::npos);
    list.Items().pop_back();
    BinaryWriter ok;
    EXPECT_TRUE(list.Write(ok));
    EXPECT_EQ(ok.Length(), 256u);
    EXPECT_EQ(ok.Data()[0], 255);
}

TEST(BinaryEncoders, Bits8FlagsMapElementToBit) {
    BinaryWriter w;
    // Element i sets bit i, so true at 0 and 2 gives 1 + 4 = 0x05. A vector shorter than eight
    // leaves the remaining bits clear.
    Bits8Falg::WriteVector(w, std::vector<bool>{true, false, true});
    // Ten elements, of which only indexes 8 and 9 are true, so the byte comes out as 0x00.
    Bits8Falg::WriteVector(
        w, std::vector<bool>{false, false, false, false, false, false, false, false, true, true});
    Bits8Falg::WriteVector(w, std::array<bool, 8>{false, false, false, false, false, false, false, true});
    EXPECT_EQ(w.Data(), (Bytes{0x05, 0x00, 0x80})) << "elements past index 7 are dropped";

    BinaryReader r(Bytes{0x80});
    const auto flags = Bits8Falg::ReadVector(r);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(flags[i], i == 7) << i;
}

TEST(BinaryEncoders, Vect2IntToBytePacksNibbles) {
    BinaryWriter w;
    EXPECT_TRUE(Vect2IntToByte::WriteVector(w, {3, 12}));
    EXPECT_TRUE(Vect2IntToByte::WriteVector(w, {15, 0}));
    EXPECT_EQ(w.Data(), (Bytes{0x3C, 0xF0}));
    // One value above and one below the range 0..15, the first in x and the second in y, so both
    // components must be checked.
    for (Core::Vector2Int bad : {Core::Vector2Int{16, 0}, Core::Vector2Int{0, -1}}) {
        BinaryWriter fails;
        EXPECT_FALSE(Vect2IntToByte::WriteVector(fails, bad));
        EXPECT_EQ(fails.Length(), 0u);
    }
    BinaryReader r(w.Data());
    EXPECT_EQ(Vect2IntToByte::ReadVector(r), (Core::Vector2Int{3, 12}));
    EXPECT_EQ(Vect2IntToByte::ReadVector(r), (Core::Vector2Int{15, 0}));
}

TEST(BinaryEncoders, FloatAsUInt16RoundsHalvesToEven) {
    struct Case {
        float value, factor;
        int want; // -1: refused
    };
    // The range check applies to the rounded product. 65535.6 rounds to 65536 and is refused,
    // while -0.4 rounds to 0 and is accepted; -0.6 rounds to -1 and is refused. 1.5 and 2.5 both
    // give 2, the even neighbour. A zero factor and NaN are refused as well.
    const std::vector<Case> cases = {
        {1.25f, 100.f, 125}, {0.5f, 1.f, 0},  {1.5f, 1.f, 2},   {2.5f, 1.f, 2}, {65535.f, 1.f, 65535},
        {65535.6f, 1.f, -1}, {-0.4f, 1.f, 0}, {-0.6f, 1.f, -1}, {1.f, 0.f, -1}, {NAN, 1.f, -1},
    };
    for (const Case& c : cases) {
        BinaryWriter w;
        const bool ok = FloatAsUInt16::WriteFloat(w, c.value, c.factor);
        EXPECT_EQ(ok, c.want >= 0) << c.value << " x " << c.factor;
        if (!ok) {
            EXPECT_EQ(w.Length(), 0u);
            continue;
        }
        BinaryReader r(w.Data());
        EXPECT_EQ(r.ReadUInt16(), c.want) << c.value << " x " << c.factor;
    }
    BinaryWriter w;
    // 3.14159 * 1000 rounds to 3142, so reading back divides to 3.142: precision beyond one step
    // of the factor is lost.
    FloatAsUInt16::WriteFloat(w, 3.14159f, 1000.f);
    BinaryReader r(w.Data());
    EXPECT_FLOAT_EQ(FloatAsUInt16::ReadFloat(r, 1000.f), 3.142f);
}

TEST(BinaryEncoders, Vector2SixteenBitEncodersScaleByThousand) {
    BinaryWriter w;
    ASSERT_TRUE(Vector2Int16BinaryData::WriteVector(w, {1.5f, -2.25f}));
    BinaryReader r(w.Data());
    EXPECT_EQ(r.ReadInt16(), 1500);
    EXPECT_EQ(r.ReadInt16(), -2250);
    // Rewinds so that the same four bytes, just checked as raw integers, are decoded again as a
    // vector.
    r.Seek(0);
    EXPECT_EQ(Vector2Int16BinaryData::ReadVector(r), (Core::Vector2{1.5f, -2.25f}));

    BinaryWriter u;
    ASSERT_TRUE(Vector2UInt16BinaryData::WriteVector(u, {65.535f, 0.f}));
    BinaryReader ur(u.Data());
    EXPECT_EQ(ur.ReadUInt16(), 65535);

    struct Bad {
        bool isSigned;
        Core::Vector2 v;
    };
    // Scaled by 1000 these give 40000 and -32769, outside -32768..32767, then -1 and 65536,
    // outside 0..65535. Two of them fail only in y, so x must not be written before y has been
    // checked.
    for (const Bad& b : {Bad{true, {40.f, 0.f}}, Bad{true, {0.f, -32.769f}}, Bad{false, {-0.001f, 1.f}},
                         Bad{false, {1.f, 65.536f}}}) {
        BinaryWriter fails;
        const bool ok = b.isSigned ? Vector2Int16BinaryData::WriteVector(fails, b.v)
                                   : Vector2UInt16BinaryData::WriteVector(fails, b.v);
        EXPECT_FALSE(ok) << b.v.x << ", " << b.v.y;
        EXPECT_EQ(fails.Error(), "you can't save Core::Vector2");
        EXPECT_EQ(fails.Length(), 0u) << "nothing is written before the check";
    }
}

TEST(BinaryFiles, RecordRoundTripsThroughAFile) {
    TempDir dir;
    const auto path = dir / "list.bin";
    ListBinaryData<UInt16BinaryDate, ByteBinaryDate> list({UInt16BinaryDate(9), UInt16BinaryDate(10)});
    ASSERT_TRUE(BinaryFileData::WriteToFile(path, list));
    ListBinaryData<UInt16BinaryDate, ByteBinaryDate> back;
    ASSERT_TRUE(BinaryFileData::ReadFromFile(path, back));
    ASSERT_EQ(back.GetValue().size(), 2u);
    EXPECT_EQ(back.GetValue()[1].GetValue(), 10);
    // Counts the folder's entries: list.bin must be the only one after the write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary left";
}

TEST(BinaryFiles, FailuresAreLoggedWithTheFileAndLeaveTheOldFile) {
    TempDir dir;
    LogCapture log;
    UInt16BinaryDate u;
    EXPECT_FALSE(BinaryFileData::ReadFromFile(dir / "missing.bin", u));
    EXPECT_TRUE(log.Contains((dir / "missing.bin").string()));

    const auto path = dir / "short.bin";
    // A one-byte file, while the record needs two.
    std::ofstream(path, std::ios::binary).put(1);
    EXPECT_FALSE(BinaryFileData::ReadFromFile(path, u));
    EXPECT_TRUE(log.Contains("short read"));

    // Whatever cannot be a record is refused before anything is read into memory.
    EXPECT_FALSE(BinaryFileData::ReadFromFile(dir.Path(), u));
    EXPECT_TRUE(log.Contains(dir.Path().string() + ": is a folder, not a binary data file"));
    // /dev/zero supplies bytes without end, so a reader with no size limit would never finish
    // here.
    EXPECT_FALSE(BinaryFileData::ReadFromFile("/dev/zero", u));
    EXPECT_TRUE(log.Contains("/dev/zero: larger than 64 MiB"));

    // Replaces the one-byte file with a full record, so the refused write that follows has
    // something to damage. 99 does not fit in four bits, so encoding fails and the stored 0x0102
    // must survive.
    ASSERT_TRUE(BinaryFileData::WriteToFile(path, UInt16BinaryDate(0x0102)));
    EXPECT_FALSE(BinaryFileData::WriteToFile(path, TwoNumberOneByte(99, 0)));
    ASSERT_TRUE(BinaryFileData::ReadFromFile(path, u));
    EXPECT_EQ(u.GetValue(), 0x0102) << "a refused write leaves the old file whole";
}

TEST(BinaryFiles, KeysArePlainFileNamesInTheDataFolder) {
    TempDir dir;
    BinaryStorgedData::SetFolder(dir.Path());
    EXPECT_EQ(BinaryStorgedData::GetPath("scores"), dir / "scores");
    LogCapture log;
    // Empty names, dot names and names with a separator are refused. GetPath answers with an empty
    // path, and writing or asking for such a key returns false.
    for (const char* bad : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_TRUE(BinaryStorgedData::GetPath(bad).empty()) << bad;
        EXPECT_FALSE(BinaryStorgedData::WriteToFile(bad, ByteBinaryDate(1))) << bad;
        EXPECT_FALSE(BinaryStorgedData::HasKey(bad)) << bad;
    }
    // The key "../escape" would have landed beside the temporary folder, so that place is checked
    // too.
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "escape"));
    EXPECT_FALSE(BinaryStorgedData::HasKey("scores"));
    EXPECT_TRUE(BinaryStorgedData::WriteToFile("scores", ByteBinaryDate(4)));
    EXPECT_TRUE(BinaryStorgedData::HasKey("scores"));
    ByteBinaryDate b;
    EXPECT_TRUE(BinaryStorgedData::ReadFromFile("scores", b));
    EXPECT_EQ(b.GetValue(), 4);
    BinaryStorgedData::SetFolder({});
}

TEST(BinaryFiles, StoredArrayPadsWithDefaultsAndPersists) {
    TempDir dir;
    BinaryStorgedData::SetFolder(dir.Path());
    using Arr = StoredBinaryArray<UInt16BinaryDate, uint16_t, ByteBinaryDate>;
    {
        // The inner scope ends this array's life before the second one is built, so the values
        // checked below must come from the file.
        Arr arr("stars");
        arr.Init(7);
        EXPECT_TRUE(BinaryStorgedData::HasKey("stars")) << "an empty list is written at once";
        EXPECT_EQ(arr.Count(), 0u);
        // Reading past the end gives the default without growing the list; otherwise the count
        // after SetValue(3, 100) would be 6, not 4.
        EXPECT_EQ(arr.GetValue(5), 7);
        // Setting index 3 of an empty list first fills 0 to 2 with the default 7, then stores 100,
        // giving four items.
        arr.SetValue(3, 100);
        EXPECT_EQ(arr.Count(), 4u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(arr.GetValue(i), 7) << i;
        EXPECT_EQ(arr.GetValue(3), 100);
        arr.SetValue(1, 2);
    }
    const auto path = dir / "stars";
    Arr again("stars");
    // A different default shows that Init keeps loaded items as they are: index 0 still reads 7,
    // not 0.
    again.Init(0);
    EXPECT_EQ(again.Count(), 4u);
    EXPECT_EQ(again.GetValue(1), 2);
    EXPECT_EQ(again.GetValue(3), 100);
    EXPECT_EQ(again.GetValue(0), 7) << "padding was stored with the old default";
    // With the file gone, a write would create it again. Its continued absence shows that SetValue
    // compared 100 with the value in memory and skipped the write.
    std::filesystem::remove(path);
    again.SetValue(3, 100);
    EXPECT_FALSE(std::filesystem::exists(path)) << "an equal value writes nothing";
    BinaryStorgedData::SetFolder({});
}
