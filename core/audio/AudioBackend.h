#pragma once
// What plays sound for the process. AudioSource components talk to the current back end; the window
// installs the device one at start-up, everything else (tests, bots, velbo-sim) runs on the headless
// one, which keeps the same timing with no device.
//
// What a caller may rely on:
// - Play answers a voice id, never 0 for a known clip; 0 means nothing plays (unknown clip).
// - IsPlaying(voice) is true from Play until the clip's length has passed (never for a looping voice
//   until Stop), false for 0 and for ids the back end does not know. Paused voices count as playing.
// - ClipLength is the clip's length in seconds, 0 for an unknown clip; it is known before any audio
//   has been rendered.
// - SetMuted silences everything, voices keep their timing; PauseAll freezes every voice in place
//   (focus loss) and resumes them.
// - Every call may come from any thread; the game calls from the main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Core {

using VoiceId = std::uint64_t;

class IAudioBackend {
  public:
    virtual ~IAudioBackend() = default;

    virtual VoiceId Play(std::string_view clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Volume of a voice that is playing, 0..1.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual float ClipLength(std::string_view clip) const = 0;
    virtual bool HasClip(std::string_view clip) const { return ClipLength(clip) > 0.f; }
    // The clips of a group (one is picked at random per play) or of a music playlist; empty when
    // the name is neither.
    virtual std::vector<std::string> GroupClips(std::string_view group) const = 0;
    virtual void PauseAll(bool paused) = 0;
    virtual bool Paused() const = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool Muted() const = 0;
};

namespace Audio {

// The process's back end: the one installed last, or a headless one that knows no clip. Install it
// at start-up (or between frames in tests): a reference from Backend() lasts until the next
// SetBackend.
IAudioBackend& Backend();
// Installs a back end (null restores the default). Voices of the previous one end with it.
void SetBackend(std::unique_ptr<IAudioBackend> backend);
// Changes with every SetBackend, so a voice id kept from an earlier back end is never asked of a
// later one (ids start again at 1).
unsigned BackendGeneration();

inline float ClipLength(std::string_view clip) {
    return Backend().ClipLength(clip);
}

} // namespace Audio

} // namespace Core
