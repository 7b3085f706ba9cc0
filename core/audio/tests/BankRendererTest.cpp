/*
 * Checks that clips taken from a renderer match, sample for sample, what RenderClip gives for the
 * same recipe. The tests share one small bank and run with one thread and with three, so a result
 * that hung on the thread count would show. Further tests cover music loops put off until asked
 * for, a renderer dropped while busy, and a render whose cancel flag is already set.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "core/audio/BankRenderer.h"
#include "core/audio/tests/RecipeText.h"

namespace {

// Tune's notes add up to 2+2+2+2 = 8 beats, the loop's own length, or 4 s at 120 bpm; the parser
// refuses a track that falls short of its loop.
const char* kBank = R"({
    "clips": {"Pop": {"length": 0.1, "layers": [{"wave": "sine", "freq": [600, 200]}]},
              "Hiss": {"length": 0.3, "layers": [{"wave": "noise", "highpass": 3000}]}},
    "instruments": {"keys": {"layers": [{"wave": "triangle"}]}},
    "music": {"Tune": {"bpm": 120, "beats": 8, "tracks": [{"instrument": "keys", "notes": "C4:2 E4:2 G4:2 C5:2"}]}}})";

TEST(BankRenderer, GivesEveryClipAsRenderedAloneAndNothingForUnknownOnes) {
    const Core::Audio::SoundBank bank = AudioTest::Bank(kBank);
    for (int threads : {1, 3}) {
        Core::Audio::BankRenderer r(bank, 22050, threads);
        EXPECT_EQ(r.sampleRate(), 22050);
        for (const char* clip : {"Tune", "Pop", "Hiss"}) {
            const Core::Audio::Pcm* pcm = r.Wait(clip);
            ASSERT_NE(pcm, nullptr) << clip;
            EXPECT_TRUE(r.Ready(clip));
            EXPECT_EQ(pcm->samples, Core::Audio::RenderClip(*bank.Find(clip), 22050).samples)
                << clip << " on " << threads;
        }
        EXPECT_EQ(r.Wait("Nope"), nullptr);
        EXPECT_FALSE(r.Ready("Nope"));
        r.WaitAll();
    }
}

TEST(BankRenderer, LoopsOnDemandAreLeftOutUntilFirstAskedFor) {
    const Core::Audio::SoundBank bank = AudioTest::Bank(kBank);
    for (int threads : {1, 3}) {
        Core::Audio::BankRenderer r(bank, 22050, threads, /*loopsOnDemand=*/true);
        r.WaitAll();
        EXPECT_TRUE(r.Ready("Pop"));
        EXPECT_TRUE(r.Ready("Hiss"));
        EXPECT_FALSE(r.Ready("Tune")) << "on " << threads;
        const Core::Audio::Pcm* pcm = r.Wait("Tune");
        ASSERT_NE(pcm, nullptr);
        EXPECT_EQ(pcm->samples, Core::Audio::RenderClip(*bank.Find("Tune"), 22050).samples);
        EXPECT_EQ(r.Wait("Tune"), pcm); // rendered once, kept in place
        r.WaitAll();
    }
}

TEST(BankRenderer, DestroyedAtOnceWhileRenderingIsFine) {
    const Core::Audio::SoundBank bank = AudioTest::Bank(kBank);
    // Nothing waits for a clip here, so the destructor itself has to end the work; twenty rounds
    // let it do so at differing moments.
    for (int i = 0; i < 20; ++i)
        Core::Audio::BankRenderer r(bank, 44100, 2);
}

TEST(Synth, ACancelledRenderGivesNoSamples) {
    // Set before the render starts, so even a recipe with an audible layer must come back empty.
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(
        Core::Audio::RenderClip(
            AudioTest::Clip(R"({"length": 0.2, "layers": [{"wave": "sine", "freq": 300}]})"), 44100, cancel)
            .samples.empty());
}

} // namespace
