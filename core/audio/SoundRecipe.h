#pragma once
// What a clip is made of, as read from sounds.json: layers of oscillators or noise, each with its
// pitch sweep, envelope, filters and place in time. A music loop is a clip whose layers are its
// notes. Times are seconds, pitches Hz, gains linear.
#include <string>
#include <vector>

namespace Core::Audio {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A value that moves from `from` to `to` over a layer (exponentially by default).
struct Sweep {
    float from = 0.f;
    float to = 0.f;
    bool exponential = true;
    float At(float x) const; // x in 0..1
    bool Moves() const { return from != to; }
};

// Attack to full level, decay to the sustain level, held until the gate closes, then released.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.1f;
    float sustain = 0.f;
    float release = 0.02f;
};

struct Filter {
    enum class Kind { LowPass, HighPass, BandPass };
    Kind kind = Kind::LowPass;
    Sweep cutoff;
    float q = 0.7071f;
};

struct Layer {
    Wave wave = Wave::Sine;
    Sweep freq{440.f, 440.f};
    float sweepTime = 0.f; // 0: over the whole layer
    float duty = 0.5f;     // square waves
    Envelope env;
    float gain = 1.f;
    float pan = 0.f; // -1 left .. 1 right
    float start = 0.f;
    float gate = 0.f; // seconds from start until the release begins
    std::vector<Filter> filters;
    float vibratoRate = 0.f, vibratoDepth = 0.f; // Hz, semitones
    int voices = 1;                              // detuned copies
    float detune = 0.f;                          // cents between the outermost copies
    float fmRatio = 0.f;                         // sine layers: modulator at fmRatio x freq
    Sweep fmIndex;
    float drive = 0.f; // soft saturation
    float send = 1.f;  // how much of it the clip's echo repeats
    unsigned seed = 1; // noise

    float End() const { return start + gate + env.release; }
};

struct Echo {
    float delay = 0.f; // 0: none
    float feedback = 0.f;
    float mix = 0.f;
};

struct ClipRecipe {
    std::string name;
    float length = 0.f;
    float peak = 0.7f; // the rendered clip is scaled to this peak
    bool loop = false; // a music loop: what sounds past the end wraps to the start
    std::vector<Layer> layers;
    Echo echo;
};

} // namespace Core::Audio
