/*
 * Tests how recipe text becomes a sound bank: which texts are refused and with what message, how
 * pitches are read, and how clips, notes and music tracks are turned into layers. Layers are the
 * common form at the end of it, so most expected values are worked out by hand from the text in
 * semitones, beats and seconds. A table drives the refusals, each row being one broken recipe with
 * its full error. The last test follows lengths and groups on into the headless back end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/audio/SoundBank.h"
#include "core/audio/tests/RecipeText.h"

namespace {

using Core::Audio::SoundBank;

struct BadCase {
    const char* name;
    const char* json;
    const char* message; // the whole error after "test.json: "
};

class BadSounds : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSounds, AreRefusedWithOneMessageNamingTheFileAndThePlace) {
    const BadCase& c = GetParam();
    SoundBank bank;
    std::string error;
    // Fills the bank first, so that the check for emptiness at the end proves the refused text
    // cleared it and not just that nothing was added.
    ASSERT_TRUE(bank.Parse(R"({"clips": {"ok": {"length": 0.1, "layers": [{"wave": "sine", "freq": 440}]}}})",
                           "good.json", error));
    EXPECT_FALSE(bank.Parse(c.json, "test.json", error));
    // The whole message is compared, so any change of wording in the parser has to be made in the
    // table too.
    EXPECT_EQ(error, std::string("test.json: ") + c.message);
    EXPECT_TRUE(bank.ClipNames().empty()) << "a refused file leaves the bank empty";
}

// Each row is meant to break one rule, and its message shows the sum where there is one: a layer
// from 0.05 lasting 0.1 ends at 0.15 s, a note from 0.08 lasting 0.05 ends at 0.13 s, and a track
// of 2+1 beats lasts 3 of the loop's 4. Layers and tracks are counted from 1 in messages. The
// table has to stand above the instantiation that reads it.
const BadCase kBad[] = {
    {"UnknownTopKey", R"({"clip": {}})", R"(unknown key "clip")"},
    {"NoLength", R"({"clips": {"Pop": {"layers": []}}})", R"(clip "Pop": has no "length")"},
    {"NegativeLength", R"({"clips": {"Pop": {"length": -1, "layers": []}}})",
     R"(clip "Pop": "length" must be between 0.01 and 30 (is -1))"},
    {"NoLayers", R"({"clips": {"Pop": {"length": 0.1, "layers": []}}})",
     R"(clip "Pop": "layers" must be a list of one or more layers)"},
    {"BadWave", R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "sqare", "freq": 1}]}}})",
     R"(clip "Pop": layer 1: "wave" must be one of sine, square, triangle, saw, noise)"},
    {"MisspeltKey",
     R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "sine", "freq": 300}, {"wave": "sine", "freq": 300, "lenght": 1}]}}})",
     R"(clip "Pop": layer 2: unknown key "lenght")"},
    {"NoFreq", R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "saw"}]}}})",
     R"(clip "Pop": layer 1: has no "freq")"},
    {"BadNote", R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "saw", "freq": "H4"}]}}})",
     R"(clip "Pop": layer 1: "freq" must be Hz or a note name like "C5")"},
    {"ShortEnvelope",
     R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "sine", "freq": 300, "env": [0.1, 0.1]}]}}})",
     R"(clip "Pop": layer 1: "env" must be [attack, decay, sustain, release])"},
    {"LayerPastTheEnd",
     R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "sine", "freq": 300, "start": 0.05, "length": 0.1}]}}})",
     R"(clip "Pop": layer 1: ends at 0.15 s, after the clip's 0.1 s)"},
    {"NotePastTheEnd",
     R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "sine", "notes": [["C5", 0, 0.05], ["E5", 0.08, 0.05]]}]}}})",
     R"(clip "Pop": layer 1: ends at 0.13 s, after the clip's 0.1 s)"},
    {"ReleaseLongerThanLayer",
     R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "sine", "freq": 300, "env": [0.001, 0, 1, 0.2]}]}}})",
     R"(clip "Pop": layer 1: release is longer than the layer)"},
    {"FmOnSaw",
     R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "saw", "freq": 300, "fm": [2, 1]}]}}})",
     R"(clip "Pop": layer 1: "fm" needs a sine wave)"},
    {"LikeUnknown", R"({"clips": {"Pop2": {"like": "Pop", "pitch": 2}}})",
     R"(clip "Pop2": "like" must name another clip)"},
    {"GroupOfMissingClip", R"({"clips": {}, "groups": {"Match": ["Match1"]}})",
     R"(group "Match": no clip "Match1")"},
    {"PlaylistOfEffect",
     R"({"clips": {"Pop": {"length": 0.1, "layers": [{"wave": "sine", "freq": 1}]}}, "playlists": {"GameMusic": ["Pop"]}})",
     R"(playlist "GameMusic": no music loop "Pop")"},
    {"TrackTooShort", R"({"instruments": {"i": {"layers": [{"wave": "sine"}]}},
        "music": {"Tune": {"bpm": 120, "beats": 4, "tracks": [{"instrument": "i", "notes": "C4:2 D4:2"}, {"instrument": "i", "notes": "C4:2 r:1"}]}}})",
     R"(music "Tune": track 2: lasts 3 beats, the loop 4)"},
    {"UnknownInstrument",
     R"({"music": {"Tune": {"bpm": 120, "beats": 4, "tracks": [{"instrument": "tuba", "notes": "C4:4"}]}}})",
     R"(music "Tune": track 1: no instrument "tuba")"},
    {"BadToken", R"({"instruments": {"i": {"layers": [{"wave": "sine"}]}},
        "music": {"Tune": {"bpm": 120, "beats": 4, "tracks": [{"instrument": "i", "notes": "C4:1 C4:x C4:2"}]}}})",
     R"(music "Tune": track 1: note "C4:x": beats and velocity must be numbers)"},
    {"PitchForDrum",
     R"({"instruments": {"kick": {"pitched": false, "layers": [{"wave": "sine", "freq": 60}]}},
        "music": {"Tune": {"bpm": 120, "beats": 1, "tracks": [{"instrument": "kick", "notes": "C2:1"}]}}})",
     R"(music "Tune": track 1: note "C2:1": an unpitched instrument plays "x")"},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Recipes, BadSounds, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadSoundsFile, NotJsonSaysSo) {
    SoundBank bank;
    std::string error;
    EXPECT_FALSE(bank.Parse("{\"clips\": ", "x/sounds.json", error));
    // Position 0 means the message starts with this text. Only the start is compared, because the
    // bracket goes on with details of the JSON error.
    EXPECT_EQ(error.rfind("x/sounds.json: not valid JSON (", 0), 0u) << error;
}

TEST(BadSoundsFile, MissingFileIsNamed) {
    SoundBank bank;
    std::string error;
    EXPECT_FALSE(bank.Load("/nonexistent/assets", error));
    // Load is given the folder and adds the file name itself, so the message shows the full path
    // it tried.
    EXPECT_EQ(error, "/nonexistent/assets/sounds.json: cannot be read");
}

struct PitchCase {
    const char* text;
    float hz; // 0: refused
};

class Pitches : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Pitches, NoteNamesAndHz) {
    // Starts at a value no case expects, so a call that reports success without setting it fails
    // the comparison.
    float hz = -1.f;
    const bool ok = Core::Audio::ParsePitch(GetParam().text, hz);
    if (GetParam().hz == 0.f) {
        EXPECT_FALSE(ok);
    } else {
        ASSERT_TRUE(ok);
        // The tolerance grows with the pitch, at one part in ten thousand: 0.044 Hz for A4 but
        // only 0.00275 Hz for A0.
        EXPECT_NEAR(hz, GetParam().hz, GetParam().hz * 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, Pitches,
                         ::testing::Values(PitchCase{"A4", 440.f}, PitchCase{"C4", 261.6256f},
                                           PitchCase{"C#5", 554.3653f}, PitchCase{"Bb3", 233.0819f},
                                           PitchCase{"A0", 27.5f}, PitchCase{"a5", 880.f},
                                           PitchCase{"1234.5", 1234.5f}, PitchCase{"H4", 0.f},
                                           PitchCase{"C", 0.f}, PitchCase{"C4x", 0.f}, PitchCase{"", 0.f},
                                           PitchCase{"0.5", 0.f}, PitchCase{"12kHz", 0.f}));

// The pitch is in semitones, so 12 doubles both ends of the sweep: 400 to 200 Hz becomes 800 to
// 400 Hz. Length is inherited, and a peak given in the variation replaces the base's.
TEST(SoundBankParse, VariationsAreTransposedCopiesWithTheirOwnNoise) {
    const SoundBank bank = AudioTest::Bank(R"({"clips": {
        "Pop": {"length": 0.2, "peak": 0.5, "layers": [{"wave": "sine", "freq": [400, 200]}, {"wave": "noise", "highpass": 3000}]},
        "PopUp": {"like": "Pop", "pitch": 12, "peak": 0.4}}})");
    const auto* base = bank.Find("Pop");
    const auto* up = bank.Find("PopUp");
    ASSERT_TRUE(base && up);
    EXPECT_FLOAT_EQ(up->length, base->length);
    EXPECT_FLOAT_EQ(up->peak, 0.4f);
    EXPECT_FLOAT_EQ(up->layers[0].freq.from, 800.f);
    EXPECT_FLOAT_EQ(up->layers[0].freq.to, 400.f);
    // With a shared seed both clips would carry the very same noise, since noise follows its seed.
    EXPECT_NE(up->layers[1].seed, base->layers[1].seed);
}

// A note reads as pitch, start, length and an optional velocity. The second one starts at 0.2 s
// and lasts 0.3 s, which just fits the clip's 0.5 s.
TEST(SoundBankParse, NotesBecomeOneLayerEachWithTheirGlideAndVelocity) {
    const auto clip =
        AudioTest::Clip(R"({"length": 0.5, "layers": [{"wave": "triangle", "gain": 0.5, "glide": 12,
        "env": [0.001, 0.05, 0, 0.02], "notes": [["A4", 0, 0.1], ["A5", 0.2, 0.3, 0.5]]}]})");
    ASSERT_EQ(clip.layers.size(), 2u);
    EXPECT_FLOAT_EQ(clip.layers[1].start, 0.2f);
    // The release counts as part of the note's length, so the held part is 0.3 - 0.02 = 0.28 s.
    EXPECT_FLOAT_EQ(clip.layers[1].gate, 0.28f);
    EXPECT_NEAR(clip.layers[1].freq.from, 880.f, 0.01f);
    // A glide of 12 semitones ends an octave up, at 880 * 2 Hz.
    EXPECT_NEAR(clip.layers[1].freq.to, 1760.f, 0.02f);
    // The layer's gain times the note's velocity: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(clip.layers[1].gain, 0.25f);
    EXPECT_NE(clip.layers[0].seed, clip.layers[1].seed);
}

TEST(SoundBankParse, MusicTracksTurnIntoTimedNotesOfTheirInstruments) {
    const SoundBank bank = AudioTest::Bank(R"({
        "instruments": {"keys": {"layers": [{"wave": "sine"}, {"wave": "triangle", "freq": 2, "gain": 0.5}]},
                        "kick": {"pitched": false, "layers": [{"wave": "sine", "freq": [150, 50]}]}},
        "music": {"Tune": {"bpm": 120, "beats": 4, "tracks": [
            {"instrument": "keys", "octave": 1, "gate": 0.5, "gain": 0.8, "notes": ["A3+C4:2 | r:1", "E4:1:0.5"]},
            {"instrument": "kick", "notes": "x:1, x:1, x:1, x:1"}]}},
        "playlists": {"GameMusic": ["Tune"]}})");
    const auto* tune = bank.Find("Tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->loop);
    EXPECT_TRUE(bank.IsMusic("Tune"));
    // At 120 bpm a beat is 0.5 s, so 4 beats last 2 s; the times below are worked out the same
    // way.
    EXPECT_FLOAT_EQ(tune->length, 2.f);
    // The keys play three notes, A3 and C4 as a chord and then E4, with two layers each; the kick
    // plays four hits of one layer. Layers 0 to 5 are therefore the keys and 6 to 9 the kick. The
    // rest adds no layer.
    ASSERT_EQ(tune->layers.size(), 3u * 2 + 4);
    // The chord's A3 an octave up, with the instrument's second layer an octave above that.
    EXPECT_NEAR(tune->layers[0].freq.from, 440.f, 0.01f);
    // In a pitched instrument a layer's freq multiplies the note's pitch, so 2 gives 440 * 2 Hz.
    EXPECT_NEAR(tune->layers[1].freq.from, 880.f, 0.01f);
    // The track's gain times the layer's: 0.8 * 0.5.
    EXPECT_FLOAT_EQ(tune->layers[1].gain, 0.4f);
    EXPECT_FLOAT_EQ(tune->layers[0].gate, 0.5f); // 2 beats of 0.5 s, half held
    const auto& e4 = tune->layers[4];
    // The chord takes 2 beats and the rest 1, so E4 falls on beat 3, at 3 * 0.5 s. The bar sign
    // takes no time, and the second string of notes carries on where the first stopped.
    EXPECT_FLOAT_EQ(e4.start, 1.5f);
    // The track's gain times the note's velocity, 0.8 * 0.5, in the instrument's first layer.
    EXPECT_FLOAT_EQ(e4.gain, 0.4f);
    // The drum keeps its own pitch.
    EXPECT_FLOAT_EQ(tune->layers[6].freq.from, 150.f);
    // The fourth hit, also on beat 3: each track counts its time from the start of the loop.
    EXPECT_FLOAT_EQ(tune->layers[9].start, 1.5f);
    EXPECT_EQ(bank.Playlists().at("GameMusic"), std::vector<std::string>{"Tune"});
}

TEST(SoundBankParse, LengthsAndGroupsReachTheHeadlessBackEnd) {
    const SoundBank bank = AudioTest::Bank(R"({"clips": {
        "A": {"length": 0.25, "layers": [{"wave": "sine", "freq": 300}]},
        "B": {"like": "A", "pitch": 1}}, "groups": {"Pair": ["A", "B"]}})");
    const auto backend = bank.MakeHeadlessBackend();
    // B gives no length of its own, so this is A's, unchanged by the pitch.
    EXPECT_FLOAT_EQ(backend->ClipLength("B"), 0.25f);
    EXPECT_EQ(backend->GroupClips("Pair"), (std::vector<std::string>{"A", "B"}));
    // A is a clip and not a group, and asking for it as a group gives an empty list, not a list of
    // one.
    EXPECT_TRUE(backend->GroupClips("A").empty());
}

} // namespace
