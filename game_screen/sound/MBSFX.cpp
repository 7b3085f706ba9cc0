/*
 * Filters sound requests before they reach the audio sources. A tracked play passes two records:
 * the clips started this frame, which Update empties, and a busy flag per source, which a
 * releaseAfter task clears once the clip's length has passed. PlayRandom goes through the same
 * checks, while parallel plays skip both records.
 */
#include "game_screen/sound/MBSFX.h"

#include <algorithm>

namespace Velbo {

MBSFX* MBSFX::Instance = nullptr;

MBSFX::MBSFX(std::vector<Core::AudioSource*> sources,
             std::map<std::string, std::vector<std::string>, std::less<>> groups,
             Velbo::Storage::StoredBoolData& muted, Core::RandomSource& looks)
    : _sources(std::move(sources)), _groups(std::move(groups)), _muted(muted), _looks(looks) {}

void MBSFX::Awake() {
    Instance = this;
    if (_muted.Value)
        for (Core::AudioSource* s : _sources)
            s->SetMute(true);
}

void MBSFX::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MBSFX::Update() {
    _playingInThisUpdate.clear();
}

void MBSFX::OnDisable() {
    // Its release tasks die with the disable: flags they would clear must not stay set.
    _playingEffect.clear();
    _playingInThisUpdate.clear();
}

bool MBSFX::StartedThisFrame(std::string_view clip) const {
    return std::find(_playingInThisUpdate.begin(), _playingInThisUpdate.end(), clip) !=
           _playingInThisUpdate.end();
}

void MBSFX::Play(std::string_view clip, PlayParallel parallel) {
    if (_sources.empty() || clip.empty()) return;
    if (parallel == PlayParallel::ALLOW) {
        _sources[0]->PlayOneShot(std::string(clip));
        return;
    }
    // Checked before the search for a source; otherwise a second call in the same frame would
    // simply take the next free one.
    if (StartedThisFrame(clip)) return;
    auto it = _playingEffect.find(clip);
    if (it == _playingEffect.end())
        it = _playingEffect.emplace(std::string(clip), std::vector<bool>(_sources.size())).first;
    std::vector<bool>& busy = it->second;
    const auto free = std::find(busy.begin(), busy.end(), false);
    if (free == busy.end()) return;
    // Flags and sources share their index: busy flags {true, false} lead to source 1.
    const auto source = static_cast<std::size_t>(free - busy.begin());
    _playingInThisUpdate.emplace_back(clip);
    *free = true;
    _sources[source]->PlayOneShot(std::string(clip));
    // Without an active component no task runs to clear the flag: leave it clear.
    if (!StartTask(releaseAfter(std::string(clip), source, Core::Audio::ClipLength(clip))).IsValid())
        *free = false;
}

// The clip is taken by value because the task outlives the caller's string_view.
Core::Task MBSFX::releaseAfter(std::string clip, std::size_t source, float seconds) {
    co_await Core::Seconds{seconds};
    // Looked up afresh after the wait, since the entry may have been erased in the meantime.
    if (auto it = _playingEffect.find(clip); it != _playingEffect.end() && source < it->second.size())
        it->second[source] = false;
}

void MBSFX::PlayRandom(std::string_view group) {
    const auto it = _groups.find(group);
    if (it == _groups.end() || it->second.empty()) return;
    const auto& clips = it->second;
    // The upper bound is exclusive: three clips give an index from 0 to 2.
    Play(clips[static_cast<std::size_t>(_looks.Range(0, static_cast<int>(clips.size())))],
         PlayParallel::IGNORE);
}

void MBSFX::Mute(bool muted) {
    for (Core::AudioSource* s : _sources)
        s->SetMute(muted);
    _muted.SetValue(muted);
}

} // namespace Velbo
