/*
 * Tests the rendering of recipes to samples by measuring the result, since most sounds have no
 * exact waveform to compare with. Small helpers reduce a stretch of samples to one number, such as
 * energy, sign changes or brightness, and the tests compare these between stretches, channels or
 * recipes. Stretches are given in frames, mostly at 44100 a second, so their bounds follow from
 * the times in the recipe. Exact equality is kept for silence and for renders that must repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/audio/Synth.h"
#include "core/audio/tests/RecipeText.h"

namespace {

using AudioTest::Clip;
using Core::Audio::Pcm;
using Core::Audio::RenderClip;

// Sample of channel c at frame i, as -1..1.
double At(const Pcm& p, int i, int c = 0) {
    // Channels alternate within a frame, so in stereo frame 3 has its right sample at 3 * 2 + 1 =
    // 7. The index is widened before the multiplication.
    return p.samples[static_cast<size_t>(i) * p.channels + c] / 32767.0;
}

// Sum of squares over frames from up to but not including to. It is not divided by the length, so
// two results can only be set against each other when their stretches are about equally long.
double Energy(const Pcm& p, int from, int to, int c = 0) {
    double e = 0;
    for (int i = from; i < to; ++i)
        e += At(p, i, c) * At(p, i, c);
    return e;
}

// Sign changes of channel 0 over [from, to): twice the pitch of a plain tone.
int Crossings(const Pcm& p, int from, int to) {
    int n = 0;
    // Starts one past from, as each step looks back at the frame before; zero counts as positive.
    for (int i = from + 1; i < to; ++i)
        n += (At(p, i - 1) < 0) != (At(p, i) < 0);
    return n;
}

// Energy of the sample-to-sample differences over the energy: rises with the brightness.
double Brightness(const Pcm& p) {
    double d = 0, e = 0;
    for (int i = 1; i < p.frames(); ++i) {
        d += std::pow(At(p, i) - At(p, i - 1), 2);
        e += At(p, i) * At(p, i);
    }
    // Dividing by the energy takes the loudness out of the comparison. The clip must not be
    // silent, or this would divide zero by zero.
    return d / e;
}

int Peak(const Pcm& p) {
    int m = 0;
    for (auto s : p.samples)
        m = std::max(m, std::abs(static_cast<int>(s)));
    return m;
}

struct FrameCase {
    float length;
    int rate;
    int frames;
};

class SynthFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SynthFrames, AClipIsItsLengthInWholeFramesOfStereo) {
    const FrameCase& c = GetParam();
    const Pcm p = RenderClip(
        Clip(R"({"length": )" + std::to_string(c.length) + R"(, "layers": [{"wave": "sine", "freq": 440}]})"),
        c.rate);
    EXPECT_EQ(p.channels, 2);
    EXPECT_EQ(p.sampleRate, c.rate);
    EXPECT_EQ(p.frames(), c.frames);
    EXPECT_EQ(p.samples.size(), static_cast<size_t>(c.frames) * 2);
}

// Length times rate, in whole frames: 0.07 * 44100 is 3087, and 1.234 * 22050 = 27209.7 gives
// 27210, so the fraction is not simply cut off.
INSTANTIATE_TEST_SUITE_P(Lengths, SynthFrames,
                         ::testing::Values(FrameCase{0.07f, 44100, 3087}, FrameCase{0.5f, 48000, 24000},
                                           FrameCase{1.234f, 22050, 27210}, FrameCase{0.01f, 44100, 441}),
                         [](const auto& info) {
                             return std::to_string(info.param.frames) + "At" +
                                    std::to_string(info.param.rate);
                         });

TEST(Synth, SameRecipeSameBytesAndNoiseFollowsItsSeed) {
    const std::string noisy =
        R"({"length": 0.3, "layers": [{"wave": "noise", "bandpass": [500, 4000], "q": 2},
                                                               {"wave": "saw", "freq": [200, 90], "unison": [3, 20]}]})";
    const Pcm a = RenderClip(Clip(noisy), 44100);
    EXPECT_EQ(a.samples, RenderClip(Clip(noisy), 44100).samples);
    Core::Audio::ClipRecipe other = Clip(noisy);
    // Layer 0 is the noise; the saw keeps its seed, so the difference below comes from the noise
    // alone.
    other.layers[0].seed += 1;
    EXPECT_NE(a.samples, RenderClip(other, 44100).samples);
}

TEST(Synth, EffectsFadeToZeroAtBothEndsAndAreScaledToTheirPeak) {
    // A loud square that would start and stop at full level without the fades.
    const Pcm p = RenderClip(Clip(R"({"length": 0.2, "peak": 0.5, "layers": [
        {"wave": "square", "freq": 300, "env": [0.0005, 0, 1, 0], "gain": 4}]})"),
                             44100);
    EXPECT_EQ(p.samples.front(), 0);
    EXPECT_EQ(p.samples.back(), 0);
    // The gain of 4 does not make the clip louder than asked: the finished mix is scaled to its
    // peak, here 16383.5.
    EXPECT_NEAR(Peak(p), 0.5 * 32767, 2);
}

TEST(Synth, PeakNeverReachesFullScaleWhateverTheRecipeAsks) {
    const Pcm p = RenderClip(Clip(R"({"length": 0.2, "peak": 0.95, "layers": [
        {"wave": "square", "freq": 100, "gain": 8, "drive": 20, "env": [0.001, 0, 1, 0.01]}]})"),
                             44100);
    // Half scale would not test much, so the recipe asks for 0.95 and overdrives the layer
    // heavily; the extra 1 is for rounding.
    EXPECT_LE(Peak(p), 32767 * 0.95 + 1);
}

TEST(Synth, SilenceStaysSilentInsteadOfBeingBlownUp) {
    const Pcm p =
        RenderClip(Clip(R"({"length": 0.1, "layers": [{"wave": "sine", "freq": 440, "gain": 0}]})"), 44100);
    // A silent clip has no peak to scale up to the target, so it must stay at exactly zero.
    EXPECT_EQ(Peak(p), 0);
}

TEST(Synth, PitchAndSweepSetTheTone) {
    const Pcm steady = RenderClip(
        Clip(R"({"length": 1, "layers": [{"wave": "sine", "freq": "A4", "env": [0.01, 0, 1, 0.01]}]})"),
        44100);
    // Two sign changes per cycle at 440 Hz for 1 s; the slack of 4 covers the ends.
    EXPECT_NEAR(Crossings(steady, 0, 44100), 880, 4);
    const Pcm up = RenderClip(
        Clip(R"({"length": 1, "layers": [{"wave": "sine", "freq": [200, 800], "env": [0.01, 0, 1, 0.01]}]})"),
        44100);
    // An exponential sweep: 200 -> 400 Hz in the first half (144 cycles), 400 -> 800 Hz in the second.
    const double cycles = 200 / std::log(4.0);
    EXPECT_NEAR(Crossings(up, 0, 22050), 2 * cycles, 4);
    EXPECT_NEAR(Crossings(up, 22050, 44100), 4 * cycles, 4);
    const Pcm glideDown =
        RenderClip(Clip(R"({"length": 1, "layers": [{"wave": "triangle", "env": [0.01, 0, 1, 0.01],
        "glide": -12, "notes": [["A5", 0, 1]]}]})"),
                   44100);
    // The note falls an octave from 880 Hz, so the second half must hold fewer cycles than the
    // first.
    EXPECT_GT(Crossings(glideDown, 0, 22050), Crossings(glideDown, 22050, 44100));
}

TEST(Synth, FiltersShapeTheSpectrum) {
    // The filter's text is pasted into an otherwise fixed noise layer, so the three results differ
    // by the filter alone.
    auto bright = [](const char* filter) {
        return Brightness(RenderClip(
            Clip(std::string(R"({"length": 0.3, "layers": [{"wave": "noise", "env": [0.001, 0, 1, 0.01], )") +
                 filter + "}]}"),
            44100));
    };
    const double low = bright(R"("lowpass": 400)");
    const double band = bright(R"("bandpass": 2000, "q": 2)");
    const double high = bright(R"("highpass": 8000)");
    // Wide margins, as noise gives no exact value: the order of the three is what counts.
    EXPECT_LT(low * 5, band);
    EXPECT_LT(band * 2, high);
}

TEST(Synth, PanPlacesALayerBetweenTheSpeakers) {
    const Pcm left =
        RenderClip(Clip(R"({"length": 0.2, "layers": [{"wave": "sine", "freq": 300, "pan": -1}]})"), 44100);
    EXPECT_GT(Energy(left, 0, left.frames(), 0), 1.0);
    // Hard left leaves the right channel all but empty; the line above makes sure there was a
    // sound to place at all.
    EXPECT_LT(Energy(left, 0, left.frames(), 1), 1e-6);
    const Pcm centre =
        RenderClip(Clip(R"({"length": 0.2, "layers": [{"wave": "sine", "freq": 300}]})"), 44100);
    EXPECT_NEAR(Energy(centre, 0, centre.frames(), 0), Energy(centre, 0, centre.frames(), 1), 1e-3);
}

TEST(Synth, LayersSoundOnlyInTheirTimeAndEnvelopesDecay) {
    const Pcm p = RenderClip(Clip(R"({"length": 1, "layers": [
        {"wave": "sine", "freq": 500, "start": 0.5, "env": [0.001, 0.3, 0, 0.05]}]})"),
                             44100);
    // The layer starts at 0.5 s, frame 22050; the stretch stops 50 frames short of it and must be
    // exactly zero.
    EXPECT_EQ(Energy(p, 0, 22000), 0.0);
    // The stretches are about equally long, at the start of the sound and from 0.18 s into it,
    // well down its 0.3 s decay to nothing.
    EXPECT_GT(Energy(p, 22050, 26000), 10 * Energy(p, 30000, 34000));
}

TEST(Synth, EchoRepeatsTheSoundAfterItsDelay) {
    // The outer brace is left open so that the echo can be added to the same recipe; each use
    // closes it.
    const std::string dry =
        R"({"length": 0.6, "layers": [{"wave": "sine", "freq": 800, "env": [0.001, 0.03, 0, 0.01], "length": 0.05}])";
    const Pcm noEcho = RenderClip(Clip(dry + "}"), 44100);
    const Pcm echo =
        RenderClip(Clip(dry + R"(, "echo": {"delay": 0.2, "feedback": 0.3, "mix": 0.5}})"), 44100);
    // The sound is over by 0.05 s, frame 2205, while the stretch starts at the echo's delay of 0.2
    // * 44100 = 8820 frames. Only a repeat can sound there.
    EXPECT_EQ(Energy(noEcho, 8820, 11000), 0.0);
    EXPECT_GT(Energy(echo, 8820, 11000, 0), 1.0);
}

TEST(Synth, TracksSentDryAreNotEchoed) {
    auto tail = [](const char* send) {
        const Core::Audio::SoundBank bank = AudioTest::Bank(std::string(R"({
            "instruments": {"tick": {"layers": [{"wave": "sine", "env": [0.001, 0.02, 0, 0.01]}]}},
            "music": {"m": {"bpm": 60, "beats": 2, "echo": {"delay": 0.25, "feedback": 0.2, "mix": 0.5},
                            "tracks": [{"instrument": "tick", "echo": )") +
                                                            send + R"(, "notes": "A5:0.1 r:1.9"}]}}})");
        const Pcm p = RenderClip(*bank.Find("m"), 44100);
        // At 60 bpm the tick's 0.1 beat is 0.1 s, and its first repeat comes 0.25 s after it, at
        // frame 11025, inside this stretch.
        return Energy(p, 8820, 44100); // from 0.2 s, after the tick
    };
    EXPECT_GT(tail("1"), 1.0);
    EXPECT_EQ(tail("0"), 0.0);
}

TEST(Synth, LoopsWrapTheirTailsToTheStartAndRunOnSeamlessly) {
    // A held note across the loop point: its second half must sound at the start of the loop.
    const Core::Audio::SoundBank bank = AudioTest::Bank(R"({
        "instruments": {"organ": {"layers": [{"wave": "sine", "env": [0.01, 0, 1, 0.3]}]}},
        "music": {"m": {"bpm": 120, "beats": 4, "tracks": [{"instrument": "organ", "gate": 1, "notes": "r:3 A4:1"}]}}})");
    const Pcm p = RenderClip(*bank.Find("m"), 44100);
    // 4 beats at 120 bpm are 2 s. The note starts on beat 3, frame 66150, and is held right up to
    // the end, so its 0.3 s release has nowhere to go but the first 13230 frames of the loop.
    ASSERT_EQ(p.frames(), 88200);
    EXPECT_GT(Energy(p, 0, 4410), 10.0);     // the release, wrapped
    EXPECT_EQ(Energy(p, 22050, 60000), 0.0); // the rest between
    // The last frame is followed by the first when the loop repeats, so this is the step heard
    // there. A full-scale 440 Hz sine moves at most 2 * pi * 440 / 44100 = 0.063 per frame.
    const double jump = std::fabs(At(p, p.frames() - 1) - At(p, 0));
    EXPECT_LT(jump, 0.08); // one step of a 440 Hz sine at this level, no click
}

} // namespace
