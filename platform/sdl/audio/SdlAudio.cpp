#include "platform/sdl/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/audio/BankRenderer.h"
#include "core/audio/SoundBank.h"

namespace Velbo {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32; // how many voices sound at once
// How long the device mixes silence before it is closed: closing waits out the device thread's last
// buffer (tens of ms, under the back end's lock), so it should not fall between the taps of a move.
constexpr std::chrono::milliseconds kIdleAfter{1000};

SDL_AudioDeviceID g_device = 0; // the mixer's device; 0 when none is open

bool OpenMixer() {
    return Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
}

// SDL_mixer 2.6 does not tell which device it opened. It is the only device this process opens
// and it starts unpaused, so it is the one id that reports playing.
SDL_AudioDeviceID FindMixerDevice() {
    for (SDL_AudioDeviceID id = 1; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    return 0;
}

// Leaves a core to the main thread, whose first frames start while the bank renders.
int RenderThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
}

class SdlAudioBackend final : public Core::IAudioBackend {
  public:
    explicit SdlAudioBackend(Core::Audio::SoundBank bank)
        : _bank(std::move(bank)), _lengths(_bank.Lengths()), _groups(_bank.AllGroups()),
          _renderer(std::make_unique<Core::Audio::BankRenderer>(_bank, kRate, RenderThreads(),
                                                                /*loopsOnDemand=*/true)) {
        Mix_AllocateChannels(kChannels);
        _voiceOn.assign(kChannels, 0);
        _volumeOn.assign(kChannels, 1.f);
        // The mixer marks a paused channel with the tick it paused at, so a pause in SDL's first
        // millisecond (tick 0) does nothing.
        while (SDL_GetTicks() == 0)
            SDL_Delay(1);
        _quietSince = std::chrono::steady_clock::now();
        if (g_device) _idler = std::thread([this] { IdleWatch(); });
    }

    ~SdlAudioBackend() override {
        _renderer->Cancel(); // loops still rendering for a pending voice give up
        {
            std::lock_guard lock(_mutex);
            _closing = true;
        }
        _idleCv.notify_all();
        if (_idler.joinable()) _idler.join();
        for (std::thread& t : _starters)
            t.join();
        if (!_closed) Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _chunks)
            Mix_FreeChunk(chunk);
        if (!_closed) Mix_CloseAudio();
        g_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _renderer.reset(); // the PCM the chunks pointed into goes last
    }

    Core::VoiceId Play(std::string_view clip, bool loop, float volume) override {
        std::lock_guard lock(_mutex);
        if (_lengths.find(clip) == _lengths.end()) return 0;
        if (_shutting) {
            const Core::VoiceId id = _next++;
            _pending[id] = Pending{std::string(clip), loop, std::clamp(volume, 0.f, 1.f)};
            return id;
        }
        WakeLocked(); // first: the mixer makes no chunk while its device is closed
        if (_closed) return _next++;
        if (const Core::Audio::ClipRecipe* r = _bank.Find(clip); r && r->loop && !_renderer->Ready(clip)) {
            // A music loop renders for a good part of a second on first play: it starts once it is
            // ready and the frame goes on.
            const Core::VoiceId id = _next++;
            _pending[id] = Pending{std::string(clip), loop, std::clamp(volume, 0.f, 1.f)};
            StartWhenRenderedLocked(std::string(clip));
            return id;
        }
        Mix_Chunk* chunk = ChunkLocked(clip);
        if (!chunk) return 0;
        const Core::VoiceId id = _next++;
        StartLocked(id, chunk, loop, volume);
        return id;
    }

    void Stop(Core::VoiceId voice) override {
        std::lock_guard lock(_mutex);
        _pending.erase(voice);
        const int ch = ChannelLocked(voice);
        if (ch >= 0) {
            Mix_HaltChannel(ch);
            ForgetChannelLocked(ch);
        }
    }

    bool IsPlaying(Core::VoiceId voice) const override {
        std::lock_guard lock(_mutex);
        if (_pending.contains(voice)) return true;
        const int ch = ChannelLocked(voice);
        return ch >= 0 && Mix_Playing(ch);
    }

    void SetVolume(Core::VoiceId voice, float volume) override {
        std::lock_guard lock(_mutex);
        if (auto it = _pending.find(voice); it != _pending.end())
            it->second.volume = std::clamp(volume, 0.f, 1.f);
        const int ch = ChannelLocked(voice);
        if (ch < 0) return;
        _volumeOn[ch] = std::clamp(volume, 0.f, 1.f);
        ApplyVolumeLocked(ch);
    }

    float ClipLength(std::string_view clip) const override {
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
        if (_closed || _shutting) return; // no voice to freeze or resume
        if (paused) {
            Mix_Pause(-1);
        } else {
            Mix_Resume(-1);
            if (Mix_Playing(-1) > 0) WakeLocked();
        }
    }
    bool Paused() const override {
        std::lock_guard lock(_mutex);
        return _paused;
    }

    void SetMuted(bool muted) override {
        std::lock_guard lock(_mutex);
        _muted = muted;
        if (_closed || _shutting) return; // applied per voice as it starts
        for (int ch = 0; ch < kChannels; ++ch)
            ApplyVolumeLocked(ch);
    }
    bool Muted() const override {
        std::lock_guard lock(_mutex);
        return _muted;
    }

