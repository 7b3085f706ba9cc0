// Runs with SDL_AUDIODRIVER=dummy (set for every test binary): a real device open and mixing
// thread, no speaker.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/audio/SoundBank.h"
#include "platform/sdl/audio/SdlAudio.h"

namespace {

using namespace std::chrono_literals;

// A set but empty variable counts as unset. The fallback is relative, so it resolves against the
// directory the test binary runs in.
std::string AssetsDir() {
    const char* env = std::getenv("VELBO_ASSETS_DIR");
    return env && *env ? env : "assets";
}

// The lengths the shipped bank gives its clips.
float BankLength(const char* clip) {
    // Reads the bank afresh, apart from the back end under test. An unknown clip gives -1, while
    // ClipLength gives 0, so a misspelt name cannot make the two agree.
    Core::Audio::SoundBank bank;
    std::string error;
    EXPECT_TRUE(bank.Load(AssetsDir(), error)) << error;
    const auto lengths = bank.Lengths();
    auto it = lengths.find(clip);
    return it == lengths.end() ? -1.f : it->second;
}

// Polls until the voice stops, up to `limit`; answers whether it stopped.
bool StopsWithin(const Core::IAudioBackend& b, Core::VoiceId v, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (!b.IsPlaying(v)) return true;
        std::this_thread::sleep_for(5ms);
    }
    // One last look after the deadline, so a voice that ended during the final sleep still counts
    // as stopped.
    return !b.IsPlaying(v);
}

// Polls until the device is (or is not) mixing, up to `limit`.
bool DeviceBecomes(bool running, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (Velbo::SdlAudioDeviceRunning() == running) return true;
        std::this_thread::sleep_for(10ms);
    }
    return Velbo::SdlAudioDeviceRunning() == running;
}

// Each test gets its own back end. Destroying it joins its threads, closes the device and quits
// SDL audio, so no voice or idle state carries over to the next test.
class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = Velbo::CreateSdlAudioBackend(AssetsDir(), error);
        // Non-null does not prove a device is open: without one the factory answers a silent back
        // end.
        ASSERT_NE(backend, nullptr) << error;
    }
    std::string error;
    std::unique_ptr<Core::IAudioBackend> backend;
};

TEST_F(SdlAudio, OpensAndPlaysAClipToItsEnd) {
    EXPECT_FLOAT_EQ(backend->ClipLength("Click"), BankLength("Click"));
    const Core::VoiceId v = backend->Play("Click", false, 1.f);
    // Play answers 0 for an unknown clip or a failed chunk, and then there is no voice to follow.
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(backend->IsPlaying(v));
    // The device drains it in real time; generous for a loaded machine.
    EXPECT_TRUE(StopsWithin(*backend, v, 3000ms));
}

TEST_F(SdlAudio, StopEndsAVoiceAndLoopsPlayUntilStopped) {
    const Core::VoiceId loop = backend->Play("Click", true, 0.5f);
    const Core::VoiceId once = backend->Play("Bomb", false, 0.5f);
    std::this_thread::sleep_for(300ms); // past the click's length: only the loop keeps it going
    EXPECT_TRUE(backend->IsPlaying(loop));
    backend->Stop(once);
    // Stop drops the voice's channel entry under the lock, so the answer changes at once, without
    // waiting for the device thread.
    EXPECT_FALSE(backend->IsPlaying(once));
    backend->Stop(loop);
    EXPECT_FALSE(backend->IsPlaying(loop));
    // Stopping a voice twice must be harmless: the second call finds neither a pending entry nor a
    // channel for the id.
    backend->Stop(loop);
}

TEST_F(SdlAudio, PausedVoicesWaitAndResumeToTheirEnd) {
    const Core::VoiceId v = backend->Play("Click", false, 1.f);
    // Mix_Playing still counts a paused channel, which is why IsPlaying stays true below.
    backend->PauseAll(true);
    EXPECT_TRUE(backend->Paused());
    // A voice started during the pause takes a channel and is paused there straight away, so it
    // too must wait for the resume.
    const Core::VoiceId late = backend->Play("Click", false, 1.f);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(backend->IsPlaying(v));
    EXPECT_TRUE(backend->IsPlaying(late));
    backend->PauseAll(false);
    EXPECT_TRUE(StopsWithin(*backend, v, 3000ms));
    EXPECT_TRUE(StopsWithin(*backend, late, 3000ms));
}

TEST_F(SdlAudio, UnknownClipsPlayNothingAndGroupsComeFromTheBank) {
    EXPECT_EQ(backend->Play("Nope", false, 1.f), 0u);
    // Ids are handed out from 1 up, so 0 never names a voice.
    EXPECT_FALSE(backend->IsPlaying(0));
    EXPECT_EQ(backend->ClipLength("Nope"), 0.f);
    // The count is the content of the shipped bank: changing its Match group means changing this
    // number.
    EXPECT_EQ(backend->GroupClips("Match").size(), 4u);
    EXPECT_FALSE(backend->GroupClips("GameMusic").empty());
}

TEST_F(SdlAudio, MutingKeepsVoicesRunning) {
    // Muting sets channel volumes to 0 and halts nothing, so voices keep their place.
    backend->SetMuted(true);
    EXPECT_TRUE(backend->Muted());
    const Core::VoiceId v = backend->Play("MusicMap", true, 0.8f);
    EXPECT_TRUE(backend->IsPlaying(v));
    // While muted, the new volume is only stored; unmuting applies it to the channel. The test
    // checks that the voice survives this, not how loud it is.
    backend->SetVolume(v, 0.3f);
    backend->SetMuted(false);
    EXPECT_TRUE(backend->IsPlaying(v));
}

