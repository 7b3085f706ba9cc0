/*
 * Round-trips the byte writer and reader and pins their failure rules. Values go into a writer,
 * its buffer passes to a reader through Take, and they come back in the order they were written.
 * The other cases cover a reader that runs short, seeking on both sides, and readers that own
 * their bytes while being copied, moved and reassigned.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "storage/BinaryReader.h"
#include "storage/BinaryWriter.h"

using Velbo::BinaryReader;
using Velbo::BinaryWriter;

TEST(BinaryStream, WritesLittleEndianAndReadsItBack) {
    BinaryWriter w;
    w.WriteByte(0xAB);
    w.WriteUInt16(0x1234);
    w.WriteInt16(-2);
    w.WriteUInt32(0xDEADBEEF);
    w.WriteInt32(-123456);
    w.WriteInt64(-5);
    w.WriteSingle(1.5f);
    w.WriteBoolean(true);
    // Low byte first: 0x1234 becomes 34 12, and -2 in 16 bits is 0xFFFE, so FE FF.
    const std::vector<uint8_t> head = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE};
    ASSERT_GE(w.Data().size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(w.Data().begin(), w.Data().begin() + head.size()), head);
    // The sizes add up to 26, which leaves no room for type tags or padding.
    EXPECT_EQ(w.Length(), 1u + 2 + 2 + 4 + 4 + 8 + 4 + 1);

    BinaryReader r(w.Take());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadInt32(), -123456);
    EXPECT_EQ(r.ReadInt64(), -5);
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryStream, ShortReadFailsWithoutMovingAndStaysFailed) {
    const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03};
    BinaryReader r{std::span<const uint8_t>(bytes)};
    EXPECT_EQ(r.ReadUInt16(), 0x0201);
    EXPECT_EQ(r.ReadUInt32(), 0u) << "only one byte left";
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Position(), 2u);
    EXPECT_EQ(r.Error(), "short read at byte 2: wanted 4 bytes, 1 left");
    EXPECT_EQ(r.ReadByte(), 0) << "a failed reader keeps failing";
    EXPECT_EQ(r.Position(), 2u);
    // Clearing the error keeps position 2, so the one byte left, 0x03, comes next.
    r.ClearError();
    EXPECT_EQ(r.ReadByte(), 0x03);
    EXPECT_TRUE(r.ReadBytes(5).empty());
    EXPECT_TRUE(r.Failed());
}

TEST(BinaryStream, SeekStaysInsideTheBuffer) {
    BinaryReader r(std::vector<uint8_t>{1, 2, 3, 4});
    // Position 4 of 4 is the end and is allowed; 5 is refused and leaves the position at 4.
    EXPECT_TRUE(r.Seek(4));
    EXPECT_FALSE(r.Seek(5));
    EXPECT_EQ(r.Position(), 4u);
    r.ClearError();
    ASSERT_TRUE(r.Seek(2));
    EXPECT_EQ(r.ReadUInt16(), 0x0403);

    BinaryWriter w;
    w.WriteUInt32(0);
    w.WriteByte(9);
    ASSERT_TRUE(w.Seek(0));
    w.WriteUInt16(0x0102); // patch in place
    EXPECT_EQ(w.Data(), (std::vector<uint8_t>{0x02, 0x01, 0, 0, 9}));
    EXPECT_FALSE(w.Seek(6));
}

TEST(BinaryStream, OwningReaderSurvivesCopyAndMove) {
    BinaryReader a(std::vector<uint8_t>{7, 8, 9});
    a.ReadByte();
    // The copy takes the position along with the bytes: 7 is already read, so b starts at 8.
    BinaryReader b = a;
    BinaryReader c = std::move(a);
    a = BinaryReader(std::vector<uint8_t>{1});
    EXPECT_EQ(b.ReadByte(), 8);
    EXPECT_EQ(c.ReadByte(), 8);
    EXPECT_EQ(c.ReadByte(), 9);
    EXPECT_EQ(a.ReadByte(), 1);
    BinaryReader d;
    d = b;
    EXPECT_EQ(d.ReadByte(), 9);
    EXPECT_TRUE(b.Ok() && c.Ok() && d.Ok());
}
