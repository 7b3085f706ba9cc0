/*
 * Plays sound-bank clips as voices on SDL_mixer channels. The factory loads the bank, opens the
 * audio device and builds the backend, or falls back to the bank's headless backend when no device
 * opens. Play gets a clip's PCM from the renderer, wraps it in a chunk cached by name and ties a
 * new voice id to the channel the mixer picked. Later calls on a voice find its channel through
 * two tables, id to channel and channel to id, which change together under one mutex. The helpers
 * ending in Locked expect that mutex to be held already.
 */
#include "platform/sdl_audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/audio/BankRenderer.h"
#include "core/audio/SoundBank.h"

namespace Velbo {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32; // how many voices sound at once

// Leaves a core to the main thread, whose first frames start while the bank renders.
int RenderThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // One core is held back and the result stays within 1 to 3: 8 cores give 3, 2 give 1, and an
    // unknown count, reported as 0, also gives 1.
    return std::clamp(cores - 1, 1, 3);
}

class SdlAudioBackend final : public Core::IAudioBackend {
  public:
    // Lengths, groups and renderer are built from _bank and not from the moved-from parameter, so
    // _bank must stay declared ahead of them.
    explicit SdlAudioBackend(Core::Audio::SoundBank bank)
        : _bank(std::move(bank)), _lengths(_bank.Lengths()), _groups(_bank.AllGroups()),
          _renderer(std::make_unique<Core::Audio::BankRenderer>(
              _bank, kRate, RenderThreads())) {
        Mix_AllocateChannels(kChannels);
        _voiceOn.assign(kChannels, 0);
        _volumeOn.assign(kChannels, 1.f);
    }

    ~SdlAudioBackend() override {
        // Channels stop before their chunks are freed, so the mixer no longer reads them.
        // Mix_FreeChunk leaves the samples alone, since a quick-loaded chunk does not own them.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _renderer.reset(); // the PCM the chunks pointed into goes last
    }

    Core::VoiceId Play(std::string_view clip, bool loop, float volume) override {
        std::lock_guard lock(_mutex);
        Mix_Chunk* chunk = ChunkLocked(clip);
        if (!chunk) return 0;
        // An id is used up even when no channel is free; it then simply reads as not playing. 0 is
        // returned only when the clip gives no chunk.
        const Core::VoiceId id = _next++;
        const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return id; // every channel busy: dropped, like an overlapping copy
        // A voice that ran out by itself is still recorded on its channel. Dropping it here keeps
        // finished ids from piling up in _channelOf.
        ForgetChannelLocked(ch);
        _voiceOn[ch] = id;
        _channelOf[id] = ch;
        _volumeOn[ch] = std::clamp(volume, 0.f, 1.f);
        ApplyVolumeLocked(ch);
        // The mixer starts a channel unpaused, so a voice begun during a pause is paused by itself
        // and resumes with the rest.
        if (_paused) Mix_Pause(ch);
        return id;
    }

    void Stop(Core::VoiceId voice) override {
        std::lock_guard lock(_mutex);
        const int ch = ChannelLocked(voice);
        if (ch >= 0) {
            Mix_HaltChannel(ch);
            ForgetChannelLocked(ch);
        }
    }

    bool IsPlaying(Core::VoiceId voice) const override {
        std::lock_guard lock(_mutex);
        const int ch = ChannelLocked(voice);
        // Mix_Playing also counts paused channels, so a voice stays playing through PauseAll.
        return ch >= 0 && Mix_Playing(ch);
    }

    void SetVolume(Core::VoiceId voice, float volume) override {
        std::lock_guard lock(_mutex);
        const int ch = ChannelLocked(voice);
        if (ch < 0) return;
        _volumeOn[ch] = std::clamp(volume, 0.f, 1.f);
        ApplyVolumeLocked(ch);
    }

    float ClipLength(std::string_view clip) const override {
        // No lock is needed: the table is const and filled before the backend is handed out.
        auto it = _lengths.find(clip);
        return it == _lengths.end() ? 0.f : it->second;
    }

    std::vector<std::string> GroupClips(std::string_view group) const override {
        auto it = _groups.find(group);
        return it == _groups.end() ? std::vector<std::string>{} : it->second;
    }

    void PauseAll(bool paused) override {
        std::lock_guard lock(_mutex);
        if (paused == _paused) return;
        _paused = paused;
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }
    bool Paused() const override {
        std::lock_guard lock(_mutex);
        return _paused;
    }

    void SetMuted(bool muted) override {
        std::lock_guard lock(_mutex);
        _muted = muted;
        for (int ch = 0; ch < kChannels; ++ch) ApplyVolumeLocked(ch);
    }
    bool Muted() const override {
        std::lock_guard lock(_mutex);
        return _muted;
    }

  private:
    Mix_Chunk* ChunkLocked(std::string_view clip) {
        // A clip without samples is not cached as null, so the next Play asks the renderer again.
        if (auto it = _chunks.find(clip); it != _chunks.end()) return it->second;
        const Core::Audio::Pcm* pcm = _renderer->Wait(clip);
        if (!pcm || pcm->samples.empty()) return nullptr;
        // QuickLoad keeps pointing into the renderer's buffer, which outlives the chunk.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm->samples.data())),
                                             static_cast<Uint32>(pcm->samples.size() * sizeof(std::int16_t)));
        if (!chunk) return nullptr;
        _chunks.emplace(std::string(clip), chunk);
        return chunk;
    }

    int ChannelLocked(Core::VoiceId voice) const {
        auto it = _channelOf.find(voice);
        // Both tables must agree, so an id whose channel has passed to another voice answers -1.
        return it != _channelOf.end() && _voiceOn[it->second] == voice ? it->second : -1;
    }

    void ForgetChannelLocked(int ch) {
        if (_voiceOn[ch]) _channelOf.erase(_voiceOn[ch]);
        _voiceOn[ch] = 0;
    }

    void ApplyVolumeLocked(int ch) {
        // The wanted level stays in _volumeOn while muted, so unmuting restores it. With
        // MIX_MAX_VOLUME at 128, 0.7 gives 90.1, cut to 90.
        Mix_Volume(ch, _muted ? 0 : static_cast<int>(_volumeOn[ch] * MIX_MAX_VOLUME + 0.5f));
    }

    const Core::Audio::SoundBank _bank;
    const Core::ClipLengths _lengths;
    const Core::ClipGroups _groups;
    std::unique_ptr<Core::Audio::BankRenderer> _renderer;
    mutable std::mutex _mutex;
    std::map<std::string, Mix_Chunk*, std::less<>> _chunks;
    std::vector<Core::VoiceId> _voiceOn; // per channel, 0 when it has been stopped by us
    std::vector<float> _volumeOn;
    std::unordered_map<Core::VoiceId, int> _channelOf;
    Core::VoiceId _next = 1;
    bool _paused = false;
    bool _muted = false;
};

} // namespace

std::unique_ptr<Core::IAudioBackend> CreateSdlAudioBackend(const std::string& assetsDir, std::string& error) {
    Core::Audio::SoundBank bank;
    if (!bank.Load(assetsDir, error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "velbo: no sound device (%s); playing silently\n", SDL_GetError());
        return bank.MakeHeadlessBackend();
    }
    // No format changes allowed: SDL converts for the hardware, so the bank renders in one format.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::fprintf(stderr, "velbo: no sound device (%s); playing silently\n", Mix_GetError());
        // No backend exists yet whose destructor would do this, so the subsystem started above is
        // closed here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return bank.MakeHeadlessBackend();
    }
    return std::make_unique<SdlAudioBackend>(std::move(bank));
}

} // namespace Velbo
