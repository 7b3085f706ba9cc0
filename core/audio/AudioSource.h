#pragma once
// A sound player on a node: plays its clip through the process's audio back end.
//
// What a caller may rely on:
// - Play() (re)starts `clip` from its beginning with the source's volume, loop and mute; an empty or
//   unknown clip plays nothing and IsPlaying() stays false.
// - PlayOneShot(clip) plays a clip once beside whatever the source plays, untouched by a later Play();
//   Stop() ends it too.
// - IsPlaying() is true while the last Play() or any one-shot still sounds (a muted source still
//   "plays": muting changes what is heard, never the timing).
// - mute and volume may be changed at any time: Play/PlayOneShot read them at once, voices already
//   out follow in the late phase of the frame (or at once through SetMute / SetVolume).
// - Disabling the component or its node stops it.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/audio/AudioBackend.h"

namespace Core {

class AudioSource final : public Component {
  public:
    std::string clip;
    float volume = 1.f; // 0..1
    bool loop = false;
    bool mute = false;

    void Play();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.f);
    void Stop();
    bool IsPlaying() const;
    // Length of `clip` in seconds (0 when unknown).
    float ClipLength() const;

    void SetMute(bool m);
    void SetVolume(float v);

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float Heard(float scale) const { return mute ? 0.f : volume * scale; }
    void Apply();
    void Prune();
    // Forgets voices of a back end that has been replaced since they started.
    void ForgetStale();

    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
    float _appliedVolume = -1.f;
    unsigned _generation = 0; // of the back end the voices belong to
};

} // namespace Core
