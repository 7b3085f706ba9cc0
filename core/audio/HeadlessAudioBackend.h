#pragma once
// A back end with no device: a voice plays for its clip's length of the current engine's real time
// (fixed 1/60 s steps in tests and bots), so code that waits on sounds behaves as with a device.
// A voice answers for the engine that was current when it started; asked from another engine (or
// none) it has ended. Unknown clips do not play.
// Thread-safe.
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/audio/AudioBackend.h"

namespace Core {

class Engine;

using ClipLengths = std::map<std::string, float, std::less<>>;
using ClipGroups = std::map<std::string, std::vector<std::string>, std::less<>>;

class HeadlessAudioBackend : public IAudioBackend {
  public:
    explicit HeadlessAudioBackend(ClipLengths lengths, ClipGroups groups = {});

    VoiceId Play(std::string_view clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    float ClipLength(std::string_view clip) const override;
    std::vector<std::string> GroupClips(std::string_view group) const override;
    void PauseAll(bool paused) override;
    bool Paused() const override;
    void SetMuted(bool muted) override;
    bool Muted() const override;

    // Voices playing now (for tests and the developer view).
    int PlayingCount() const;
    float VolumeOf(VoiceId voice) const;
    // Voices kept, ended ones included until they are swept.
    int KeptVoiceCount() const;

  private:
    struct Voice {
        const Engine* engine = nullptr;
        double start = 0.0;   // engine real time at which it started (shifted by pauses)
        double frozen = -1.0; // seconds played when paused, -1 when running
        float length = 0.f;
        float volume = 1.f;
        bool loop = false;
    };
    bool PlayingLocked(const Voice& v) const;
    void SweepLocked();

    const ClipLengths _lengths;
    const ClipGroups _groups;
    mutable std::mutex _mutex;
    std::unordered_map<VoiceId, Voice> _voices;
    VoiceId _next = 1;
    bool _paused = false;
    bool _muted = false;
};

} // namespace Core
