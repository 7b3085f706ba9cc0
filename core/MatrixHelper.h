#pragma once
// Walks the eight neighbour directions of a flat row-major grid whose row 0 is the bottom.
// Walkers answer INVALID_IDX off the left, right and bottom edges; the top is never tested,
// so callers reject indexes at or beyond their array length.
#include <array>
#include <optional>
#include <span>

namespace Core {

class MatrixHelper {
  public:
    enum class Direction : int {
        RIGHT = 0,
        LEFT = 1,
        UP = 2,
        BOTTOM = 3,
        RIGHTUP = 4,
        RIGHTBOTTOM = 5,
        LEFTUP = 6,
        LEFTBOTTOM = 7,
    };

    static constexpr int INVALID_IDX = -1;

    static constexpr int GetIndexForCell(int width, int x, int y) { return x + width * y; }
    static constexpr int GetCellX(int width, int index) { return index % width; }
    static constexpr int GetCellY(int width, int index) { return index / width; }

    static constexpr int GetRightIndex(int width, int index) {
        return GetCellX(width, index) == width - 1 ? INVALID_IDX : index + 1;
    }
    static constexpr int GetLeftIndex(int width, int index) {
        return GetCellX(width, index) == 0 ? INVALID_IDX : index - 1;
    }
    static constexpr int GetUpIndex(int width, int index) { return index + width; }
    static constexpr int GetBottomIndex(int width, int index) {
        return GetCellY(width, index) == 0 ? INVALID_IDX : index - width;
    }
    static int GetRightUpIndex(int width, int index) {
        return GetCellX(width, index) == width - 1 ? INVALID_IDX : index + width + 1;
    }
    static int GetLeftUpIndex(int width, int index) {
        return GetCellX(width, index) == 0 ? INVALID_IDX : index + width - 1;
    }
    static int GetRightBottomIndex(int width, int index) {
        return (GetCellX(width, index) == width - 1 || GetCellY(width, index) == 0) ? INVALID_IDX
                                                                                    : index - width + 1;
    }
    static int GetLeftBottomIndex(int width, int index) {
        return (GetCellX(width, index) == 0 || GetCellY(width, index) == 0) ? INVALID_IDX : index - width - 1;
    }

    static int GetIndexAtDirection(int width, int index, Direction direction);
    static int GetIndexAtDirection(int width, int index, int direction) {
        return GetIndexAtDirection(width, index, static_cast<Direction>(direction));
    }

    // The 8 * radius cells of the square ring at distance radius around (x, y), in ring-walk
    // order; cells off the left, right or bottom edge appear as INVALID_IDX in their place.
    class RadiusRange;
    static RadiusRange GetRadius(int width, int x, int y, int radius);

    template <typename T> static std::optional<T> GetCell(std::span<const T> arr, int width, int x, int y) {
        const int idx = GetIndexForCell(width, x, y);
        if (idx < 0 || static_cast<size_t>(idx) >= arr.size()) return std::nullopt;
        return arr[static_cast<size_t>(idx)];
    }
};

// Lazy sequence of the ring walk; iterate with range-for.
class MatrixHelper::RadiusRange {
  public:
    RadiusRange(int width, int x, int y, int radius) : _width(width), _x(x), _y(y), _r(radius) {}

    class iterator {
      public:
        iterator(const RadiusRange* owner, int step) : _owner(owner), _step(step) {}
        int operator*() const { return _owner->At(_step); }
        iterator& operator++() {
            ++_step;
            return *this;
        }
        bool operator!=(const iterator& o) const { return _step != o._step; }
        bool operator==(const iterator& o) const { return _step == o._step; }

      private:
        const RadiusRange* _owner;
        int _step;
    };

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, Count()); }
    int Count() const { return _r > 0 ? 8 * _r : 0; }
    // The index of step i of the walk.
    int At(int step) const;

  private:
    int Cell(int cx, int cy) const {
        if (cx < 0 || cx >= _width || cy < 0) return INVALID_IDX;
        return GetIndexForCell(_width, cx, cy);
    }
    int _width, _x, _y, _r;
};

} // namespace Core
