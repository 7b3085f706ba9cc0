#pragma once
// A plain multicast callback. Handlers run in the order they subscribed. A handler removed while
// the event is being raised is not called afterwards; one added meanwhile waits for the next raise.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Velbo {

template <typename... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // An id for Unsubscribe; never 0.
    int Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++_lastId, std::move(handler), true});
        _entries.push_back(entry);
        return entry->Id;
    }

    void Unsubscribe(int id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->Id == id) {
                (*it)->Alive = false;
                _entries.erase(it);
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        const auto snapshot = _entries;
        for (const auto& e : snapshot)
            if (e->Alive && e->Fn) e->Fn(args...);
    }

    size_t Count() const { return _entries.size(); }

  private:
    struct Entry {
        int Id;
        Handler Fn;
        bool Alive;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    int _lastId = 0;
};

} // namespace Velbo
