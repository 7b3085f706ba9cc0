/*
 * Workers claim slots from the front of a sorted list under one mutex and render outside it, so a
 * long clip blocks nobody else. The started flag gives a slot one renderer, either a worker or a
 * caller of Wait; the PCM and the done flag are then stored together under the mutex before
 * waiters are woken. The slot list and the name index are complete before the first thread starts,
 * so lookups by name need no lock.
 */
#include "core/audio/BankRenderer.h"

#include <algorithm>

namespace Core::Audio {

BankRenderer::BankRenderer(const SoundBank& bank, int sampleRate, int threads, bool loopsOnDemand)
    : _rate(sampleRate) {
    for (const std::string& name : bank.ClipNames())
        _slots.push_back(Slot{bank.Find(name), {}, false, false});
    // Effects before music; within each, the longest first so no thread is left alone at the end.
    std::stable_sort(_slots.begin(), _slots.end(), [](const Slot& a, const Slot& b) {
        if (a.recipe->loop != b.recipe->loop) return !a.recipe->loop;
        // Length times layer count estimates the work: 2 s with 3 layers counts 6 and goes before
        // 4 s with 1 layer.
        return a.recipe->length * a.recipe->layers.size() > b.recipe->length * b.recipe->layers.size();
    });
    for (size_t i = 0; i < _slots.size(); ++i)
        _index[_slots[i].recipe->name] = i;
    _queued = loopsOnDemand
                  ? static_cast<size_t>(std::count_if(_slots.begin(), _slots.end(),
                                                      [](const Slot& s) { return !s.recipe->loop; }))
                  : _slots.size();
    _left = static_cast<int>(_queued);
    for (int t = 0; t < std::max(1, threads); ++t)
        _threads.emplace_back([this] { Work(); });
}

BankRenderer::~BankRenderer() {
    // Cancelling first keeps the joins short: they wait only for clips already being rendered to
    // stop.
    Cancel();
    for (std::thread& t : _threads)
        t.join();
}

void BankRenderer::Cancel() {
    {
        std::lock_guard lock(_mutex);
        _next = _queued; // what has not started is dropped
    }
    _cancel = true;
}

void BankRenderer::Render(Slot& s) {
    Pcm pcm = RenderClip(*s.recipe, _rate, _cancel);
    {
        std::lock_guard lock(_mutex);
        s.pcm = std::move(pcm);
        s.done = true;
        --_left;
    }
    _doneCv.notify_all();
}

void BankRenderer::Work() {
    for (;;) {
        Slot* s = nullptr;
        {
            std::lock_guard lock(_mutex);
            // Steps over slots that a Wait claimed before the workers reached them.
            while (_next < _queued && _slots[_next].started)
                ++_next;
            if (_next >= _queued) return;
            s = &_slots[_next++];
            s->started = true;
        }
        Render(*s);
    }
}

const Pcm* BankRenderer::Wait(std::string_view clip) {
    auto it = _index.find(clip);
    if (it == _index.end()) return nullptr;
    Slot& s = _slots[it->second];
    std::unique_lock lock(_mutex);
    if (!s.started) {
        // Nobody has taken it (an on-demand loop, or one still queued): render it here rather than wait.
        s.started = true;
        // The constructor counted only the queued slots, so an on-demand loop is added here to
        // balance the decrement in Render.
        if (it->second >= _queued) ++_left;
        lock.unlock();
        Render(s);
        lock.lock();
    }
    _doneCv.wait(lock, [&] { return s.done; });
    return &s.pcm;
}

bool BankRenderer::Ready(std::string_view clip) const {
    auto it = _index.find(clip);
    if (it == _index.end()) return false;
    std::lock_guard lock(_mutex);
    return _slots[it->second].done;
}

void BankRenderer::WaitAll() {
    std::unique_lock lock(_mutex);
    _doneCv.wait(lock, [&] { return _left == 0; });
}

} // namespace Core::Audio
