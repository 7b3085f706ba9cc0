#pragma once
// Reading sounds.json: the helpers the clip and music readers share. Internal to core/audio.
// A reader throws BadRecipe with the place and the fault; SoundBank::Parse turns it into the one
// message that names the file.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/audio/SoundRecipe.h"

namespace Core::Audio::Recipe {

using nlohmann::json;

struct BadRecipe {
    std::string what;
};

[[noreturn]] void Fail(const std::string& what);
// A seed for noise from a name, the same on every machine.
unsigned NameSeed(std::string_view s);
// Refuses any key of o but these (and "comment").
void CheckKeys(const json& o, std::initializer_list<const char*> allowed, const std::string& where);
float Number(const json& v, const std::string& what, float min, float max);
// o[key] as a number in [min, max], or fallback when o has no such key.
float Opt(const json& o, const char* key, float fallback, float min, float max, const std::string& where);
float Pitch(const json& v, const std::string& what);
// A layer of a clip or of an instrument; an instrument's pitches are ratios to its notes.
Layer ReadLayer(const json& o, const std::string& where, bool ratios);
Echo ReadEcho(const json& o, const std::string& where);
// Clip `name` of the "clips" object `all` (which a variation's "like" looks into).
ClipRecipe ReadClip(const std::string& name, const json& o, const json& all);

struct Instrument {
    std::vector<Layer> layers;
    bool pitched = true;
};
Instrument ReadInstrument(const json& o, const std::string& where);
// A music loop: its tracks' notes as layers of the instruments.
ClipRecipe ReadMusic(const std::string& name, const json& o,
                     const std::map<std::string, Instrument>& instruments);

} // namespace Core::Audio::Recipe
