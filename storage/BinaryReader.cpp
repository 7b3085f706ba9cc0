/*
 * Decodes little-endian values from a byte view, with one position and one failure flag shared by
 * the reads. Multi-byte reads fetch raw bytes through _take, which checks the flag and the
 * remaining length before copying, and fromLittle assembles them. Signed and float reads
 * reinterpret the unsigned result. The position never exceeds the view's size, which Remaining()
 * depends on for its subtraction.
 */
#include "storage/BinaryReader.h"

#include <bit>
#include <cstring>
#include <limits>

namespace Velbo {

namespace {
// Works by value, so the host's byte order does not matter: bytes 34 12 (hex) give 0x34 | 0x12 <<
// 8 = 0x1234. Each byte is widened to T before the shift, because shifting a plain int by up to 56
// bits would be undefined.
template <typename T> T fromLittle(const uint8_t* p) {
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<T>(v | (static_cast<T>(p[i]) << (8 * i)));
    return v;
}
} // namespace

// The view can be built from _owned because _owned is declared first and so is initialised first.
BinaryReader::BinaryReader(std::vector<uint8_t> data) : _owned(std::move(data)), _data(_owned) {}

// A reader owns its bytes exactly when _owned is non-empty; then _data views _owned.
BinaryReader::BinaryReader(const BinaryReader& other)
    : _owned(other._owned), _data(other._owned.empty() ? other._data : std::span<const uint8_t>(_owned)),
      _pos(other._pos), _failed(other._failed), _error(other._error) {}

BinaryReader::BinaryReader(BinaryReader&& other) noexcept {
    *this = std::move(other);
}

BinaryReader& BinaryReader::operator=(const BinaryReader& other) {
    // The copy is completed in a temporary before it is moved in, so a failed allocation leaves
    // this reader unchanged.
    if (this != &other) *this = BinaryReader(other);
    return *this;
}

BinaryReader& BinaryReader::operator=(BinaryReader&& other) noexcept {
    if (this == &other) return *this;
    // Must be read before the move, which empties other._owned.
    const bool owning = !other._owned.empty();
    _owned = std::move(other._owned);
    _data = owning ? std::span<const uint8_t>(_owned) : other._data;
    _pos = other._pos;
    _failed = other._failed;
    _error = std::move(other._error);
    // The source ends as an empty view at position 0; an old position over an empty view would
    // make Remaining() wrap.
    other._owned.clear();
    other._data = {};
    other._pos = 0;
    return *this;
}

bool BinaryReader::Seek(size_t position) {
    // The end itself is a valid position. Seeking works on a failed reader too, but does not clear
    // the failure.
    if (position > _data.size()) {
        Fail("seek to byte " + std::to_string(position) + " past the end (" + std::to_string(_data.size()) +
             " bytes)");
        return false;
    }
    _pos = position;
    return true;
}

void BinaryReader::Fail(std::string message) {
    if (_failed) return;
    _failed = true;
    _error = std::move(message);
}

// The position is kept, so reading resumes where the refused read began.
void BinaryReader::ClearError() {
    _failed = false;
    _error.clear();
}

bool BinaryReader::_take(void* out, size_t n) {
    if (_failed) return false;
    // Comparing with Remaining() cannot overflow, as _pos + n could for a huge n.
    if (n > Remaining()) {
        Fail("short read at byte " + std::to_string(_pos) + ": wanted " + std::to_string(n) + " bytes, " +
             std::to_string(Remaining()) + " left");
        return false;
    }
    // An empty view may have a null pointer, which memcpy must not get even for zero bytes.
    if (n > 0) std::memcpy(out, _data.data() + _pos, n);
    _pos += n;
    return true;
}

uint8_t BinaryReader::_readByteSlow() {
    uint8_t b = 0;
    return _take(&b, 1) ? b : 0;
}

int8_t BinaryReader::ReadSByte() {
    return static_cast<int8_t>(ReadByte());
}

bool BinaryReader::ReadBoolean() {
    return ReadByte() != 0;
}

uint16_t BinaryReader::ReadUInt16() {
    uint8_t b[2];
    return _take(b, 2) ? fromLittle<uint16_t>(b) : 0;
}

int16_t BinaryReader::ReadInt16() {
    return static_cast<int16_t>(ReadUInt16());
}

uint32_t BinaryReader::ReadUInt32() {
    uint8_t b[4];
    return _take(b, 4) ? fromLittle<uint32_t>(b) : 0;
}

int32_t BinaryReader::ReadInt32() {
    return static_cast<int32_t>(ReadUInt32());
}

uint64_t BinaryReader::ReadUInt64() {
    uint8_t b[8];
    return _take(b, 8) ? fromLittle<uint64_t>(b) : 0;
}

int64_t BinaryReader::ReadInt64() {
    return static_cast<int64_t>(ReadUInt64());
}

float BinaryReader::ReadSingle() {
    static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);
    // Bytes 00 00 80 3F form 0x3F800000, which is 1.0f; a failed read gives 0.0f.
    return std::bit_cast<float>(ReadUInt32());
}

std::vector<uint8_t> BinaryReader::ReadBytes(size_t count) {
    if (_failed) return {};
    // Checked before allocating, so a damaged count cannot request a huge buffer. The null target
    // is never written, since _take fails before its copy.
    if (count > Remaining()) {
        _take(nullptr, count); // records the failure
        return {};
    }
    std::vector<uint8_t> out(count);
    _take(out.data(), count);
    return out;
}

} // namespace Velbo
