/*
 * Each encoder reads into a local and stores it only if the reader has not failed, because the 0
 * from a failed read is also a valid value. A reader that had failed earlier makes Read answer
 * false too. Of the writes, only packing two numbers into one byte can be refused.
 */
#include "storage/BinaryValueData.h"

#include <string>

namespace Velbo::Storage {

bool BoolBinaryDate::Read(BinaryReader& reader) {
    const uint8_t b = reader.ReadByte();
    if (reader.Failed()) return false;
    _value = b != 0;
    return true;
}

bool BoolBinaryDate::Write(BinaryWriter& writer) const {
    writer.WriteBoolean(_value);
    return true;
}

bool ByteBinaryDate::Read(BinaryReader& reader) {
    const uint8_t b = reader.ReadByte();
    if (reader.Failed()) return false;
    _value = b;
    return true;
}

bool ByteBinaryDate::Write(BinaryWriter& writer) const {
    writer.WriteByte(_value);
    return true;
}

bool UInt16BinaryDate::Read(BinaryReader& reader) {
    const uint16_t v = reader.ReadUInt16();
    if (reader.Failed()) return false;
    _value = v;
    return true;
}

bool UInt16BinaryDate::Write(BinaryWriter& writer) const {
    writer.WriteUInt16(_value);
    return true;
}

bool TwoNumberOneByte::Read(BinaryReader& reader) {
    const uint8_t b = reader.ReadByte();
    if (reader.Failed()) return false;
    // Byte 0xA3 gives 10 and 3.
    _value = {static_cast<uint8_t>(b >> 4), static_cast<uint8_t>(b & 0x0F)};
    return true;
}

bool TwoNumberOneByte::Write(BinaryWriter& writer) const {
    // Checked before any byte is written: a second number of 16 would otherwise set the lowest bit
    // of the first.
    if (_value[0] > 15 || _value[1] > 15) {
        writer.Fail("two numbers in one byte must be 0..15, got " + std::to_string(_value[0]) + " and " +
                    std::to_string(_value[1]));
        return false;
    }
    writer.WriteByte(static_cast<uint8_t>((_value[0] << 4) | _value[1]));
    return true;
}

} // namespace Velbo::Storage
