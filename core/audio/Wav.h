#pragma once
// 16-bit PCM WAV files of rendered clips, for listening to the bank.
#include <string>

#include "core/audio/Synth.h"

namespace Core::Audio {

bool WriteWav(const Pcm& pcm, const std::string& path, std::string& error);
// Reads what WriteWav writes (16-bit PCM only).
bool ReadWav(const std::string& path, Pcm& pcm, std::string& error);

} // namespace Core::Audio
