#pragma once
// The game's player record: opened level, stars and level chest progress, sound settings and
// the retries of the current level. Its fields are built (each key read, its default written
// when missing) when the record is first reached; start-up calls Init() at its place in the
// boot order so that happens there. A use before Init therefore finds the fields ready.
#include <string_view>

#include "storage/PreferenceStore.h"
#include "storage/StoredIntData.h"

namespace Velbo {

class VBStorage {
  public:
    static constexpr std::string_view KEY_OPENED_LEVEL = "opn_lvl";
    static constexpr std::string_view KEY_STARS_REACHED = "strrchd";
    static constexpr std::string_view KEY_NEXT_LEVEL_REACHED = "nxtlvlrchd";
    static constexpr std::string_view KEY_SFX_MUTED = "sfxm";
    static constexpr std::string_view KEY_BG_MUSIC_MUTED = "bgmsc";
    static constexpr std::string_view KEY_LAST_LEVEL_RETRIES = "vb_lvr";
    // The level chest comes every this many levels; it is the first chest's level.
    static constexpr int DEFAULT_NEXT_LEVEL_REACHED = 10;

    // The record over the default preference store.
    static VBStorage& Instance();
    // Builds the process-wide record now if nothing has reached it yet; answers it.
    static VBStorage& Init() { return Instance(); }

    // Builds the six fields in table order over `store`.
    explicit VBStorage(Velbo::Storage::PreferenceStore& store);
    VBStorage(const VBStorage&) = delete;
    VBStorage& operator=(const VBStorage&) = delete;

    // The highest level opened: the level the play button starts.
    Velbo::Storage::StoredIntData OpenedLevel;
    Velbo::Storage::StoredIntData StarsReached;
    Velbo::Storage::StoredIntData NextLevelReached;
    Velbo::Storage::StoredBoolData SFXMuted;
    Velbo::Storage::StoredBoolData BGMusicMuted;
    // Failed or abandoned tries of the current level; 0 after a win.
    Velbo::Storage::StoredIntData LastLevelRetries;
};

} // namespace Velbo
