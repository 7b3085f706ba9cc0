#pragma once
// The sound device back end (SDL2_mixer). The bank of <assetsDir>/sounds.json is rendered for the
// device on worker threads as soon as the back end exists; a clip played before it is ready waits
// for that clip only. Music loops render when first played, so a screen without music never holds them.
//
// Answers null, with one message naming the file, when the bank cannot be read. With no sound
// device it is no error: one line goes to stderr and the answer is a silent back end with the same
// clip timing, so the game behaves the same.
#include <memory>
#include <string>

#include "core/audio/AudioBackend.h"

namespace Velbo {

std::unique_ptr<Core::IAudioBackend> CreateSdlAudioBackend(const std::string& assetsDir, std::string& error);

// Whether the sound device is mixing now. It is closed after a second with no voice playing (paused when
// only focus-paused ones are left) and runs again on the next Play, so a silent screen costs no CPU. False
// with no device.
bool SdlAudioDeviceRunning();

} // namespace Velbo
