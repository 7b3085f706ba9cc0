/*
 * Stores values as little-endian bytes in one growing buffer. The typed writes end in _put, which
 * overwrites or extends at the position and then advances it. The failure flag does not stop later
 * writes, so callers must check it before using the bytes.
 */
#include "storage/BinaryWriter.h"

#include <bit>
#include <cstring>
#include <limits>

namespace Velbo {

namespace {
// Emits the lowest byte first on any host: 0x1234 becomes 34 12 (hex).
template <typename T> void toLittle(T v, uint8_t* out) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}
} // namespace

std::vector<uint8_t> BinaryWriter::Take() {
    std::vector<uint8_t> out = std::move(_buf);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly; the position
    // returns to 0 to stay within the buffer.
    _buf.clear();
    _pos = 0;
    return out;
}

bool BinaryWriter::Seek(size_t position) {
    // Seeking to the end is allowed and appends; refusing anything beyond it keeps gaps out of the
    // buffer.
    if (position > _buf.size()) {
        Fail("seek to byte " + std::to_string(position) + " past the end (" + std::to_string(_buf.size()) +
             " bytes)");
        return false;
    }
    _pos = position;
    return true;
}

void BinaryWriter::Fail(std::string message) {
    if (_failed) return;
    _failed = true;
    _error = std::move(message);
}

void BinaryWriter::ClearError() {
    _failed = false;
    _error.clear();
}

void BinaryWriter::_put(const void* bytes, size_t n) {
    // An empty span may carry a null pointer, which must not reach memcpy.
    if (n == 0) return;
    // Grows only by the part that overhangs: 4 bytes at position 8 of a 10-byte buffer replace the
    // last 2 and extend it to 12.
    if (_pos + n > _buf.size()) _buf.resize(_pos + n);
    std::memcpy(_buf.data() + _pos, bytes, n);
    _pos += n;
}

void BinaryWriter::WriteByte(uint8_t v) {
    _put(&v, 1);
}
void BinaryWriter::WriteSByte(int8_t v) {
    WriteByte(static_cast<uint8_t>(v));
}
void BinaryWriter::WriteBoolean(bool v) {
    WriteByte(v ? 1 : 0);
}

void BinaryWriter::WriteUInt16(uint16_t v) {
    uint8_t b[2];
    toLittle(v, b);
    _put(b, 2);
}
void BinaryWriter::WriteInt16(int16_t v) {
    WriteUInt16(static_cast<uint16_t>(v));
}

void BinaryWriter::WriteUInt32(uint32_t v) {
    uint8_t b[4];
    toLittle(v, b);
    _put(b, 4);
}
void BinaryWriter::WriteInt32(int32_t v) {
    WriteUInt32(static_cast<uint32_t>(v));
}

void BinaryWriter::WriteUInt64(uint64_t v) {
    uint8_t b[8];
    toLittle(v, b);
    _put(b, 8);
}
void BinaryWriter::WriteInt64(int64_t v) {
    WriteUInt64(static_cast<uint64_t>(v));
}

void BinaryWriter::WriteSingle(float v) {
    static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);
    WriteUInt32(std::bit_cast<uint32_t>(v));
}

void BinaryWriter::WriteBytes(std::span<const uint8_t> bytes) {
    _put(bytes.data(), bytes.size());
}

} // namespace Velbo
