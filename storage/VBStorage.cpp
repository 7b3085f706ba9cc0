/*
 * Ties the game's progress and sound fields to their keys in a preference store. An empty store
 * yields level 1 opened, zero stars, the first chest at level 10 and nothing muted.
 */
#include "storage/VBStorage.h"

#include <string>

namespace Velbo {

VBStorage& VBStorage::Instance() {
    static VBStorage instance(Velbo::Storage::PreferenceStore::Default());
    return instance;
}

VBStorage::VBStorage(Velbo::Storage::PreferenceStore& store)
    : OpenedLevel(std::string(KEY_OPENED_LEVEL), 1, store),
      StarsReached(std::string(KEY_STARS_REACHED), 0, store),
      NextLevelReached(std::string(KEY_NEXT_LEVEL_REACHED), DEFAULT_NEXT_LEVEL_REACHED, store),
      SFXMuted(std::string(KEY_SFX_MUTED), false, store),
      BGMusicMuted(std::string(KEY_BG_MUSIC_MUTED), false, store),
      LastLevelRetries(std::string(KEY_LAST_LEVEL_RETRIES), 0, store) {}

} // namespace Velbo
