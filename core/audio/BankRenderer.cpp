#include "core/audio/BankRenderer.h"

#include <algorithm>

namespace Core::Audio {

BankRenderer::BankRenderer(const SoundBank& bank, int sampleRate, int threads) : _rate(sampleRate) {
    for (const std::string& name : bank.ClipNames()) _slots.push_back(Slot{bank.Find(name), {}, false});
    // Effects before music; within each, the longest first so no thread is left alone at the end.
    std::stable_sort(_slots.begin(), _slots.end(), [](const Slot& a, const Slot& b) {
        if (a.recipe->loop != b.recipe->loop) return !a.recipe->loop;
        return a.recipe->length * a.recipe->layers.size() > b.recipe->length * b.recipe->layers.size();
    });
    for (size_t i = 0; i < _slots.size(); ++i) _index[_slots[i].recipe->name] = i;
    _left = static_cast<int>(_slots.size());
    for (int t = 0; t < std::max(1, threads); ++t) _threads.emplace_back([this] { Work(); });
}

BankRenderer::~BankRenderer() {
    {
        std::lock_guard lock(_mutex);
        _next = _slots.size(); // what has not started is dropped
    }
    _cancel = true;
    for (std::thread& t : _threads) t.join();
}

void BankRenderer::Work() {
    for (;;) {
        size_t i;
        {
            std::lock_guard lock(_mutex);
            if (_next >= _slots.size()) return;
            i = _next++;
        }
        Pcm pcm = RenderClip(*_slots[i].recipe, _rate, _cancel);
        {
            std::lock_guard lock(_mutex);
            _slots[i].pcm = std::move(pcm);
            _slots[i].done = true;
            --_left;
        }
        _doneCv.notify_all();
    }
}

const Pcm* BankRenderer::Wait(std::string_view clip) {
    auto it = _index.find(clip);
    if (it == _index.end()) return nullptr;
    Slot& s = _slots[it->second];
    std::unique_lock lock(_mutex);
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
