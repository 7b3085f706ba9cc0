#pragma once
// How the map's pieces play their clips: through the scene's player (MBSFX, mode IGNORE) unless a
// test gives its own. Empty plays through MBSFX::Instance when there is one.
#include <functional>
#include <string_view>

namespace Velbo {

using MapSoundFunc = std::function<void(std::string_view)>;

void PlayMapSound(const MapSoundFunc& sounds, std::string_view clip);

} // namespace Velbo
