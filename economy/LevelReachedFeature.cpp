/*
 * Binds the one shared level chest to the game's record.
 */
#include "economy/LevelReachedFeature.h"

namespace Velbo {

LevelReachedFeature& LevelReachedFeature::Instance() {
    static LevelReachedFeature instance(VBStorage::Instance());
    return instance;
}

} // namespace Velbo
