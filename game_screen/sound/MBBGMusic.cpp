/*
 * Loops one background clip per level on a single audio source. Awake draws the first index,
 * PlayGame and StopGame bracket a level, and Mute uses that bracket to decide whether sound may
 * come back.
 */
#include "game_screen/sound/MBBGMusic.h"

namespace Velbo {

MBBGMusic* MBBGMusic::Instance = nullptr;

MBBGMusic::MBBGMusic(Core::AudioSource& source, std::vector<std::string> gameClips,
                     Velbo::Storage::StoredBoolData& muted, Core::RandomSource& looks)
    : _as(source), _gameAcs(std::move(gameClips)), _muted(muted), _looks(looks) {}

void MBBGMusic::Awake() {
    Instance = this;
    _nextAcIdx = _gameAcs.empty() ? 0 : _looks.Range(0, static_cast<int>(_gameAcs.size()));
}

void MBBGMusic::OnDestroy() {
    // A later player may have taken over Instance, so just the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void MBBGMusic::PlayGame() {
    _inGame = true;
    // Returning before startNext keeps a muted level from using up a clip.
    if (IsMuted() || _gameAcs.empty()) return;
    startNext();
}

void MBBGMusic::startNext() {
    _as.clip = _gameAcs[static_cast<std::size_t>(_nextAcIdx)];
    // Wraps at the end: with three clips, 2 is followed by 0.
    _nextAcIdx = (_nextAcIdx + 1) % static_cast<int>(_gameAcs.size());
    _as.loop = true;
    _as.Play();
}

void MBBGMusic::StopGame() {
    _inGame = false;
    _as.Stop();
}

void MBBGMusic::Mute(bool muted) {
    _muted.SetValue(muted);
    if (muted) {
        _as.Stop();
    } else if (_inGame && !_gameAcs.empty()) {
        // Back on in a level: its clip again, or the level's pick if it began muted.
        if (_as.clip.empty()) {
            startNext();
        } else {
            _as.loop = true;
            _as.Play();
        }
    }
}

} // namespace Velbo
