/*
 * Synthesises a clip recipe into 16-bit stereo samples. RenderClip adds the layers one by one to a
 * float buffer, mixes in the echo, folds a loop's tail onto its start or fades an effect's ends,
 * and last scales the result to the recipe's peak. Within a layer each frame passes from
 * oscillator or noise through the filters, envelope and drive to the panned output. Phases, filter
 * memory and noise state are local to one layer's rendering; the only shared data is a constant
 * sine table.
 */
#include "core/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Random.h"

namespace Core::Audio {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr float kFadeIn = 0.0015f; // seconds
constexpr float kFadeOut = 0.008f;

// Smooths the jump of a saw or square edge (band-limits it well enough for game sounds).
float PolyBlep(float t, float dt) {
    // t is the phase and dt its step per frame, so this is the frame just after the edge. The
    // correction runs from -1 at the edge to 0 one step later; the branch below mirrors it, rising
    // from 0 to 1 just before the edge.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// A second-order filter. Set replaces only the coefficients and leaves the memory in _z1 and _z2,
// so a moving cutoff does not restart the filter. Before the first Set it passes its input through
// unchanged.
class Biquad {
  public:
    void Set(Filter::Kind kind, float cutoff, float q, float rate) {
        // Keeps the cutoff below half the sample rate, where the formulas stop being meaningful:
        // at 44100 Hz the limit is 19845 Hz.
        const float f = std::clamp(cutoff, 10.f, rate * 0.45f);
        const float w = kTwoPi * f / rate;
        const float cw = std::cos(w), sw = std::sin(w);
        const float alpha = sw / (2.f * std::max(q, 0.05f));
        float b0, b1, b2;
        switch (kind) {
        case Filter::Kind::LowPass:
            b0 = (1.f - cw) / 2.f, b1 = 1.f - cw, b2 = (1.f - cw) / 2.f;
            break;
        case Filter::Kind::HighPass:
            b0 = (1.f + cw) / 2.f, b1 = -(1.f + cw), b2 = (1.f + cw) / 2.f;
            break;
        default: // band pass, 0 dB at the centre
            b0 = alpha, b1 = 0.f, b2 = -alpha;
            break;
        }
        const float a0 = 1.f + alpha;
        _b0 = b0 / a0, _b1 = b1 / a0, _b2 = b2 / a0;
        _a1 = -2.f * cw / a0, _a2 = (1.f - alpha) / a0;
    }
    float Run(float x) {
        const float y = _b0 * x + _z1;
        // _z1 must be updated first, since it needs the previous frame's _z2.
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return y;
    }

  private:
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0, _z1 = 0, _z2 = 0;
};

// Gives the level at t seconds into the layer. With attack 0.002, decay 0.1, sustain 0 and a
// longer gate, t = 0.052 is halfway through the decay: k = 0.5 and the level is 0.25.
float EnvelopeAt(const Envelope& e, float t, float gate) {
    auto held = [&](float u) {
        // With a zero attack or decay these strict tests fail, which also avoids dividing by zero.
        if (u < e.attack) return u / e.attack;
        u -= e.attack;
        if (u < e.decay) {
            const float k = 1.f - u / e.decay;
            return e.sustain + (1.f - e.sustain) * k * k; // a fast start, like a struck thing
        }
        return e.sustain;
    };
    if (t < gate) return held(t);
    // The release starts from the level reached at the gate, even in mid-attack, so a short note
    // does not jump.
    const float level = held(gate);
    const float r = t - gate;
    if (r >= e.release || e.release <= 0.f) return 0.f;
    const float k = 1.f - r / e.release;
    return level * k * k;
}

// sin(2 pi p) for p in [0, 1) from a table: the synthesiser's hottest call.
class SineTable {
  public:
    static constexpr int kSize = 4096;
    SineTable() {
        // One entry more than kSize, so that reading _v[i + 1] is valid for the last step too.
        for (int i = 0; i <= kSize; ++i)
            _v[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
    }
    float operator()(float p) const {
        const float x = p * kSize;
        const int i = std::clamp(static_cast<int>(x), 0, kSize - 1);
        const float frac = x - static_cast<float>(i);
        return _v[i] + (_v[i + 1] - _v[i]) * frac;
    }

  private:
    float _v[kSize + 1];
};
// Filled during static initialisation and only read afterwards, so rendering threads share it
// without a lock. Rendering from another file's static initialiser could run before it is filled.
const SineTable kSine;

float Oscillator(Wave w, float p, float dt, float duty) {
    switch (w) {
    case Wave::Sine:
        return kSine(p);
    case Wave::Saw:
        return 2.f * p - 1.f - PolyBlep(p, dt);
    case Wave::Square: {
        // q is the phase counted from the falling edge: with duty 0.25, p = 0.25 gives q = 0. That
        // edge steps down, so its correction is subtracted.
        float q = p + 1.f - duty;
        q -= std::floor(q);
        return (p < duty ? 1.f : -1.f) + PolyBlep(p, dt) - PolyBlep(q, dt);
    }
    case Wave::Triangle: {
        // The quarter shift makes the triangle start at 0 and rise like the sine: p = 0 gives 0, p
        // = 0.25 gives 1 and p = 0.75 gives -1. It has no jump to smooth.
        float q = p + 0.25f;
        q -= std::floor(q);
        return 1.f - 4.f * std::fabs(q - 0.5f);
    }
    case Wave::Noise:
        break;
    }
    return 0.f;
}

// Adds the layer to the stereo buffer `out` (which may run past the clip's end), and `send` times it
// to the echo's input `sent` when there is one.
void RenderLayer(const Layer& l, int rate, std::vector<float>& out, std::vector<float>* sent) {
    const int frames = static_cast<int>(out.size() / 2);
    const int first = std::max(0, FramesFor(l.start, rate));
    // A layer running past the buffer is cut there. For a loop the buffer was made long enough to
    // hold every layer's end.
    const int last = std::min(frames, FramesFor(l.End(), rate));
    if (last <= first) return;
    const float span = l.sweepTime > 0.f ? l.sweepTime : std::max(l.gate + l.env.release, 1e-4f);
    // Constant-power panning: the centre gives both sides a factor of 1, and hard left gives the
    // left side about 1.414 and the right side 0.
    const float panAngle = (std::clamp(l.pan, -1.f, 1.f) + 1.f) * std::numbers::pi_v<float> / 4.f;
    const float gl = l.gain * std::cos(panAngle) * std::numbers::sqrt2_v<float>;
    const float gr = l.gain * std::sin(panAngle) * std::numbers::sqrt2_v<float>;
    const int voices = std::max(1, l.voices);

    std::vector<float> phase(voices), ratio(voices);
    for (int v = 0; v < voices; ++v) {
        // Spreads the copies evenly about the pitch: three voices with a detune of 20 lie at -10,
        // 0 and 10 cents.
        const float spread = voices == 1 ? 0.f : (static_cast<float>(v) / (voices - 1) - 0.5f) * l.detune;
        ratio[v] = std::exp2(spread / 1200.f);
        phase[v] = voices == 1 ? 0.f : static_cast<float>(v) / voices; // copies do not start in phase
    }
    float fmPhase = 0.f;
    RandomSource noise(l.seed);
    // Starting at 1 makes the first frame of pitched noise draw a value instead of holding the
    // initial 0.
    float held = 0.f, holdPhase = 1.f;

    std::vector<Biquad> filters(l.filters.size());
    // Copies out of phase add up in power rather than amplitude, hence the square root.
    const float norm = 1.f / std::sqrt(static_cast<float>(voices));
    // Makes a full-level sample of 1 come out of the drive stage as 1 again.
    const float driveNorm = l.drive > 0.f ? 1.f / std::tanh(l.drive) : 1.f;

    // Pitch, vibrato and filter cutoffs move at a control rate of one step per 16 frames (0.4 ms).
    constexpr int kControl = 16;
    float f = l.freq.from, index = 0.f;
    const float invRate = 1.f / static_cast<float>(rate);
    for (int i = first; i < last; ++i) {
        const int k = i - first;
        const float t = static_cast<float>(k) * invRate;
        if ((k & (kControl - 1)) == 0) {
            const float x = std::min(t / span, 1.f);
            // At k == 0 each filter is set before it first runs; later only those with a moving
            // cutoff pay for new coefficients.
            for (size_t n = 0; n < filters.size(); ++n)
                if (k == 0 || l.filters[n].cutoff.Moves())
                    filters[n].Set(l.filters[n].kind, l.filters[n].cutoff.At(x), l.filters[n].q,
                                   static_cast<float>(rate));
            f = l.freq.At(x);
            if (l.vibratoDepth != 0.f)
                f *= std::exp2(l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t) / 12.f);
            if (l.fmRatio > 0.f) index = l.fmIndex.At(x);
        }

        float s = 0.f;
        if (l.wave == Wave::Noise) {
            // With a pitch, noise is held at that rate: a coarser, crunchier hiss.
            if (l.freq.from > 0.f) {
                // At 44100 Hz a pitch of 11025 adds 0.25 per frame, so each random value is held
                // for four frames.
                holdPhase += f * invRate;
                if (holdPhase >= 1.f) {
                    holdPhase -= std::floor(holdPhase);
                    held = noise.Range(-1.f, 1.f);
                }
                s = held;
            } else {
                s = noise.Range(-1.f, 1.f);
            }
        } else {
            // The index is in radians and the phase in cycles, hence the division. The offset is
            // added to a copy of the phase and never accumulates in it.
            const float mod = l.fmRatio > 0.f ? index * kSine(fmPhase) / kTwoPi : 0.f;
            const float dt0 = f * invRate;
            for (int v = 0; v < voices; ++v) {
                // The cap at half a cycle also guarantees that the single subtraction below brings
                // the phase back under 1.
                const float dt = std::min(dt0 * ratio[v], 0.5f);
                float p = phase[v] + mod;
                if (mod != 0.f) p -= std::floor(p);
                s += Oscillator(l.wave, p, dt, l.duty);
                phase[v] += dt;
                if (phase[v] >= 1.f) phase[v] -= 1.f;
            }
            s *= norm;
            if (l.fmRatio > 0.f) {
                fmPhase += dt0 * l.fmRatio;
                fmPhase -= std::floor(fmPhase);
            }
        }
        for (Biquad& b : filters)
            s = b.Run(s);
        // The envelope comes before the drive, so loud parts saturate more and the release grows
        // cleaner as it fades.
        s *= EnvelopeAt(l.env, t, l.gate);
        if (l.drive > 0.f) s = std::tanh(l.drive * s) * driveNorm;
        out[2 * i] += s * gl;
        out[2 * i + 1] += s * gr;
        if (sent) {
            (*sent)[2 * i] += s * gl * l.send;
            (*sent)[2 * i + 1] += s * gr * l.send;
        }
    }
}

bool HasEcho(const Echo& e) {
    return e.delay > 0.f && e.mix > 0.f;
}

// Repeats of `sent` (what the layers sent to the echo) mixed into buf. The feedback line is built
// in place in `sent` (line[i] = sent[i] + fb * line[i - d], and the wet signal is line[i - d]), so a
// music loop needs no third full-length buffer.
void ApplyEcho(const Echo& e, int rate, std::vector<float>& sent, std::vector<float>& buf) {
    const int frames = static_cast<int>(buf.size() / 2);
    // Slightly different delays per side give some width.
    const int d[2] = {std::max(1, FramesFor(e.delay, rate)), std::max(1, FramesFor(e.delay * 1.13f, rate))};
    // Must run forwards: the earlier frame already contains its own feedback, which is how one
    // repeat leads to the next. With feedback 0.5 an impulse of 1 leaves 1, 0.5 and 0.25 in the
    // line, one delay apart.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c) {
            const int j = i - d[c];
            if (j >= 0) sent[2 * i + c] += e.feedback * sent[2 * j + c];
        }
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c) {
            const int j = i - d[c];
            if (j >= 0) buf[2 * i + c] += e.mix * sent[2 * j + c];
        }
}

