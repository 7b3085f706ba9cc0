#pragma once
// Builds a level's board from its two layers of cell codes through the item provider, and
// gathers on the way what the game screen needs besides the board: the brick cells its opening
// flow may turn into boosters, and the per-kind counts that size its visual pools.
//
// What a caller may rely on:
// - The provider has been set up for the level (GPItemsProvider::Init, SetEaseValue) and has an
//   item factory. Random bricks take a uniformly drawn active colour from the game source; the
//   ease is never used for them.
// - Order: BoardItems::Init with the lengths of the two layers; layer 1 in index order; then the
//   multi-hit groups; then layer 2 in index order.
// - A level whose items do not fit (Check) is refused before the board is touched: the answer
//   carries the problem and the board keeps what it held. Codes the game does not know place
//   nothing.
#include <string>
#include <vector>

#include "board/BoardItems.h"
#include "level/Level.h"

namespace Velbo {

class GPItemsProvider;

// Cells of a level per kind, as the visual pools count them. 2 x 2 items count once per item,
// coloured boxes once per cell; plain boxes, boosters, toys and multi-hit cells are not counted.
struct BoardCounts {
    int Balloons = 0;       // BALOON and the coloured balloons
    int ColoredBoxes = 0;   // BOX_RED_1 .. BOX_BLUE_3
    int ColoredBoxes23 = 0; // the coloured boxes of 2 or 3 hit points
    int MetalBoxes = 0;
    int HitAndRescue = 0;
    int TwoHits = 0;
    int ThreeHits = 0;
    int Spreads = 0;
    int Big9Hit = 0;
    int Big4Clrs = 0;
    int StrongFish = 0;
    int Sandcastles = 0;
    int OnOff = 0;
    int BubbleMakers = 0;
    int FallingAfterHit = 0;
    int OpenClose = 0;   // open and closed
    int WrapJellies = 0; // layer 2
    int Bubbles = 0;     // layer 2
    bool operator==(const BoardCounts&) const = default;
};

struct BoardBuild {
    std::string error;           // empty when the board was built
    std::vector<int> BrickCells; // RANDOM_BRCIK and coloured brick codes, in index order
    BoardCounts Counts;
    explicit operator bool() const { return error.empty(); }
};

class BoardBuilder {
  public:
    explicit BoardBuilder(GPItemsProvider& provider) : _provider(provider) {}

    BoardBuild Build(const Level& level, BoardItems& board);
    // Empty when the level can be built; otherwise what is wrong, naming the cell: more cells
    // than the board has, or a 2 x 2 item whose three other cells are off the board, past the
    // level's cells or hold something of their own.
    static std::string Check(const Level& level);

  private:
    void placeL1(ECELL_L1_TYPE code, int idx, BoardItems& board, BoardBuild& out);
    void groupMultiHit(BoardItems& board);
    void placeL2(ECELL_L2_TYPE code, int idx, BoardItems& board, BoardBuild& out);
    template <class Parts> static void storeBig(const Parts& parts, int idx, BoardItems& board);

    GPItemsProvider& _provider;
    std::vector<int> _multiHitCells;
};

} // namespace Velbo
