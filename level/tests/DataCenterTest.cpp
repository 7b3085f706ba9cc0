/*
 * Pins the starting values of the shared DataCenter and its constants; since the instance lives
 * for the whole process, the checks hold only if no earlier test in the same run has changed it.
 */
#include <gtest/gtest.h>

#include "core/Random.h"
#include "level/DataCenter.h"

using namespace Velbo;

TEST(DataCenter, OneInstanceWithItsStartingValues) {
    DataCenter& dc = DataCenter::Instance();
    EXPECT_EQ(&dc, &DataCenter::Instance());
    EXPECT_EQ(dc.CurrentGameData.LevelIdx, 1);
    EXPECT_FALSE(dc.CurrentGameData.Level.has_value());
    EXPECT_EQ(dc.LevelSetData.RepeatFrom, 100);
    EXPECT_EQ(dc.LevelSetData.MaxLevel, 5000);
    EXPECT_TRUE(dc.CurrentMapData.SUBoost.empty());
    EXPECT_EQ(DataCenter::GameBoard::WIDTH, BOARD_WIDTH);
    EXPECT_EQ(DataCenter::GameBoard::CellWorldSize, 1.0f);
    EXPECT_EQ(DataCenter::Settings::OpenRoyalBlastAfterWinLvl, 49);
}
