/*
 * Holds the sound recipes the game ships with to what its code expects of them. The bank is loaded
 * and rendered once for the whole suite, and the tests read those shared results, so none of them
 * may change the bank or the rendered clips. They check that each named clip exists, that levels,
 * lengths and ends are in order, that group variations differ, and that clips survive the trip
 * through a WAV file and the headless back end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/audio/SoundBank.h"
#include "core/audio/Wav.h"

namespace {

using Core::Audio::Pcm;
using Core::Audio::SoundBank;

std::string AssetsDir() {
    const char* env = std::getenv("VELBO_ASSETS_DIR");
    // An empty variable counts as unset; the fallback is relative, so it depends on the folder the
    // tests run from.
    return env && *env ? env : "assets";
}

// The shipped bank, loaded and rendered once for every test here.
class ShippedSounds : public ::testing::Test {
  protected:
    // Runs once before the first test. A failed load is only remembered here, and SetUp then
    // reports it in each test before its body can touch the null rendered pointer.
    static void SetUpTestSuite() {
        bank = new SoundBank;
        std::string error;
        loaded = bank->Load(AssetsDir(), error);
        loadError = error;
        // Rendered with 4 threads, which a later test relies on when it compares these clips with
        // ones rendered one by one.
        if (loaded)
            rendered = new std::map<std::string, Pcm, std::less<>>(Core::Audio::RenderBank(*bank, kRate, 4));
    }
    static void TearDownTestSuite() {
        delete bank;
        // Still null when the load failed, and deleting null does nothing.
        delete rendered;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests may use bank and
    // rendered without checking them.
    void SetUp() override { ASSERT_TRUE(loaded) << loadError; }

    static constexpr int kRate = 44100;
    static inline SoundBank* bank = nullptr;
    static inline std::map<std::string, Pcm, std::less<>>* rendered = nullptr;
    static inline bool loaded = false;
    static inline std::string loadError;
};

// Every clip the game's components name (sound player, flows, popups, map).
const char* const kGameClips[] = {"WhooshIn",
                                  "BalloonPop",
                                  "BoostCreate",
                                  "ColorballRay",
                                  "MultiColorballExplode",
                                  "Bomb",
                                  "Sparks",
                                  "BombAndBom",
                                  "Rocket",
                                  "RocketAndBombSpin",
                                  "WhoodBoxSmall",
                                  "WhoodBoxBig",
                                  "BulbOn",
                                  "BulbExploded",
                                  "CansExploded",
                                  "MagicStandHit",
                                  "MagicStandExploded",
                                  "JelyWarpExploded",
                                  "ToyLanding",
                                  "Bubble",
                                  "CoconutHit",
                                  "CoconutExploded",
                                  "StrongFish",
                                  "SpreadCreated",
                                  "SpreadExploded",
                                  "CastleSandHit",
                                  "CastleSandExploded",
                                  "OnOffOn",
                                  "OnOffOff",
                                  "OnOffExploded",
                                  "MakeBbl",
                                  "FallingAfterHitHit",
                                  "FallingAfterHitExploded",
                                  "OpenCloseExploded",
                                  "OpenCloseHit",
                                  "OpenCloseOpen",
                                  "OpenCloseClose",
                                  "MetalBoxExploded",
                                  "LevelWon",
                                  "LevelFailed",
                                  "FireworkLaunch",
                                  "FireworkExploded",
                                  "BstTrain",
                                  "BstHammer",
                                  "BstCol",
                                  "BstShuflle",
                                  "Party",
                                  "StarCollected",
                                  "StarHit",
                                  "CanPlay",
                                  "Click",
                                  "PopupIn",
                                  "WhooshAir",
                                  "RoyalBlastIn"};

TEST_F(ShippedSounds, EveryClipTheGameNamesHasARecipe) {
    for (const char* clip : kGameClips) {
        // Fatal when missing, because the next line reads the recipe through this pointer.
        const auto* r = bank->Find(clip);
        ASSERT_NE(r, nullptr) << clip;
        EXPECT_FALSE(r->loop) << clip << " is an effect, not music";
    }
    for (const char* group : {"Match", "CansHit", "Parrot"}) {
        // Checked first and fatally, since at() throws for a group that is not there.
        ASSERT_TRUE(bank->Groups().count(group)) << group;
        EXPECT_GE(bank->Groups().at(group).size(), 3u) << group << ": a group sounds varied";
    }
    for (const char* list : {"GameMusic", "MapMusic"})
        ASSERT_TRUE(bank->Playlists().count(list)) << list;
    EXPECT_GE(bank->Playlists().at("GameMusic").size(), 2u);
}

// Clip constants the rules and items already name in code, so a new one cannot go without a recipe.
TEST_F(ShippedSounds, EveryClipConstantInTheGameCodeHasARecipe) {
    // The raw string needs its own delimiter because the pattern itself holds a closing bracket
    // followed by a quote, which would end a plain one. The bracketed part captures the quoted
    // sound name, not the constant's.
    const std::regex constant(R"re(inline constexpr std::string_view \w+ = "(\w+)";)re");
    int found = 0;
    for (const char* file : {"gameplay/presentation/IGameSounds.h", "board/IItemPresentation.h"}) {
        std::ifstream in(file);
        // The paths are relative to the source tree, so a run from elsewhere skips the test
        // instead of failing it.
        if (!in) GTEST_SKIP() << file << " is not in this tree";
        std::stringstream text;
        text << in.rdbuf();
        // Needs a name of its own: the regex iterators point into this string, and a temporary
        // would be gone before the loop used them.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), constant), end; it != end; ++it, ++found) {
            const std::string name = (*it)[1];
            // A constant may name a single clip or a group of variations, so either one will do.
            EXPECT_TRUE(bank->Find(name) || bank->Groups().count(name))
                << file << " names \"" << name << "\"";
        }
    }
    // Guards against a pattern that no longer fits the headers: with no matches the loop above
    // would check nothing and still pass.
    EXPECT_GT(found, 30);
}

TEST_F(ShippedSounds, EveryClipIsHeardNeverClipsAndHasItsLength) {
    const auto lengths = bank->Lengths();
    for (const auto& [name, pcm] : *rendered) {
        const auto* r = bank->Find(name);
        double sum = 0;
        int peak = 0;
        // Both channels are taken together here, as the samples of a frame lie side by side.
        for (auto s : pcm.samples) {
            sum += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // Loudness relative to full scale: -40 dB is an RMS of 0.01, about 328 out of 32767. The
        // tiny term keeps log10 away from zero, so total silence gives -240 dB and a readable
        // failure instead of minus infinity.
        const double rmsDb = 20 * std::log10(std::sqrt(sum / pcm.samples.size()) / 32767 + 1e-12);
        EXPECT_GT(rmsDb, -40) << name << " is nearly silent";
        EXPECT_LE(peak, 0.95 * 32767) << name;
        // The render scales a clip to the peak its recipe asks for; for a peak of 0.5 that is
        // 16383.5, and the slack of 2 takes up the rounding to whole samples.
        EXPECT_NEAR(peak, r->peak * 32767, 2) << name;
        EXPECT_EQ(pcm.frames(), Core::Audio::FramesFor(r->length, kRate)) << name;
        // A length may differ from the rendered one by up to a frame, because the render holds
        // whole frames only.
        EXPECT_NEAR(lengths.at(name), pcm.seconds(), 1.0 / kRate) << name;
        if (r->loop) {
            // Seamless: the step from the last frame to the first is no bigger than the loop's own steps.
            double maxStep = 0;
            // Even indices are the left channel, so 2i and 2i-2 are the same channel one frame
            // apart; the largest such step is the measure for the jump at the loop point.
            for (int i = 1; i < pcm.frames(); ++i)
                maxStep = std::max(maxStep, std::fabs(double(pcm.samples[2 * i]) - pcm.samples[2 * i - 2]));
            EXPECT_LE(std::fabs(double(pcm.samples[2 * (pcm.frames() - 1)]) - pcm.samples[0]), maxStep)
                << name << " clicks at the loop point";
            EXPECT_GE(pcm.seconds(), 8.f) << name;
            EXPECT_LE(pcm.seconds(), 16.5f) << name;
        } else {
            // Starts and ends at rest: no click when it starts or is cut.
            for (int c = 0; c < 2; ++c) {
                // c picks the channel: samples 0 and 1 are the first frame, and the last two
                // samples are the final one.
                EXPECT_EQ(pcm.samples[c], 0) << name;
                EXPECT_EQ(pcm.samples[pcm.samples.size() - 2 + c], 0) << name;
            }
            EXPECT_LE(pcm.seconds(), 2.5f) << name << ": effects stay short";
        }
    }
}

TEST_F(ShippedSounds, TheHeadlessGameKnowsTheBanksLengthsAndGroups) {
    std::string error;
    // Tried before the good load, while the back end in place knows no clips, so the zero length
    // below shows that nothing was installed.
    EXPECT_FALSE(Core::Audio::UseHeadlessBank("/nonexistent", error));
    EXPECT_EQ(Core::Audio::ClipLength("LevelWon"), 0.f) << "a failed load leaves the back end as it was";
    ASSERT_TRUE(Core::Audio::UseHeadlessBank(AssetsDir(), error)) << error;
    EXPECT_FLOAT_EQ(Core::Audio::ClipLength("LevelWon"), bank->Lengths().at("LevelWon"));
    EXPECT_EQ(Core::Audio::Backend().GroupClips("Parrot"), bank->Groups().at("Parrot"));
    // A playlist is looked up through the same call as a group, so code that asks for a group's
    // clips can ask for music too.
    EXPECT_EQ(Core::Audio::Backend().GroupClips("GameMusic"), bank->Playlists().at("GameMusic"));
    // The back end is global; this takes the shipped bank out again for whatever test runs next.
    Core::Audio::SetBackend(nullptr);
}

TEST_F(ShippedSounds, RenderingIsTheSameBytesOnOneThreadAsOnMany) {
    for (const char* clip : {"Rocket", "Sparks", "Match3", "MusicGame1"}) {
        ASSERT_TRUE(rendered->count(clip)) << clip;
        // The left side is rendered here in one call, the right side came from the suite's 4
        // threads; any state shared between clips would show as a difference.
        EXPECT_EQ(Core::Audio::RenderClip(*bank->Find(clip), kRate).samples, rendered->at(clip).samples)
            << clip;
    }
}

TEST_F(ShippedSounds, VariationsOfAGroupSoundDifferent) {
    for (const auto& [group, clips] : bank->Groups()) {
        // A set keeps equal sample lists once, so two identical variations in a group of 3 would
        // leave 2 entries and fail the count below.
        std::set<std::vector<std::int16_t>> distinct;
        for (const std::string& c : clips)
            distinct.insert(rendered->at(c).samples);
        EXPECT_EQ(distinct.size(), clips.size()) << group;
    }
}

TEST_F(ShippedSounds, AWavFileHoldsTheClipAsRendered) {
    const std::string dir =
        std::getenv("VELBO_DATA_DIR") ? std::getenv("VELBO_DATA_DIR") : ::testing::TempDir();
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/Click.wav";
    std::string error;
    ASSERT_TRUE(Core::Audio::WriteWav(rendered->at("Click"), path, error)) << error;
    Pcm back;
    ASSERT_TRUE(Core::Audio::ReadWav(path, back, error)) << error;
    EXPECT_EQ(back.sampleRate, kRate);
    EXPECT_EQ(back.channels, 2);
    // Compared exactly, with no tolerance, since 16-bit samples written and read back must not be
    // rounded again.
    EXPECT_EQ(back.samples, rendered->at("Click").samples);
    // The folder does not exist, so the write has to fail, and the message has to start with the
    // path that was asked for.
    EXPECT_FALSE(Core::Audio::WriteWav(back, "/nonexistent/dir/x.wav", error));
    EXPECT_EQ(error, "/nonexistent/dir/x.wav: cannot be written");
}

} // namespace