float Tail(const ClipRecipe& r) {
    float end = r.length;
    for (const Layer& l : r.layers)
        end = std::max(end, l.End());
    if (HasEcho(r.echo)) {
        // Until the repeats are 60 dB down.
        const float fb = std::clamp(r.echo.feedback, 0.01f, 0.95f);
        // Counts the repeats until the level falls to 0.001. Feedback 0.5 needs about 10, so a
        // delay of 0.25 s adds 0.25 * 1.13 * 10.97, about 3.1 s; 1.13 is the longer side's factor.
        end += r.echo.delay * 1.13f * (1.f + std::log(0.001f) / std::log(fb));
    }
    return end;
}

} // namespace

// From 100 to 400 the halfway value is 200 exponentially and 250 linearly. An end at or below 0
// has no usable ratio, so such a sweep is linear whatever the flag says.
float Sweep::At(float x) const {
    if (from == to) return from;
    if (exponential && from > 0.f && to > 0.f) return from * std::pow(to / from, x);
    return from + (to - from) * x;
}

int FramesFor(float seconds, int sampleRate) {
    return static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate));
}

Pcm RenderClip(const ClipRecipe& r, int rate) {
    const std::atomic<bool> never{false};
    return RenderClip(r, rate, never);
}

// Samples are stored only in the last step, so a cancelled call returns the rate and channel count
// with no samples.
Pcm RenderClip(const ClipRecipe& r, int rate, const std::atomic<bool>& cancel) {
    Pcm pcm;
    pcm.sampleRate = rate;
    pcm.channels = 2;
    const int frames = FramesFor(r.length, rate);
    if (frames <= 0) return pcm;
    // Loops render their tails past the end and fold them back onto the start.
    const int bufFrames = r.loop ? FramesFor(Tail(r), rate) + 1 : frames;
    std::vector<float> buf(static_cast<size_t>(bufFrames) * 2, 0.f);
    if (HasEcho(r.echo)) {
        std::vector<float> sent(buf.size(), 0.f);
        for (const Layer& l : r.layers) {
            if (cancel.load(std::memory_order_relaxed)) return pcm;
            RenderLayer(l, rate, buf, &sent);
        }
        ApplyEcho(r.echo, rate, sent, buf);
    } else {
        for (const Layer& l : r.layers) {
            if (cancel.load(std::memory_order_relaxed)) return pcm;
            RenderLayer(l, rate, buf, nullptr);
        }
    }
    if (r.loop) {
        // The modulus lets a tail longer than the loop wrap several times, and being even it keeps
        // left on left. With 100 frames, value 450 lands on 50. The echo is already mixed in, so
        // its repeats wrap too.
        for (size_t k = static_cast<size_t>(frames) * 2; k < buf.size(); ++k)
            buf[k % (static_cast<size_t>(frames) * 2)] += buf[k];
        buf.resize(static_cast<size_t>(frames) * 2);
    } else {
        // A quarter of the clip is the most either fade may take, so they cannot overlap. At 44100
        // Hz they are 66 and 353 frames long, but 25 each in a 100-frame clip.
        const int in = std::min(frames / 4, FramesFor(kFadeIn, rate));
        const int out = std::min(frames / 4, FramesFor(kFadeOut, rate));
        for (int i = 0; i < in; ++i) {
            const float g = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / in);
            buf[2 * i] *= g, buf[2 * i + 1] *= g;
        }
        for (int i = 0; i < out; ++i) {
            const float g = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / out);
            const int k = frames - 1 - i;
            buf[2 * k] *= g, buf[2 * k + 1] *= g;
        }
    }
    // Measured after folding and fading, since both change the loudest sample.
    float peak = 0.f;
    for (float s : buf)
        peak = std::max(peak, std::fabs(s));
    // A silent clip gets scale 0 instead of a division by zero.
    const float scale = peak > 0.f ? std::clamp(r.peak, 0.f, 0.98f) / peak : 0.f;
    pcm.samples.resize(buf.size());
    for (size_t k = 0; k < buf.size(); ++k)
        pcm.samples[k] =
            static_cast<std::int16_t>(std::clamp(std::lround(buf[k] * scale * 32767.f), -32767L, 32767L));
    return pcm;
}

} // namespace Core::Audio
