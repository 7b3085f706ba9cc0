#pragma once
// The game's sound effects player. One clip sounds at most once per frame and at most once per
// audio source at a time: a clip asked for again while every source still plays it is dropped.
// Different clips never block each other. A group names clips of which one is picked at random
// (from the looks' source: sounds never change the game) for each play.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Random.h"
#include "core/audio/AudioSource.h"
#include "gameplay/presentation/IGameSounds.h"
#include "storage/StoredIntData.h"

namespace Velbo {

class MBSFX : public Core::Component, public IGameSounds {
  public:
    enum class PlayParallel { IGNORE = 0, ALLOW = 1 };

    // The scene's player, set when it wakes.
    static MBSFX* Instance;

    // sources: the audio sources it plays on (source 0 also plays the parallel clips); groups: the
    // clips of each group; muted: the stored setting, read when it wakes and written by Mute.
    MBSFX(std::vector<Core::AudioSource*> sources,
          std::map<std::string, std::vector<std::string>, std::less<>> groups,
          Velbo::Storage::StoredBoolData& muted, Core::RandomSource& looks);

    void Play(std::string_view clip, PlayParallel parallel);
    void Play(std::string_view clip) override { Play(clip, PlayParallel::IGNORE); }
    void PlayRandom(std::string_view group) override;
    void Mute(bool muted);
    bool IsMuted() const { return _muted.Value; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For tests and the test panel: whether clip was started in the current frame.
    bool StartedThisFrame(std::string_view clip) const;

  private:
    Core::Task releaseAfter(std::string clip, std::size_t source, float seconds);

    std::vector<Core::AudioSource*> _sources;
    std::map<std::string, std::vector<std::string>, std::less<>> _groups;
    Velbo::Storage::StoredBoolData& _muted;
    Core::RandomSource& _looks;
    std::vector<std::string> _playingInThisUpdate;
    std::map<std::string, std::vector<bool>, std::less<>> _playingEffect;
};

} // namespace Velbo
