/*
 * Keeps the process's one sound back end and a number that goes up at each swap. The mutex guards
 * the slot and the number only; calls through the returned reference run outside it.
 */
#include "core/audio/AudioBackend.h"

#include <mutex>

#include "core/audio/HeadlessAudioBackend.h"

namespace Core::Audio {

namespace {
std::mutex g_mutex;
std::unique_ptr<IAudioBackend> g_installed;
// Starts above 0, so an AudioSource, whose own number begins at 0, syncs on first use.
unsigned g_generation = 1;

IAudioBackend& DefaultBackend() {
    static HeadlessAudioBackend backend{ClipLengths{}};
    return backend;
}
} // namespace

IAudioBackend& Backend() {
    std::lock_guard lock(g_mutex);
    return g_installed ? *g_installed : DefaultBackend();
}

void SetBackend(std::unique_ptr<IAudioBackend> backend) {
    std::unique_ptr<IAudioBackend> old;
    {
        std::lock_guard lock(g_mutex);
        old = std::move(g_installed);
        g_installed = std::move(backend);
        ++g_generation;
    }
    // The old one closes its device outside the lock.
}

unsigned BackendGeneration() {
    std::lock_guard lock(g_mutex);
    return g_generation;
}

} // namespace Core::Audio
