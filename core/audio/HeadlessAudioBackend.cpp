/*
 * Keeps a table of voices and works out from the engine's clock, at the moment of asking, whether
 * one is still playing; nothing ticks or ends a voice. Play stores the start time, PauseAll swaps
 * it for the seconds played and back, and PlayingLocked compares the result with the clip's
 * length. Ended voices stay in the table until Stop or a sweep removes them. One mutex guards the
 * table and the flags, while the clip tables are const and read without it.
 */
#include "core/audio/HeadlessAudioBackend.h"

#include <algorithm>

#include "core/Engine.h"

namespace Core {

namespace {
double Now(const Engine* e) {
    return e ? e->clock().realtimeSinceStartup() : 0.0;
}
} // namespace

HeadlessAudioBackend::HeadlessAudioBackend(ClipLengths lengths, ClipGroups groups)
    : _lengths(std::move(lengths)), _groups(std::move(groups)) {}

std::vector<std::string> HeadlessAudioBackend::GroupClips(std::string_view group) const {
    auto it = _groups.find(group);
    return it == _groups.end() ? std::vector<std::string>{} : it->second;
}

float HeadlessAudioBackend::ClipLength(std::string_view clip) const {
    auto it = _lengths.find(clip);
    return it == _lengths.end() ? 0.f : it->second;
}

VoiceId HeadlessAudioBackend::Play(std::string_view clip, bool loop, float volume) {
    const float length = ClipLength(clip);
    // An unknown clip has length 0 and gets id 0, which no voice starts with because ids count up
    // from 1.
    if (length <= 0.f) return 0;
    std::lock_guard lock(_mutex);
    if (_voices.size() >= 256) SweepLocked();
    Voice v;
    v.engine = Engine::Current();
    v.start = Now(v.engine);
    // A voice started during a pause is frozen at 0 seconds played, so it begins when the pause
    // ends.
    v.frozen = _paused ? 0.0 : -1.0;
    v.length = length;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    const VoiceId id = _next++;
    _voices.emplace(id, v);
    return id;
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    _voices.erase(voice);
}

// The caller must hold _mutex, which is not recursive; the same goes for SweepLocked.
bool HeadlessAudioBackend::PlayingLocked(const Voice& v) const {
    const Engine* current = Engine::Current();
    if (current != v.engine) return false;
    if (v.loop) return true;
    const double played = v.frozen >= 0.0 ? v.frozen : Now(current) - v.start;
    // A clock that went back belongs to another engine at the same address.
    return played >= 0.0 && played < static_cast<double>(v.length);
}

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    auto it = _voices.find(voice);
    return it != _voices.end() && PlayingLocked(it->second);
}

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(_mutex);
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = std::clamp(volume, 0.f, 1.f);
}

float HeadlessAudioBackend::VolumeOf(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    auto it = _voices.find(voice);
    return it == _voices.end() ? 0.f : it->second.volume;
}

void HeadlessAudioBackend::PauseAll(bool paused) {
    std::lock_guard lock(_mutex);
    // A repeated pause must change nothing: measuring again would count the paused time as played.
    if (paused == _paused) return;
    _paused = paused;
    // Only the current engine's clock can be read here; voices of other engines keep running.
    const Engine* current = Engine::Current();
    const double now = Now(current);
    for (auto& [id, v] : _voices) {
        if (v.engine != current) continue;
        if (paused) {
            // Started at 10 and paused at 12, a voice keeps 2; resumed at 20 its start becomes 18,
            // so at 21 it has played 3 s. The floor of 0 matters because a negative value means
            // running.
            v.frozen = std::max(0.0, now - v.start);
        } else {
            v.start = now - v.frozen;
            v.frozen = -1.0;
        }
    }
}

bool HeadlessAudioBackend::Paused() const {
    std::lock_guard lock(_mutex);
    return _paused;
}

void HeadlessAudioBackend::SetMuted(bool muted) {
    std::lock_guard lock(_mutex);
    _muted = muted;
}

bool HeadlessAudioBackend::Muted() const {
    std::lock_guard lock(_mutex);
    return _muted;
}

int HeadlessAudioBackend::PlayingCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [this](const auto& kv) { return PlayingLocked(kv.second); }));
}

int HeadlessAudioBackend::KeptVoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

void HeadlessAudioBackend::SweepLocked() {
    const Engine* current = Engine::Current();
    // Other engines' voices are left alone here, since PlayingLocked reports them as ended
    // whatever their state.
    std::erase_if(_voices,
                  [&](const auto& kv) { return kv.second.engine == current && !PlayingLocked(kv.second); });
    // Voices of engines that are gone can only be told apart by their number.
    if (_voices.size() >= 4096)
        std::erase_if(_voices, [&](const auto& kv) { return kv.second.engine != current; });
}

} // namespace Core
