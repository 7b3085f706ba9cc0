#pragma once
// Renders a bank's clips on worker threads in the background. Sound effects go first, music loops
// after, so the clips a screen needs first are ready first; Wait blocks only until the one clip
// asked for is done. With loopsOnDemand the loops are left out of the background work and rendered
// by the first Wait for them: a screen that plays no music never holds its megabytes. The renderer keeps the
// rendered PCM alive (and in place) until it is destroyed; destroying it stops the clips still rendering and
// joins its threads.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/audio/SoundBank.h"
#include "core/audio/Synth.h"

namespace Core::Audio {

class BankRenderer {
  public:
    // The bank must outlive the renderer.
    BankRenderer(const SoundBank& bank, int sampleRate, int threads, bool loopsOnDemand = false);
    ~BankRenderer();
    BankRenderer(const BankRenderer&) = delete;
    BankRenderer& operator=(const BankRenderer&) = delete;

    // The rendered clip, waiting for it if it is not done yet; null for a clip the bank lacks.
    const Pcm* Wait(std::string_view clip);
    bool Ready(std::string_view clip) const;
    void WaitAll();
    // Stops every clip still rendering (they come out empty) and drops those not started.
    void Cancel();
    int sampleRate() const { return _rate; }

  private:
    struct Slot {
        const ClipRecipe* recipe = nullptr;
        Pcm pcm;
        bool started = false;
        bool done = false;
    };
    void Render(Slot& s);
    void Work();

    const int _rate;
    std::vector<Slot> _slots; // in rendering order; never resized after the constructor
    std::map<std::string, size_t, std::less<>> _index;
    mutable std::mutex _mutex;
    std::condition_variable _doneCv;
    size_t _next = 0;
    size_t _queued = 0; // slots [0, _queued) render in the background
    std::atomic<bool> _cancel{false};
    int _left = 0;
    std::vector<std::thread> _threads;
};

} // namespace Core::Audio
