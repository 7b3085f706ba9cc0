/*
 * Keeps the ids of the voices one component has started, a main voice and a list of one-shots, and
 * steers them through the current back end. An id means something only to the back end that gave
 * it, so ids from a replaced one are dropped before voices are changed. Later changes to the
 * volume and mute fields reach running voices through Apply.
 */
#include "core/audio/AudioSource.h"

#include <algorithm>

namespace Core {

// Drops the ids without stopping them, since the new back end may have given the same numbers to
// other voices.
void AudioSource::ForgetStale() {
    const unsigned g = Audio::BackendGeneration();
    if (g == _generation) return;
    _generation = g;
    _voice = 0;
    _oneShots.clear();
}

void AudioSource::Play() {
    ForgetStale();
    IAudioBackend& b = Audio::Backend();
    if (_voice) b.Stop(_voice);
    _voice = clip.empty() ? 0 : b.Play(clip, loop, Heard(1.f));
    _appliedVolume = Heard(1.f);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    ForgetStale();
    Prune();
    const float scale = std::clamp(volumeScale, 0.f, 1.f);
    if (VoiceId v = Audio::Backend().Play(oneShotClip, false, Heard(scale))) _oneShots.push_back({v, scale});
}

void AudioSource::Stop() {
    ForgetStale();
    IAudioBackend& b = Audio::Backend();
    if (_voice) b.Stop(_voice);
    _voice = 0;
    for (const OneShot& s : _oneShots)
        b.Stop(s.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    // A const method cannot forget stale ids, so it answers false for them instead.
    if (_generation != Audio::BackendGeneration()) return false;
    const IAudioBackend& b = Audio::Backend();
    if (_voice && b.IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&](const OneShot& s) { return b.IsPlaying(s.voice); });
}

float AudioSource::ClipLength() const {
    return clip.empty() ? 0.f : Audio::ClipLength(clip);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    Apply();
}

void AudioSource::SetVolume(float v) {
    volume = v;
    Apply();
}

void AudioSource::Apply() {
    ForgetStale();
    Prune();
    IAudioBackend& b = Audio::Backend();
    if (_voice) b.SetVolume(_voice, Heard(1.f));
    for (const OneShot& s : _oneShots)
        b.SetVolume(s.voice, Heard(s.scale));
    _appliedVolume = Heard(1.f);
}

void AudioSource::Prune() {
    const IAudioBackend& b = Audio::Backend();
    if (_voice && !b.IsPlaying(_voice)) _voice = 0;
    std::erase_if(_oneShots, [&](const OneShot& s) { return !b.IsPlaying(s.voice); });
}

void AudioSource::LateUpdate() {
    // With volume 0.5, setting mute turns the heard volume from 0.5 to 0, which differs from the
    // applied value and triggers Apply.
    if (Heard(1.f) != _appliedVolume) Apply();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace Core
