/*
 * Checks how an audio source starts, restarts, mutes and ends its voices, against a headless back
 * end that keeps time by engine frames. The fixture provides the clips Pop (0.5 s), Click (0.1 s)
 * and Tune (8 s), and each test gets a new back end. Tests drive the source, step the engine and
 * then compare the source's answers with the back end's voice count and volumes.
 */
#include <gtest/gtest.h>

#include "core/audio/AudioSource.h"
#include "core/audio/tests/AudioFixture.h"

namespace {

class AudioSourceTest : public AudioTest::WithHeadlessAudio {
  protected:
    // Runs one frame before each test body; since nothing plays yet, it uses up none of a clip's
    // length.
    AudioSourceTest() {
        node = root.CreateChild("sfx");
        src = node->AddComponent<Core::AudioSource>();
        engine.RunFrame();
    }
    Core::Node* node = nullptr;
    Core::AudioSource* src = nullptr;
};

TEST_F(AudioSourceTest, PlaysItsClipForTheClipsLength) {
    src->clip = "Pop";
    EXPECT_FLOAT_EQ(src->ClipLength(), 0.5f);
    EXPECT_FALSE(src->IsPlaying());
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    // Pop lasts 30 engine frames, so it still sounds after 29 and ends with the next one.
    engine.RunFrames(29);
    EXPECT_TRUE(src->IsPlaying());
    engine.RunFrame();
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, EmptyOrUnknownClipPlaysNothing) {
    for (const char* clip : {"", "Nope"}) {
        src->clip = clip;
        src->Play();
        EXPECT_FALSE(src->IsPlaying()) << clip;
        EXPECT_EQ(backend->PlayingCount(), 0) << clip;
        EXPECT_EQ(src->ClipLength(), 0.f) << clip;
    }
}

TEST_F(AudioSourceTest, PlayAgainRestartsInsteadOfStacking) {
    src->clip = "Pop";
    src->Play();
    engine.RunFrames(20);
    src->Play();
    EXPECT_EQ(backend->PlayingCount(), 1);
    // That makes 49 frames since the first Play, well past its 30; only a restarted voice can
    // still be sounding.
    engine.RunFrames(29);
    EXPECT_TRUE(src->IsPlaying()); // from the second start
    engine.RunFrame();
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsSoundBesideThePlayedClipAndStopEndsAll) {
    src->clip = "Tune";
    src->loop = true;
    src->Play();
    src->PlayOneShot("Pop");
    src->PlayOneShot("Pop", 0.5f);
    // One looping tune and two separate one-shots, even though both play the same clip.
    EXPECT_EQ(backend->PlayingCount(), 3);
    src->Play(); // restarts the tune only
    EXPECT_EQ(backend->PlayingCount(), 3);
    src->Stop();
    EXPECT_EQ(backend->PlayingCount(), 0);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, IsPlayingCoversOneShotsAlone) {
    src->PlayOneShot("Click");
    EXPECT_TRUE(src->IsPlaying());
    // Click's 0.1 s is 6 frames.
    engine.RunFrames(6);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutChangingTheTiming) {
    src->clip = "Pop";
    src->volume = 0.8f;
    src->mute = true;
    src->Play();
    const Core::VoiceId v = 1; // the first voice of a fresh back end
    EXPECT_EQ(backend->VolumeOf(v), 0.f);
    EXPECT_TRUE(src->IsPlaying());
    // A field change reaches the voice in the late phase.
    src->mute = false;
    // Writing the field alone changes nothing in the back end until a frame has run.
    EXPECT_EQ(backend->VolumeOf(v), 0.f);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(backend->VolumeOf(v), 0.8f);
    // The setters apply at once, to one-shots as well.
    src->PlayOneShot("Click", 0.5f);
    src->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(backend->VolumeOf(v), 0.6f);
    // A one-shot keeps its own scale under the source's volume: 0.5 * 0.6 = 0.3.
    EXPECT_FLOAT_EQ(backend->VolumeOf(v + 1), 0.3f);
    src->SetMute(true);
    EXPECT_EQ(backend->VolumeOf(v), 0.f);
    EXPECT_EQ(backend->VolumeOf(v + 1), 0.f);
    // With the frame run above this makes 29 of Pop's 30, so muting neither stopped nor lengthened
    // it.
    engine.RunFrames(28);
    EXPECT_TRUE(src->IsPlaying());
}

// Voice numbers start again in each back end, so the source's old number also names a stranger's
// voice in the new one. The source must neither report, stop nor change that voice.
TEST_F(AudioSourceTest, VoicesOfAReplacedBackEndAreForgottenNotAskedOfTheNewOne) {
    src->clip = "Tune";
    src->loop = true;
    src->Play(); // voice 1 of the first back end
    auto next = std::make_unique<Core::HeadlessAudioBackend>(Core::ClipLengths{{"Tune", 8.f}});
    Core::HeadlessAudioBackend* second = next.get();
    Core::Audio::SetBackend(std::move(next));
    const Core::VoiceId other = second->Play("Tune", true, 1.f); // also voice 1
    EXPECT_FALSE(src->IsPlaying());
    src->Stop();
    EXPECT_TRUE(second->IsPlaying(other));
    src->SetVolume(0.2f);
    EXPECT_FLOAT_EQ(second->VolumeOf(other), 1.f);
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    // The stranger's voice and the source's new one sound side by side.
    EXPECT_EQ(second->PlayingCount(), 2);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheNodeStopsIt) {
    src->clip = "Tune";
    src->loop = true;
    src->Play();
    node->SetActive(false);
    EXPECT_EQ(backend->PlayingCount(), 0);
    node->SetActive(true);
    src->Play();
    EXPECT_EQ(backend->PlayingCount(), 1);
    // This node is held by the test rather than made by its parent, so that it can be destroyed at
    // a chosen moment.
    auto owned = std::make_unique<Core::Node>("owned");
    owned->SetParent(&root);
    owned->AddComponent<Core::AudioSource>()->PlayOneShot("Tune");
    EXPECT_EQ(backend->PlayingCount(), 2);
    owned.reset();
    // Only the destroyed node's one-shot ended; the tune on the other node plays on.
    EXPECT_EQ(backend->PlayingCount(), 1);
}

} // namespace