  private:
    // Once nothing has been heard for kIdleAfter the device is closed (no voice left) or paused
    // (focus-paused voices only): SDL's device thread keeps waking for silence even when paused,
    // which is most of an idle screen's CPU time. The next Play opens it again.
    void IdleWatch() {
        std::unique_lock lock(_mutex);
        while (!_closing) {
            if (_asleep || _closed) {
                _idleCv.wait(lock);
                continue;
            }
            _idleCv.wait_for(lock, kIdleAfter / 4);
            if (_closing || _asleep || _closed) continue;
            const auto now = std::chrono::steady_clock::now();
            if (!_paused && (Mix_Playing(-1) > 0 || !_pending.empty())) {
                _quietSince = now;
            } else if (now - _quietSince >= kIdleAfter) {
                if (Mix_Playing(-1) == 0 && _pending.empty()) {
                    // Closing waits out the device thread's last buffer; a Play meanwhile waits in
                    // _pending instead of on the lock.
                    _voiceOn.assign(kChannels, 0);
                    _channelOf.clear();
                    _shutting = true;
                    lock.unlock();
                    Mix_CloseAudio();
                    lock.lock();
                    g_device = 0;
                    _shutting = false;
                    _closed = true;
                    std::set<std::string> clips;
                    for (const auto& [id, p] : _pending)
                        clips.insert(p.clip);
                    for (const std::string& clip : clips) {
                        if (_renderer->Ready(clip))
                            StartPendingLocked(clip);
                        else
                            StartWhenRenderedLocked(clip);
                    }
                } else {
                    SDL_PauseAudioDevice(g_device, 1);
                    _asleep = true;
                }
            }
        }
    }

    // Before a voice starts. A reopened device mixes the voice from its first buffer, so the clip
    // loses nothing; it starts as late as the open takes.
    void WakeLocked() {
        _quietSince = std::chrono::steady_clock::now();
        if (_closed) {
            if (!OpenMixer()) return; // the device went away: voices stay silent
            Mix_AllocateChannels(kChannels);
            g_device = FindMixerDevice();
            _closed = false;
        } else if (_asleep) {
            SDL_PauseAudioDevice(g_device, 0);
            _asleep = false;
        } else {
            return;
        }
        _idleCv.notify_all();
    }

    void StartLocked(Core::VoiceId id, Mix_Chunk* chunk, bool loop, float volume) {
        const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return; // every channel busy: dropped, like an overlapping copy
        ForgetChannelLocked(ch);
        _voiceOn[ch] = id;
        _channelOf[id] = ch;
        _volumeOn[ch] = std::clamp(volume, 0.f, 1.f);
        ApplyVolumeLocked(ch);
        if (_paused) Mix_Pause(ch);
    }

    void StartWhenRenderedLocked(std::string clip) {
        _starters.emplace_back([this, clip = std::move(clip)] {
            _renderer->Wait(clip);
            std::lock_guard lock(_mutex);
            StartPendingLocked(clip);
        });
    }

    // The voices that waited for `clip` to render, unless they were stopped meanwhile.
    void StartPendingLocked(const std::string& clip) {
        if (_closing || _shutting) return; // the idle watch starts them once the device is closed
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (it->second.clip != clip) {
                ++it;
                continue;
            }
            WakeLocked();
            if (Mix_Chunk* chunk = _closed ? nullptr : ChunkLocked(clip))
                StartLocked(it->first, chunk, it->second.loop, it->second.volume);
            it = _pending.erase(it);
        }
    }

    Mix_Chunk* ChunkLocked(std::string_view clip) {
        if (auto it = _chunks.find(clip); it != _chunks.end()) return it->second;
        const Core::Audio::Pcm* pcm = _renderer->Wait(clip);
        if (!pcm || pcm->samples.empty()) return nullptr;
        // QuickLoad keeps pointing into the renderer's buffer, which outlives the chunk.
        Mix_Chunk* chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm->samples.data())),
                              static_cast<Uint32>(pcm->samples.size() * sizeof(std::int16_t)));
        if (!chunk) return nullptr;
        _chunks.emplace(std::string(clip), chunk);
        return chunk;
    }

    int ChannelLocked(Core::VoiceId voice) const {
        auto it = _channelOf.find(voice);
        return it != _channelOf.end() && _voiceOn[it->second] == voice ? it->second : -1;
    }

    void ForgetChannelLocked(int ch) {
        if (_voiceOn[ch]) _channelOf.erase(_voiceOn[ch]);
        _voiceOn[ch] = 0;
    }

    void ApplyVolumeLocked(int ch) {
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
    std::thread _idler;
    std::condition_variable _idleCv;
    std::chrono::steady_clock::time_point _quietSince;
    struct Pending {
        std::string clip;
        bool loop = false;
        float volume = 1.f;
    };
    std::map<Core::VoiceId, Pending> _pending; // voices waiting for their loop to render
    std::vector<std::thread> _starters;
    bool _asleep = false;   // paused, holding focus-paused voices
    bool _closed = false;   // closed, holding no voice
    bool _shutting = false; // being closed, outside the lock
    bool _closing = false;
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
    if (!OpenMixer()) {
        std::fprintf(stderr, "velbo: no sound device (%s); playing silently\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return bank.MakeHeadlessBackend();
    }
    g_device = FindMixerDevice();
    return std::make_unique<SdlAudioBackend>(std::move(bank));
}

bool SdlAudioDeviceRunning() {
    return g_device && SDL_GetAudioDeviceStatus(g_device) == SDL_AUDIO_PLAYING;
}

} // namespace Velbo
