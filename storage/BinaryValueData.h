#pragma once
// The small value encoders: one value each, read or written at the stream position.
// A short read answers false and leaves the value as it was.
#include <array>
#include <cstdint>

#include "storage/IBinaryData.h"

namespace Velbo::Storage {

// 1 byte: written as 0 or 1; any non-zero byte reads as true.
class BoolBinaryDate : public IValueBinaryData<bool> {
  public:
    BoolBinaryDate() = default;
    explicit BoolBinaryDate(bool v) : _value(v) {}
    const bool& GetValue() const override { return _value; }
    void SetValue(const bool& v) override { _value = v; }
    bool Read(BinaryReader& reader) override;
    bool Write(BinaryWriter& writer) const override;

  private:
    bool _value = false;
};

// 1 byte, unsigned.
class ByteBinaryDate : public IValueBinaryData<uint8_t>, public INumberData {
  public:
    ByteBinaryDate() = default;
    explicit ByteBinaryDate(uint8_t v) : _value(v) {}
    const uint8_t& GetValue() const override { return _value; }
    void SetValue(const uint8_t& v) override { _value = v; }
    int GetNumberValue() const override { return _value; }
    // Keeps the low 8 bits; check MaxNumberValue() first.
    void SetNumberValue(int v) override { _value = static_cast<uint8_t>(v); }
    int MaxNumberValue() const override { return 0xFF; }
    bool Read(BinaryReader& reader) override;
    bool Write(BinaryWriter& writer) const override;

  private:
    uint8_t _value = 0;
};

// 2 bytes, unsigned little-endian.
class UInt16BinaryDate : public IValueBinaryData<uint16_t>, public INumberData {
  public:
    UInt16BinaryDate() = default;
    explicit UInt16BinaryDate(uint16_t v) : _value(v) {}
    const uint16_t& GetValue() const override { return _value; }
    void SetValue(const uint16_t& v) override { _value = v; }
    int GetNumberValue() const override { return _value; }
    // Keeps the low 16 bits; check MaxNumberValue() first.
    void SetNumberValue(int v) override { _value = static_cast<uint16_t>(v); }
    int MaxNumberValue() const override { return 0xFFFF; }
    bool Read(BinaryReader& reader) override;
    bool Write(BinaryWriter& writer) const override;

  private:
    uint16_t _value = 0;
};

// Two numbers 0..15 in one byte: the first in the high 4 bits, the second in the low 4 bits.
// Writing a number above 15 fails instead of mixing the two.
class TwoNumberOneByte : public IValueBinaryData<std::array<uint8_t, 2>> {
  public:
    TwoNumberOneByte() = default;
    TwoNumberOneByte(uint8_t first, uint8_t second) : _value{first, second} {}
    const std::array<uint8_t, 2>& GetValue() const override { return _value; }
    void SetValue(const std::array<uint8_t, 2>& v) override { _value = v; }
    bool Read(BinaryReader& reader) override;
    bool Write(BinaryWriter& writer) const override;

  private:
    std::array<uint8_t, 2> _value{};
};

} // namespace Velbo::Storage