TEST_F(SdlAudio, MoreOverlappingPlaysThanChannelsAreDroppedNotFailed) {
    std::vector<Core::VoiceId> voices;
    // With 32 channels, the last 8 of 40 plays find none free. They still get an id, since it is
    // issued before the channel is asked for, but IsPlaying is false for them. The exact count
    // below needs the clip to outlast this loop.
    for (int i = 0; i < 40; ++i)
        voices.push_back(backend->Play("LevelWon", false, 0.1f));
    int playing = 0;
    for (Core::VoiceId v : voices) {
        EXPECT_NE(v, 0u);
        playing += backend->IsPlaying(v);
    }
    EXPECT_EQ(playing, 32);
}

TEST_F(SdlAudio, TheDeviceSleepsAfterSilenceAndAPlayWakesItWithItsTimingKept) {
    // The idle watch looks about every 250 ms and closes the device after 1000 ms of quiet, so
    // roughly 1.25 s is expected and 3 s leaves room.
    EXPECT_TRUE(DeviceBecomes(false, 3000ms)) << "nothing has played since the device opened";
    const float length = BankLength("LevelWon");
    // Taken before Play, so the time to reopen the device only adds to the measured span and
    // cannot break the lower bound.
    const auto start = std::chrono::steady_clock::now();
    const Core::VoiceId v = backend->Play("LevelWon", false, 1.f);
    // Right after the device stopped its close may still be under way: the voice waits for it.
    EXPECT_TRUE(DeviceBecomes(true, 1000ms)) << "woken by the play";
    EXPECT_TRUE(backend->IsPlaying(v));
    ASSERT_TRUE(StopsWithin(*backend, v, 5000ms));
    // Played out in real time: a device still asleep would never end it, a skipped start ends it early.
    EXPECT_GE(std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count(), 0.9f * length);
    EXPECT_TRUE(DeviceBecomes(false, 3000ms)) << "asleep again once it is over";
}

TEST_F(SdlAudio, AVoiceKeepsTheDeviceAwakeAndFocusPausedVoicesDoNot) {
    const Core::VoiceId loop = backend->Play("Click", true, 0.2f);
    std::this_thread::sleep_for(1500ms); // longer than the idle delay
    EXPECT_TRUE(Velbo::SdlAudioDeviceRunning());
    // Paused voices count as quiet but still hold their channels, so the device is paused rather
    // than closed and the loop survives.
    backend->PauseAll(true);
    EXPECT_TRUE(DeviceBecomes(false, 3000ms));
    EXPECT_TRUE(backend->IsPlaying(loop));
    backend->PauseAll(false);
    // No polling here: PauseAll restarts the device before it returns.
    EXPECT_TRUE(Velbo::SdlAudioDeviceRunning()) << "resuming a voice wakes the device";
    backend->Stop(loop);
    EXPECT_TRUE(DeviceBecomes(false, 3000ms));
    // With the device closed, PauseAll only records the flag and leaves the mixer alone.
    backend->PauseAll(true);
    backend->PauseAll(false);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(Velbo::SdlAudioDeviceRunning()) << "nothing to resume: it stays asleep";
}

TEST_F(SdlAudio, AMusicLoopStartsOnceRenderedUnlessStoppedBefore) {
    const Core::VoiceId stopped = backend->Play("MusicGame1", true, 0.5f);
    // Until the loop is rendered both voices wait as pending entries for the same clip, each with
    // its own starter thread. The first thread to finish starts every entry left for that clip and
    // the other finds none.
    const Core::VoiceId kept = backend->Play("MusicGame1", true, 0.5f);
    EXPECT_TRUE(backend->IsPlaying(stopped)) << "playing from Play on, rendered or not";
    backend->Stop(stopped);
    EXPECT_FALSE(backend->IsPlaying(stopped));
    const auto end = std::chrono::steady_clock::now() + 5000ms;
    while (Mix_Playing(-1) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    // Time for the second starter thread to run too, so a voice started twice would show in the
    // count.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the voice still wanted reaches the mixer";
    EXPECT_TRUE(backend->IsPlaying(kept));
    EXPECT_FALSE(backend->IsPlaying(stopped));
    backend->Stop(kept);
    EXPECT_FALSE(backend->IsPlaying(kept));
}

TEST(SdlAudioOpen, ABankThatCannotBeReadIsNamed) {
    std::string error;
    // The bank is loaded before SDL audio is touched, so this path opens no device.
    EXPECT_EQ(Velbo::CreateSdlAudioBackend("/nonexistent/assets", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/assets/sounds.json: cannot be read");
}

TEST(SdlAudioOpen, NoDeviceGivesASilentBackEndWithTheSameTiming) {
    // SDL reads the driver name when the audio subsystem starts, so this works only because
    // earlier back ends have shut it down again.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    auto backend = Velbo::CreateSdlAudioBackend(AssetsDir(), error);
    // Restored before the assertions: a failing ASSERT returns early and would leave the bad
    // driver to later tests in this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_FLOAT_EQ(backend->ClipLength("LevelWon"), BankLength("LevelWon"));
    EXPECT_NE(backend->Play("LevelWon", false, 1.f), 0u);
    EXPECT_FALSE(Velbo::SdlAudioDeviceRunning());
}

} // namespace
