#pragma once
// Static helpers that pack small values into a few bytes. Readers answer zeros (and leave the
// reader failed) on a short read. Writers answer false, writing nothing, when the value does
// not fit its bytes; the writer then carries the reason.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Math.h"
#include "storage/BinaryReader.h"
#include "storage/BinaryWriter.h"

namespace Velbo::Storage {

// 8 booleans in one byte: element i is bit i (bit 0 = lowest).
struct Bits8Falg {
    static std::array<bool, 8> ReadVector(BinaryReader& reader);
    // Any indexable range of bools (array, vector<bool>, ...); elements past index 7 are dropped.
    template <typename Flags> static void WriteVector(BinaryWriter& writer, const Flags& flags) {
        uint8_t b = 0;
        size_t i = 0;
        for (bool f : flags) {
            if (i >= 8) break;
            if (f) b = static_cast<uint8_t>(b | (1u << i));
            ++i;
        }
        writer.WriteByte(b);
    }
};

// An integer vector with components 0..15 in one byte: x in the high 4 bits, y in the low 4.
struct Vect2IntToByte {
    static Core::Vector2Int ReadVector(BinaryReader& reader);
    static bool WriteVector(BinaryWriter& writer, Core::Vector2Int vector);
};

// A float as the unsigned 16-bit round(value × factor), halves to even; read back ÷ factor.
// The factor must be positive and finite.
struct FloatAsUInt16 {
    static float ReadFloat(BinaryReader& reader, float factor);
    static bool WriteFloat(BinaryWriter& writer, float value, float factor);
};

// A float vector as two signed 16-bit numbers round(component × 1000), x then y.
// Fails with "you can't save Core::Vector2" when a scaled component is outside -32768..32767.
struct Vector2Int16BinaryData {
    static constexpr float FACTOR = 1000.f;
    static Core::Vector2 ReadVector(BinaryReader& reader);
    static bool WriteVector(BinaryWriter& writer, Core::Vector2 vector);
};

// As Vector2Int16BinaryData with unsigned numbers: fails outside 0..65535.
struct Vector2UInt16BinaryData {
    static constexpr float FACTOR = 1000.f;
    static Core::Vector2 ReadVector(BinaryReader& reader);
    static bool WriteVector(BinaryWriter& writer, Core::Vector2 vector);
};

} // namespace Velbo::Storage
