/*
 * Checks index arithmetic on a grid nine columns wide, stored row by row from the bottom, and the
 * reuse of a list's storage. A cell is x + 9 * y, so going up adds 9 and going down subtracts 9.
 * Steps off the left, right or bottom edge give INVALID_IDX, while the top stays open: the helper
 * is given a width but no height.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/MatrixHelper.h"
#include "core/ReuseList.h"

using Core::MatrixHelper;
using D = MatrixHelper::Direction;

struct WalkCase {
    D dir;
    int index;
    int expected;
};

// A diagonal has to pass both of its edge tests: 17 is x 8, y 1, so RIGHTBOTTOM fails on the
// column, while 5 fails on the row. From 10 the same step lands on 10 - 9 + 1 = 2.
TEST(MatrixHelper, WalkersStopAtLeftRightAndBottomEdges) {
    const int X = MatrixHelper::INVALID_IDX;
    const std::vector<WalkCase> cases = {
        {D::RIGHT, 8, X},       {D::RIGHT, 7, 8},        {D::LEFT, 9, X},         {D::LEFT, 10, 9},
        {D::BOTTOM, 4, X},      {D::BOTTOM, 13, 4},      {D::UP, 80, 89},         {D::UP, 0, 9},
        {D::RIGHTUP, 8, X},     {D::RIGHTUP, 76, 86},    {D::LEFTUP, 9, X},       {D::LEFTUP, 10, 18},
        {D::RIGHTBOTTOM, 5, X}, {D::RIGHTBOTTOM, 17, X}, {D::RIGHTBOTTOM, 10, 2}, {D::LEFTBOTTOM, 9, X},
        {D::LEFTBOTTOM, 3, X},  {D::LEFTBOTTOM, 10, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatrixHelper::GetIndexAtDirection(9, c.index, c.dir), c.expected)
            << "direction " << static_cast<int>(c.dir) << " from " << c.index;
    }
    EXPECT_EQ(MatrixHelper::GetIndexAtDirection(9, 10, 8), X) << "unknown direction";
}

TEST(MatrixHelper, RingWalkOrderAndEdges) {
    std::vector<int> ring;
    for (int idx : MatrixHelper::GetRadius(9, 0, 0, 1))
        ring.push_back(idx);
    // From the corner only (0,1), (1,1) and (1,0) exist; the other five keep their slots as -1, so
    // a slot's position still tells its direction.
    EXPECT_EQ(ring, (std::vector<int>{-1, 9, 10, 1, -1, -1, -1, -1}));

    // Radius 2 in the middle: top row, right column down, bottom row right-1..x+1 then left..x, left column
    // up.
    ring.clear();
    for (int idx : MatrixHelper::GetRadius(9, 4, 4, 2))
        ring.push_back(idx);
    auto at = [](int x, int y) { return x + 9 * y; };
    std::vector<int> expected = {at(2, 6), at(3, 6), at(4, 6), at(5, 6), at(6, 6), at(6, 5),
                                 at(6, 4), at(6, 3), at(6, 2), at(5, 2), at(2, 2), at(3, 2),
                                 at(4, 2), at(2, 3), at(2, 4), at(2, 5)};
    EXPECT_EQ(ring, expected);

    // Above the top is not tested: the index comes through too large.
    ring.clear();
    for (int idx : MatrixHelper::GetRadius(9, 4, 8, 1))
        ring.push_back(idx);
    EXPECT_EQ(ring.size(), 8u);
    EXPECT_EQ(ring[0], at(3, 9));
}

TEST(MatrixHelper, GetCellOutsideArrayIsNothing) {
    std::vector<int> cells(18, 7);
    EXPECT_EQ(MatrixHelper::GetCell<int>(cells, 9, 1, 1), 7);
    // 0 + 9 * 2 = 18 is one past the last cell.
    EXPECT_FALSE(MatrixHelper::GetCell<int>(cells, 9, 0, 2).has_value());
}

TEST(ReuseList, ResetKeepsStorageAndEmpties) {
    Core::ReuseList<int> list(81);
    list.Add(3);
    list.Add(4);
    ASSERT_EQ(list.Length(), 2);
    EXPECT_EQ(list[1], 4);
    const int* storage = list.begin();
    list.Reset();
    EXPECT_TRUE(list.ToArray().empty());
    EXPECT_EQ(list.Capacity(), 81);
    list.Add(9);
    // Adding after Reset() writes into the first slot of the same block.
    EXPECT_EQ(list.begin(), storage);
    EXPECT_EQ(list.ToArray(), std::vector<int>{9});
}
