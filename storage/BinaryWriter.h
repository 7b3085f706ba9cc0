#pragma once
// Little-endian writer into a growable buffer that it owns. Writes go at the position and
// overwrite or extend the buffer; Seek() may move back (to patch an offset table) but never
// past the end. Writing itself cannot fail; encoders that meet a value they cannot store call
// Fail() before writing anything, and the first such failure is kept (Failed(), Error()).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Velbo {

class BinaryWriter {
  public:
    size_t Position() const { return _pos; }
    size_t Length() const { return _buf.size(); }
    const std::vector<uint8_t>& Data() const { return _buf; }
    // Hands the buffer over and leaves the writer empty (the error state is kept).
    std::vector<uint8_t> Take();

    // Moves to `position` (0..Length()); past the end fails and leaves the position as it was.
    bool Seek(size_t position);

    void WriteByte(uint8_t v);
    void WriteSByte(int8_t v);
    // One byte: 1 for true, 0 for false.
    void WriteBoolean(bool v);
    void WriteUInt16(uint16_t v);
    void WriteInt16(int16_t v);
    void WriteUInt32(uint32_t v);
    void WriteInt32(int32_t v);
    void WriteUInt64(uint64_t v);
    void WriteInt64(int64_t v);
    // IEEE 754 single, little-endian.
    void WriteSingle(float v);
    void WriteBytes(std::span<const uint8_t> bytes);

    bool Ok() const { return !_failed; }
    bool Failed() const { return _failed; }
    // The first failure; empty when Ok().
    const std::string& Error() const { return _error; }
    void Fail(std::string message);
    void ClearError();

  private:
    void _put(const void* bytes, size_t n);

    std::vector<uint8_t> _buf;
    size_t _pos = 0;
    bool _failed = false;
    std::string _error;
};

} // namespace Velbo
