#pragma once
// Renders clip recipes to 16-bit PCM. Deterministic: the same recipe and rate give the same bytes
// (noise comes from a generator seeded by the recipe, never the game's or the looks' sources).
// Thread-safe: recipes are only read.
//
// A rendered clip is exactly round(length x rate) frames, interleaved stereo. Sound effects fade in
// and out over a few milliseconds, so they start and end at 0; loops keep their wrapped tails
// instead, so the last frame runs into the first. Every clip is scaled to its recipe's peak, which
// is below full scale, so nothing clips.
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/audio/SoundRecipe.h"

namespace Core::Audio {

struct Pcm {
    int sampleRate = 0;
    int channels = 2;
    std::vector<std::int16_t> samples; // interleaved
    int frames() const { return channels ? static_cast<int>(samples.size()) / channels : 0; }
    float seconds() const { return sampleRate ? static_cast<float>(frames()) / sampleRate : 0.f; }
};

int FramesFor(float seconds, int sampleRate);
Pcm RenderClip(const ClipRecipe& recipe, int sampleRate);
// The same, giving up (and answering no samples) once *cancel turns true; checked between layers.
Pcm RenderClip(const ClipRecipe& recipe, int sampleRate, const std::atomic<bool>& cancel);

} // namespace Core::Audio
