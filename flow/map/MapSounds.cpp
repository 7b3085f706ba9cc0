/*
 * Hands a clip to the given function, or else to MBSFX::Instance; with neither, nothing plays.
 */
#include "flow/map/MapSounds.h"

#include "game_screen/sound/MBSFX.h"

namespace Velbo {

void PlayMapSound(const MapSoundFunc& sounds, std::string_view clip) {
    if (sounds) {
        sounds(clip);
        return;
    }
    if (MBSFX::Instance) MBSFX::Instance->Play(clip, MBSFX::PlayParallel::IGNORE);
}

} // namespace Velbo
