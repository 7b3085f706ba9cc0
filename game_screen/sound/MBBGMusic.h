#pragma once
// The game music: each level plays the next clip of the list, starting from a random one.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Random.h"
#include "core/audio/AudioSource.h"
#include "storage/StoredIntData.h"

namespace Velbo {

class MBBGMusic : public Core::Component {
  public:
    static MBBGMusic* Instance;

    MBBGMusic(Core::AudioSource& source, std::vector<std::string> gameClips,
              Velbo::Storage::StoredBoolData& muted, Core::RandomSource& looks);

    void PlayGame();
    void StopGame();
    void Mute(bool muted);
    bool IsMuted() const { return _muted.Value; }
    int NextClipIndex() const { return _nextAcIdx; }

    void Awake() override;
    void OnDestroy() override;

  private:
    Core::AudioSource& _as;
    std::vector<std::string> _gameAcs;
    Velbo::Storage::StoredBoolData& _muted;
    Core::RandomSource& _looks;
    void startNext();

    int _nextAcIdx = 0;
    bool _inGame = false; // between PlayGame and StopGame
};

} // namespace Velbo
