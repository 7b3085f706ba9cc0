/*
 * Tests the back end that makes no sound but still tracks which voices are playing, timed by
 * engine frames at 60 a second. The tests start voices, run the engine a counted number of frames
 * and ask what still plays, so the expected values are exact frame counts. The back end is reached
 * through a global slot, and each voice belongs to the engine that was current when it started.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/audio/tests/AudioFixture.h"

namespace {

using AudioTest::WithHeadlessAudio;

struct LengthCase {
    const char* clip;
    int lastPlayingFrame; // frames after Play during which it still plays
};

class HeadlessLength : public WithHeadlessAudio, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(HeadlessLength, PlaysForTheClipsLengthOfEngineTime) {
    const LengthCase& c = GetParam();
    // One frame goes by first, so the count must run from the moment of Play and not from the
    // engine's start.
    engine.RunFrame();
    const Core::VoiceId v = backend->Play(c.clip, false, 1.f);
    ASSERT_NE(v, 0u);
    int frames = 0;
    // The cap turns a voice that never ends into a failed count instead of a hung test.
    while (backend->IsPlaying(v) && frames < 10000) {
        engine.RunFrame();
        ++frames;
    }
    // The last pass of the loop ran the frame that ended the voice, so the last frame it still
    // played on is one less: Pop stops after 30 frames and was last heard at 29.
    EXPECT_EQ(frames - 1, c.lastPlayingFrame);
    // For Pop this is 30 / 60 = 0.5 s. One frame of slack is allowed because a voice can only be
    // seen to end on a whole frame.
    EXPECT_NEAR(frames / 60.0, backend->ClipLength(c.clip), 1.0 / 60.0 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Clips, HeadlessLength,
                         ::testing::Values(LengthCase{"Pop", 29}, LengthCase{"Click", 5},
                                           LengthCase{"Tune", 479}),
                         [](const auto& info) { return std::string(info.param.clip); });

TEST_F(WithHeadlessAudio, UnknownClipsDoNotPlayAndHaveNoLength) {
    EXPECT_EQ(backend->Play("Nope", false, 1.f), 0u);
    EXPECT_EQ(backend->Play("", true, 1.f), 0u);
    EXPECT_FALSE(backend->IsPlaying(0));
    EXPECT_FALSE(backend->IsPlaying(12345));
    EXPECT_EQ(backend->ClipLength("Nope"), 0.f);
    EXPECT_FALSE(backend->HasClip("Nope"));
    EXPECT_TRUE(backend->HasClip("Pop"));
}

TEST_F(WithHeadlessAudio, LoopPlaysUntilStopped) {
    const Core::VoiceId v = backend->Play("Click", true, 1.f);
    engine.RunFrames(600);
    EXPECT_TRUE(backend->IsPlaying(v));
    backend->Stop(v);
    EXPECT_FALSE(backend->IsPlaying(v));
    backend->Stop(v); // twice is harmless
}

TEST_F(WithHeadlessAudio, PauseFreezesVoicesAndResumeContinuesWhereTheyWere) {
    const Core::VoiceId v = backend->Play("Pop", false, 1.f); // 30 frames
    engine.RunFrames(20);
    backend->PauseAll(true);
    EXPECT_TRUE(backend->Paused());
    engine.RunFrames(300);
    EXPECT_TRUE(backend->IsPlaying(v));
    // Started while paused: waits with the others.
    const Core::VoiceId late = backend->Play("Click", false, 1.f);
    engine.RunFrames(60);
    EXPECT_TRUE(backend->IsPlaying(late));
    backend->PauseAll(false);
    // 20 frames before the pause and 9 after it make 29, the last on which Pop plays; the 360
    // paused frames must not count. Click ends on its 6th frame, so it is over as well by the end.
    engine.RunFrames(9);
    EXPECT_TRUE(backend->IsPlaying(v));
    engine.RunFrames(1);
    EXPECT_FALSE(backend->IsPlaying(v));
    EXPECT_FALSE(backend->IsPlaying(late));
}

TEST_F(WithHeadlessAudio, MuteKeepsTheTiming) {
    backend->SetMuted(true);
    EXPECT_TRUE(backend->Muted());
    const Core::VoiceId v = backend->Play("Pop", false, 0.7f);
    engine.RunFrames(29);
    EXPECT_TRUE(backend->IsPlaying(v));
    engine.RunFrames(1);
    EXPECT_FALSE(backend->IsPlaying(v));
}

TEST_F(WithHeadlessAudio, AVoiceAnswersOnlyForTheEngineItStartedOn) {
    const Core::VoiceId v = backend->Play("Tune", false, 1.f);
    {
        Core::Engine other; // current while it lives
        // The voice still has most of its 480 frames left, so only the change of current engine
        // can make this false.
        EXPECT_FALSE(backend->IsPlaying(v));
        const Core::VoiceId w = backend->Play("Tune", false, 1.f);
        EXPECT_TRUE(backend->IsPlaying(w));
    }
    // The inner engine is gone by now, so the first one has to be made current again before its
    // voices can be asked about.
    engine.MakeCurrent();
    EXPECT_TRUE(backend->IsPlaying(v));
}

TEST_F(WithHeadlessAudio, ManyShortPlaysDoNotPileUp) {
    for (int i = 0; i < 2000; ++i) {
        backend->Play("Click", false, 1.f);
        engine.RunFrame();
    }
    EXPECT_EQ(backend->PlayingCount(), 5); // started 1..5 frames ago
    EXPECT_LE(backend->KeptVoiceCount(), 256);
}

TEST(AudioBackendDefault, KnowsNoClipUntilOneIsInstalled) {
    // Clears whatever an earlier test left in the global slot; the test ends the same way, so its
    // own Pop does not reach later ones.
    Core::Audio::SetBackend(nullptr);
    EXPECT_EQ(Core::Audio::Backend().Play("Pop", false, 1.f), 0u);
    Core::Audio::SetBackend(std::make_unique<Core::HeadlessAudioBackend>(Core::ClipLengths{{"Pop", 0.5f}}));
    EXPECT_EQ(Core::Audio::ClipLength("Pop"), 0.5f);
    Core::Audio::SetBackend(nullptr);
    EXPECT_EQ(Core::Audio::ClipLength("Pop"), 0.f);
}

} // namespace
