#pragma once
// Little-endian reader over a byte buffer. It never reads past the end of its buffer: a read
// that does not fit answers 0 (or false), leaves the position where it was and marks the
// reader failed. The first failure is kept (Failed(), Error()) so a caller can read a whole
// record and check once at the end; later reads on a failed reader keep failing.
//
// The reader either views memory owned by the caller (the caller keeps it alive and
// unchanged) or owns a copy (constructed from a vector). Copying or moving an owning reader
// keeps the view pointing at its own copy.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace Velbo {

class BinaryReader {
  public:
    BinaryReader() = default;
    // Views `data`; the caller keeps it alive for the reader's lifetime.
    explicit BinaryReader(std::span<const uint8_t> data) : _data(data) {}
    // Owns `data`.
    explicit BinaryReader(std::vector<uint8_t> data);

    BinaryReader(const BinaryReader& other);
    BinaryReader(BinaryReader&& other) noexcept;
    BinaryReader& operator=(const BinaryReader& other);
    BinaryReader& operator=(BinaryReader&& other) noexcept;

    size_t Position() const { return _pos; }
    size_t Length() const { return _data.size(); }
    size_t Remaining() const { return _data.size() - _pos; }
    std::span<const uint8_t> Data() const { return _data; }

    // Moves to `position` (0..Length()); past the end fails and leaves the position as it was.
    bool Seek(size_t position);

    // The common cases of ReadByte and ReadBytes are inline: loaders read hundreds of records.
    uint8_t ReadByte() {
        if (!_failed && _pos < _data.size()) return _data[_pos++];
        return _readByteSlow();
    }
    int8_t ReadSByte();
    // One byte; any non-zero byte is true.
    bool ReadBoolean();
    uint16_t ReadUInt16();
    int16_t ReadInt16();
    uint32_t ReadUInt32();
    int32_t ReadInt32();
    uint64_t ReadUInt64();
    int64_t ReadInt64();
    // IEEE 754 single, little-endian.
    float ReadSingle();
    // Fills `out` completely or, when fewer bytes remain, fails and reads nothing.
    bool ReadBytes(std::span<uint8_t> out) {
        if (_failed || out.size() > Remaining()) return _take(out.data(), out.size());
        if (!out.empty()) std::memcpy(out.data(), _data.data() + _pos, out.size());
        _pos += out.size();
        return true;
    }
    // `count` bytes, or an empty vector (and a failure) when fewer remain.
    std::vector<uint8_t> ReadBytes(size_t count);

    bool Ok() const { return !_failed; }
    bool Failed() const { return _failed; }
    // The first failure, e.g. "short read at byte 12: wanted 2 bytes, 1 left"; empty when Ok().
    const std::string& Error() const { return _error; }
    // Marks the reader failed with the caller's own message (kept only if it is the first).
    void Fail(std::string message);
    void ClearError();

  private:
    // Copies `n` bytes at the position into `out` and advances, or fails.
    bool _take(void* out, size_t n);
    uint8_t _readByteSlow();

    std::vector<uint8_t> _owned;
    std::span<const uint8_t> _data;
    size_t _pos = 0;
    bool _failed = false;
    std::string _error;
};

} // namespace Velbo
