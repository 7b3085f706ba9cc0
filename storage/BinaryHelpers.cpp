/*
 * Packs small values into fixed-size fields: eight flags or two 4-bit numbers in one byte, and
 * floats as scaled 16-bit integers. The writers check every component before emitting any, so a
 * value out of range marks the writer as failed and leaves no partial field. Reading divides by
 * the factor that writing multiplied by, so both sides must use the same one.
 */
#include "storage/BinaryHelpers.h"

#include <cmath>
#include <optional>
#include <string>

namespace Velbo::Storage {

namespace {
// round(value × factor) with halves to even, when it lies in [lo, hi]; NaN never does.
std::optional<long> scaled(float value, float factor, long lo, long hi) {
    const float product = value * factor;
    // In the default rounding mode 2.5 becomes 2 and 7.5 becomes 8.
    const double r = std::nearbyint(static_cast<double>(product));
    // Written as a negated test because comparisons with NaN are false, which sends NaN to
    // nullopt. It must come before the cast, which is undefined for a double outside the range of
    // long.
    if (!(r >= static_cast<double>(lo) && r <= static_cast<double>(hi))) return std::nullopt;
    return static_cast<long>(r);
}

bool validFactor(float factor) {
    // Zero would make the reader divide by zero, and a negative factor would flip signs.
    return std::isfinite(factor) && factor > 0.f;
}
} // namespace

std::array<bool, 8> Bits8Falg::ReadVector(BinaryReader& reader) {
    // The lowest bit is flag 0, so the byte 5 sets flags 0 and 2.
    const uint8_t b = reader.ReadByte();
    std::array<bool, 8> flags{};
    for (size_t i = 0; i < 8; ++i)
        flags[i] = (b >> i) & 1u;
    return flags;
}

Core::Vector2Int Vect2IntToByte::ReadVector(BinaryReader& reader) {
    const uint8_t b = reader.ReadByte();
    // x is the high half of the byte and y the low half: 0x3A reads as (3, 10).
    return {b >> 4, b & 0x0F};
}

bool Vect2IntToByte::WriteVector(BinaryWriter& writer, Core::Vector2Int v) {
    // Each component has four bits; a y of 16 would spill into x.
    if (v.x < 0 || v.x > 15 || v.y < 0 || v.y > 15) {
        writer.Fail("a vector in one byte needs components 0..15, got (" + std::to_string(v.x) + ", " +
                    std::to_string(v.y) + ")");
        return false;
    }
    writer.WriteByte(static_cast<uint8_t>((v.x << 4) | v.y));
    return true;
}

float FloatAsUInt16::ReadFloat(BinaryReader& reader, float factor) {
    // Read before the factor is checked, so the number is consumed even when the factor is
    // refused.
    const uint16_t n = reader.ReadUInt16();
    if (!validFactor(factor)) {
        reader.Fail("float factor must be positive, got " + std::to_string(factor));
        return 0.f;
    }
    return static_cast<float>(n) / factor;
}

bool FloatAsUInt16::WriteFloat(BinaryWriter& writer, float value, float factor) {
    // With factor 100, 1.25 is stored as 125, while 700 is refused because 70000 is above 65535.
    const auto n = validFactor(factor) ? scaled(value, factor, 0, 0xFFFF) : std::nullopt;
    if (!n) {
        writer.Fail("float " + std::to_string(value) + " with factor " + std::to_string(factor) +
                    " does not fit an unsigned 16-bit number");
        return false;
    }
    writer.WriteUInt16(static_cast<uint16_t>(*n));
    return true;
}

Core::Vector2 Vector2Int16BinaryData::ReadVector(BinaryReader& reader) {
    const int16_t x = reader.ReadInt16();
    const int16_t y = reader.ReadInt16();
    // One check after both reads covers a failure in either, so a half-read vector is never
    // returned.
    if (reader.Failed()) return {};
    return {x / FACTOR, y / FACTOR};
}

bool Vector2Int16BinaryData::WriteVector(BinaryWriter& writer, Core::Vector2 v) {
    const auto x = scaled(v.x, FACTOR, -32768, 32767);
    const auto y = scaled(v.y, FACTOR, -32768, 32767);
    // Both components are scaled before this test, so x is not written when y does not fit.
    if (!x || !y) {
        writer.Fail("you can't save Core::Vector2");
        return false;
    }
    writer.WriteInt16(static_cast<int16_t>(*x));
    writer.WriteInt16(static_cast<int16_t>(*y));
    return true;
}

Core::Vector2 Vector2UInt16BinaryData::ReadVector(BinaryReader& reader) {
    const uint16_t x = reader.ReadUInt16();
    const uint16_t y = reader.ReadUInt16();
    if (reader.Failed()) return {};
    return {x / FACTOR, y / FACTOR};
}

bool Vector2UInt16BinaryData::WriteVector(BinaryWriter& writer, Core::Vector2 v) {
    // The lower bound is 0, so a negative component is refused unless it rounds to zero.
    const auto x = scaled(v.x, FACTOR, 0, 0xFFFF);
    const auto y = scaled(v.y, FACTOR, 0, 0xFFFF);
    if (!x || !y) {
        writer.Fail("you can't save Core::Vector2");
        return false;
    }
    writer.WriteUInt16(static_cast<uint16_t>(*x));
    writer.WriteUInt16(static_cast<uint16_t>(*y));
    return true;
}

} // namespace Velbo::Storage
