#include "core/MatrixHelper.h"

namespace Core {

int MatrixHelper::GetIndexAtDirection(int width, int index, Direction direction) {
    switch (direction) {
    case Direction::RIGHT:
        return GetRightIndex(width, index);
    case Direction::LEFT:
        return GetLeftIndex(width, index);
    case Direction::UP:
        return GetUpIndex(width, index);
    case Direction::BOTTOM:
        return GetBottomIndex(width, index);
    case Direction::RIGHTUP:
        return GetRightUpIndex(width, index);
    case Direction::RIGHTBOTTOM:
        return GetRightBottomIndex(width, index);
    case Direction::LEFTUP:
        return GetLeftUpIndex(width, index);
    case Direction::LEFTBOTTOM:
        return GetLeftBottomIndex(width, index);
    }
    return INVALID_IDX;
}

MatrixHelper::RadiusRange MatrixHelper::GetRadius(int width, int x, int y, int radius) {
    return RadiusRange(width, x, y, radius);
}

int MatrixHelper::RadiusRange::At(int step) const {
    const int left = _x - _r, right = _x + _r, top = _y + _r, bottom = _y - _r;
    const int topCount = 2 * _r + 1; // top row, left to right
    const int rightCount = 2 * _r;   // right column, top-1 down to bottom
    const int bottomRightCount = _r; // bottom row, right-1 down to x+1... then left up to x
    const int bottomCount = 2 * _r;  // whole bottom row part
    if (step < topCount) return Cell(left + step, top);
    step -= topCount;
    if (step < rightCount) return Cell(right, top - 1 - step);
    step -= rightCount;
    if (step < bottomCount) {
        // right-1 down to x+1 (r-1 cells), then left up to x (r+1 cells)
        const int firstPart = bottomRightCount - 1;
        if (step < firstPart) return Cell(right - 1 - step, bottom);
        return Cell(left + (step - firstPart), bottom);
    }
    step -= bottomCount;
    return Cell(left, bottom + 1 + step);
}

} // namespace Core
