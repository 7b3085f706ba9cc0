#pragma once
// The game's sounds as data: <assets>/sounds.json holds a recipe for every clip name the game
// plays, the groups of clips of which one is picked at random per play, music loops written as note
// data for instruments, and the playlists of music loops.
//
// Load/Parse answer false with one message naming the file, the clip (or group, loop, track) and
// what is wrong; the bank is then left empty. Lengths are known without rendering anything.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/HeadlessAudioBackend.h"
#include "core/audio/SoundRecipe.h"
#include "core/audio/Synth.h"

namespace Core::Audio {

class SoundBank {
  public:
    static constexpr const char* FILE_NAME = "sounds.json";

    bool Load(const std::string& assetsDir, std::string& error);
    // text is the file's content; fileName names it in messages.
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);

    const ClipRecipe* Find(std::string_view clip) const;
    // Every clip, music loops included, in name order.
    std::vector<std::string> ClipNames() const;
    bool IsMusic(std::string_view clip) const;
    const ClipGroups& Groups() const { return _groups; }
    // Playlists of music loops, e.g. the game music a level picks the next of.
    const ClipGroups& Playlists() const { return _playlists; }
    // Lengths as rendered (whole frames at 44.1 kHz).
    ClipLengths Lengths() const;
    // Groups and playlists together, as a back end answers them.
    ClipGroups AllGroups() const;
    // A back end with no device that knows this bank's clips.
    std::unique_ptr<IAudioBackend> MakeHeadlessBackend() const;

  private:
    std::map<std::string, ClipRecipe, std::less<>> _clips;
    ClipGroups _groups, _playlists;
};

// Parses a pitch: a note name ("A4", "C#5", "Bb3") or a number of Hz as text; false if neither.
bool ParsePitch(std::string_view text, float& hz);

// Installs a headless back end knowing the bank of <assetsDir>/sounds.json (what tools and the
// headless game use, so waits on clip lengths are real). On error nothing changes.
bool UseHeadlessBank(const std::string& assetsDir, std::string& error);

// Renders every clip of the bank on `threads` worker threads.
std::map<std::string, Pcm, std::less<>> RenderBank(const SoundBank& bank, int sampleRate, int threads);

} // namespace Core::Audio
