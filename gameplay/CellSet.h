#pragma once
// A set of board cells that empties in constant time, so a flood fill can start a fresh set
// every call without clearing or allocating. Indexes outside its size count as members: a fill
// never walks into cells the set cannot hold.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace Velbo {

class CellSet {
  public:
    explicit CellSet(int size = 0) : _stamp(static_cast<size_t>(size), 0u) {}

    int Size() const { return static_cast<int>(_stamp.size()); }
    // Grows to hold at least size cells, keeping members.
    void Reserve(int size) {
        if (size > Size()) _stamp.resize(static_cast<size_t>(size), 0u);
    }
    void Clear() {
        if (++_gen == 0) { // wrapped: old stamps could read as members again
            std::fill(_stamp.begin(), _stamp.end(), 0u);
            _gen = 1;
        }
    }
    bool Contains(int cell) const {
        return cell < 0 || cell >= Size() || _stamp[static_cast<size_t>(cell)] == _gen;
    }
    void Add(int cell) {
        if (cell >= 0 && cell < Size()) _stamp[static_cast<size_t>(cell)] = _gen;
    }

  private:
    std::vector<uint32_t> _stamp;
    uint32_t _gen = 1;
};

} // namespace Velbo
