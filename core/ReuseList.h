#pragma once
// A list of fixed capacity that is cleared and refilled many times without allocating.
#include <cassert>
#include <cstdlib>
#include <vector>

namespace Core {

template <typename T> class ReuseList {
  public:
    explicit ReuseList(int capacity = 0) : _items(static_cast<size_t>(capacity)) {}

    // Adding past the capacity is a programming error; it aborts rather than corrupting memory.
    void Add(const T& item) {
        if (_seek >= static_cast<int>(_items.size())) std::abort();
        _items[static_cast<size_t>(_seek++)] = item;
    }
    void Reset() { _seek = 0; }
    int Length() const { return _seek; }
    int Capacity() const { return static_cast<int>(_items.size()); }

    T& operator[](int i) {
        assert(i >= 0 && i < _seek);
        return _items[static_cast<size_t>(i)];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < _seek);
        return _items[static_cast<size_t>(i)];
    }

    std::vector<T> ToArray() const { return std::vector<T>(_items.begin(), _items.begin() + _seek); }

    T* begin() { return _items.data(); }
    T* end() { return _items.data() + _seek; }
    const T* begin() const { return _items.data(); }
    const T* end() const { return _items.data() + _seek; }

  private:
    std::vector<T> _items;
    int _seek = 0;
};

} // namespace Core
