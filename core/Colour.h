#pragma once
// The colour every look uses: RGBA floats 0..1, defaults opaque white. One type across the engine,
// so theme colours, particle colours and renderer tints mix without conversions.
#include <algorithm>
#include <cstdint>

#include "core/Math.h"

namespace Core {

using Colour = Color;

// 0..1 channel to a byte, clamped and rounded.
constexpr std::uint8_t ColourByte(float v) {
    const float c = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    return static_cast<std::uint8_t>(c * 255.f + 0.5f);
}

// Channel-wise product: a tint applied to a colour.
constexpr Colour Tint(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace Core
