#pragma once
// The shared enumerations of the board: colours, item kinds, goal kinds, rocket directions,
// and the set of colours a level uses. Values are stored in level files and save data: never
// renumber them.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Velbo {

// Columns and rows of the board, the one definition; DataCenter::GameBoard::WIDTH and
// GamePlay::WIDTH name it too.
inline constexpr int BOARD_WIDTH = 9;
inline constexpr int BOARD_CELLS = BOARD_WIDTH * BOARD_WIDTH;

enum class ECOLOR : int {
    RED = 0,
    YELLOW = 1,
    PURPLE = 2,
    BLUE = 3,
    ORANGE = 4,
    GREEN = 5,
    LENGTH = 6,
};

enum class EROCKET_DIRECTION : int {
    HORIZONTAL = 0,
    VERTICAL = 1,
    Length = 2,
};

enum class EItem : int {
    RED_BRICK = 0,
    YELLOW_BRICK = 1,
    PURPLE_BRICK = 2,
    BLUE_BRICK = 3,
    ORANGE_BRICK = 4,
    GREEN_BRICK = 5,
    ROCKET = 6,
    BOMB = 7,
    COLOR_BALL_RED = 8,
    COLOR_BALL_YELLOW = 9,
    COLOR_BALL_PURPLE = 10,
    COLOR_BALL_BLUE = 11,
    COLOR_BALLO_ORANGE = 12,
    COLOR_BALL_GREEN = 13,
    BALOON = 14,
    BALOON_RED = 15,
    BALOON_YELLOW = 16,
    BALOON_PURPLE = 17,
    BALOON_BLUE = 18,
    BALOON_GREEN = 19,
    BUBBLE = 20,
    FALLING_TOY = 21,
    BOX = 22,
    BOX_RED = 23,
    BOX_YELLOW = 24,
    BOX_PURPLE = 25,
    BOX_BLUE = 26,
    BOX_ORANGE = 27,
    BOX_GREEN = 28,
    BOX_METAL = 29,
    HIT_AND_RESCUE = 30,
    TWO_HITS = 31,
    THREE_HITS = 32,
    SPREAD = 33,
    BIG_9_HIT_1 = 34,
    BIG_9_HIT_2 = 35,
    BIG_9_HIT_3 = 36,
    BIG_9_HIT_4 = 37,
    WRAP_JELLY = 38,
    STRONG_FISH = 39,
    BIG_4_CLRS_1 = 40,
    BIG_4_CLRS_2 = 41,
    BIG_4_CLRS_3 = 42,
    BIG_4_CLRS_4 = 43,
    SANDCASTLE_1 = 44,
    SANDCASTLE_2 = 45,
    SANDCASTLE_3 = 46,
    SANDCASTLE_4 = 47,
    ON_OFF = 48,
    BUBBLE_MAKER = 49,
    FALIING_AFTER_HITTING = 50,
    OPEN_CLOSE = 51,
    MULTI_HIT = 52,
    NO_CELL = 53,
};
inline constexpr int EITEM_COUNT = 54;

enum class EGOAL : int {
    RED_BRICK = 0,
    YELLOW_BRICK = 1,
    PURPLE_BRICK = 2,
    BLUE_BRICK = 3,
    ORANGE_BRICK = 4,
    GREEN_BRICK = 5,
    BUBBLE = 6,
    BALOON = 7,
    FALLING_TOY = 8,
    BOX = 9,
    BOX_COLORER = 10,
    BALOON_COLORED = 11,
    HIT_AND_RESCUE = 12,
    TWO_HITS = 13,
    THREE_HITS = 14,
    SPREAD = 15,
    BIG_9_HIT = 16,
    BIG_4_CLR_HIT = 17,
    STRONG_FISH = 18,
    SANDCASTLE = 19,
    ON_OFF = 20,
    BOX_METAL = 21,
    FALLING_AFTER_HIT = 22,
    OPEN_CLOSE = 23,
    MULTI_HIT = 24,
    LAST = 25,
};
inline constexpr int EGOAL_COUNT = 25;

// Which of the six colours a level uses, in ECOLOR order.
struct ActiveClrs {
    bool RED = false;
    bool YELLOW = false;
    bool PURPLE = false;
    bool BLUE = false;
    bool ORANGE = false;
    bool GREEN = false;

    bool Get(ECOLOR c) const;
    void Set(ECOLOR c, bool on);
    int Count() const;
    bool operator==(const ActiveClrs&) const = default;
};

constexpr int ToInt(ECOLOR c) {
    return static_cast<int>(c);
}
constexpr int ToInt(EItem i) {
    return static_cast<int>(i);
}
constexpr int ToInt(EGOAL g) {
    return static_cast<int>(g);
}
constexpr int ToInt(EROCKET_DIRECTION d) {
    return static_cast<int>(d);
}

// The member names, as used by tools and logs ("RED_BRICK").
std::string_view ToString(EItem item);
std::string_view ToString(ECOLOR color);
std::string_view ToString(EGOAL goal);
std::string_view ToString(EROCKET_DIRECTION dir);
std::optional<EItem> EItemFromString(std::string_view name);
std::optional<ECOLOR> EColorFromString(std::string_view name);
std::optional<EGOAL> EGoalFromString(std::string_view name);

// The goal kind an item counts for; EGOAL::LAST for none.
EGOAL EItemToEGoal(EItem item);

} // namespace Velbo
