/*
 * Translates the board's enums to names and back, and maps item kinds to the goals they count for.
 * The tables are indexed by enum value, so their entries must stay in enum order; a value is
 * range-checked before it is used as an index. Parsing scans the same tables that printing reads,
 * which keeps both directions in agreement. The colour set's accessors pick one flag per colour
 * and tolerate values that name none.
 */
#include "board/Enums.h"

namespace Velbo {
namespace {

// EItemFromString compares against these strings exactly, so the unusual spellings are part of the
// accepted input. The array size rejects surplus entries at compile time, but a missing one would
// shift later names and leave an empty string at the end.
constexpr std::array<std::string_view, EITEM_COUNT> kItemNames = {
    "RED_BRICK",
    "YELLOW_BRICK",
    "PURPLE_BRICK",
    "BLUE_BRICK",
    "ORANGE_BRICK",
    "GREEN_BRICK",
    "ROCKET",
    "BOMB",
    "COLOR_BALL_RED",
    "COLOR_BALL_YELLOW",
    "COLOR_BALL_PURPLE",
    "COLOR_BALL_BLUE",
    "COLOR_BALLO_ORANGE",
    "COLOR_BALL_GREEN",
    "BALOON",
    "BALOON_RED",
    "BALOON_YELLOW",
    "BALOON_PURPLE",
    "BALOON_BLUE",
    "BALOON_GREEN",
    "BUBBLE",
    "FALLING_TOY",
    "BOX",
    "BOX_RED",
    "BOX_YELLOW",
    "BOX_PURPLE",
    "BOX_BLUE",
    "BOX_ORANGE",
    "BOX_GREEN",
    "BOX_METAL",
    "HIT_AND_RESCUE",
    "TWO_HITS",
    "THREE_HITS",
    "SPREAD",
    "BIG_9_HIT_1",
    "BIG_9_HIT_2",
    "BIG_9_HIT_3",
    "BIG_9_HIT_4",
    "WRAP_JELLY",
    "STRONG_FISH",
    "BIG_4_CLRS_1",
    "BIG_4_CLRS_2",
    "BIG_4_CLRS_3",
    "BIG_4_CLRS_4",
    "SANDCASTLE_1",
    "SANDCASTLE_2",
    "SANDCASTLE_3",
    "SANDCASTLE_4",
    "ON_OFF",
    "BUBBLE_MAKER",
    "FALIING_AFTER_HITTING",
    "OPEN_CLOSE",
    "MULTI_HIT",
    "NO_CELL",
};

// Holds the six real colours only; LENGTH has no entry and is handled in ToString.
constexpr std::array<std::string_view, 6> kColorNames = {"RED",  "YELLOW", "PURPLE",
                                                         "BLUE", "ORANGE", "GREEN"};

// One entry more than there are goals, so that LAST can be printed.
constexpr std::array<std::string_view, EGOAL_COUNT + 1> kGoalNames = {
    "RED_BRICK",      "YELLOW_BRICK", "PURPLE_BRICK", "BLUE_BRICK", "ORANGE_BRICK",      "GREEN_BRICK",
    "BUBBLE",         "BALOON",       "FALLING_TOY",  "BOX",        "BOX_COLORER",       "BALOON_COLORED",
    "HIT_AND_RESCUE", "TWO_HITS",     "THREE_HITS",   "SPREAD",     "BIG_9_HIT",         "BIG_4_CLR_HIT",
    "STRONG_FISH",    "SANDCASTLE",   "ON_OFF",       "BOX_METAL",  "FALLING_AFTER_HIT", "OPEN_CLOSE",
    "MULTI_HIT",      "LAST",
};

// Goal column of the item table, indexed by EItem.
constexpr std::array<EGOAL, EITEM_COUNT> kItemGoal = {
    EGOAL::RED_BRICK,      EGOAL::YELLOW_BRICK,   EGOAL::PURPLE_BRICK,
    EGOAL::BLUE_BRICK,     EGOAL::ORANGE_BRICK,   EGOAL::GREEN_BRICK,
    EGOAL::LAST,           EGOAL::LAST, // rocket, bomb
    EGOAL::LAST,           EGOAL::LAST,           EGOAL::LAST,
    EGOAL::LAST,           EGOAL::LAST,           EGOAL::LAST, // colour balls
    EGOAL::BALOON,         EGOAL::BALOON_COLORED, EGOAL::BALOON_COLORED,
    EGOAL::BALOON_COLORED, EGOAL::BALOON_COLORED, EGOAL::BALOON_COLORED,
    EGOAL::BUBBLE,         EGOAL::FALLING_TOY,    EGOAL::BOX,
    EGOAL::BOX_COLORER,    EGOAL::BOX_COLORER,    EGOAL::BOX_COLORER,
    EGOAL::BOX_COLORER,    EGOAL::BOX_COLORER,    EGOAL::BOX_COLORER,
    EGOAL::BOX_METAL,      EGOAL::HIT_AND_RESCUE, EGOAL::TWO_HITS,
    EGOAL::THREE_HITS,     EGOAL::SPREAD,         EGOAL::BIG_9_HIT,
    EGOAL::BIG_9_HIT,      EGOAL::BIG_9_HIT,      EGOAL::BIG_9_HIT,
    EGOAL::LAST, // wrap jelly
    EGOAL::STRONG_FISH,    EGOAL::BIG_4_CLR_HIT,  EGOAL::BIG_4_CLR_HIT,
    EGOAL::BIG_4_CLR_HIT,  EGOAL::BIG_4_CLR_HIT,  EGOAL::SANDCASTLE,
    EGOAL::SANDCASTLE,     EGOAL::SANDCASTLE,     EGOAL::SANDCASTLE,
    EGOAL::ON_OFF,         EGOAL::LAST,           EGOAL::FALLING_AFTER_HIT,
    EGOAL::OPEN_CLOSE,     EGOAL::MULTI_HIT,
    EGOAL::LAST, // no cell
};

// Turns a position in the table into the enum value, which works because the enumerators run from
// 0 without gaps: "PURPLE" is found at index 2 and becomes ECOLOR::PURPLE. The match is exact and
// case-sensitive. count must not exceed N; a smaller count hides trailing entries from parsing.
template <typename E, size_t N>
std::optional<E> fromName(const std::array<std::string_view, N>& names, std::string_view name, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

bool ActiveClrs::Get(ECOLOR c) const {
    switch (c) {
    case ECOLOR::RED:
        return RED;
    case ECOLOR::YELLOW:
        return YELLOW;
    case ECOLOR::PURPLE:
        return PURPLE;
    case ECOLOR::BLUE:
        return BLUE;
    case ECOLOR::ORANGE:
        return ORANGE;
    case ECOLOR::GREEN:
        return GREEN;
    // LENGTH and values outside the enum read as not in use.
    default:
        return false;
    }
}

void ActiveClrs::Set(ECOLOR c, bool on) {
    switch (c) {
    case ECOLOR::RED:
        RED = on;
        break;
    case ECOLOR::YELLOW:
        YELLOW = on;
        break;
    case ECOLOR::PURPLE:
        PURPLE = on;
        break;
    case ECOLOR::BLUE:
        BLUE = on;
        break;
    case ECOLOR::ORANGE:
        ORANGE = on;
        break;
    case ECOLOR::GREEN:
        GREEN = on;
        break;
    // A value that names no colour changes nothing, matching what Get reports for it.
    default:
        break;
    }
}

int ActiveClrs::Count() const {
    // Each bool promotes to 0 or 1, so the sum runs from 0 to 6.
    return RED + YELLOW + PURPLE + BLUE + ORANGE + GREEN;
}

std::string_view ToString(EItem item) {
    const int i = ToInt(item);
    // The lower bound matters as much as the upper: a negative value cast to size_t would become a
    // huge index.
    return (i >= 0 && i < EITEM_COUNT) ? kItemNames[static_cast<size_t>(i)] : std::string_view("UNKNOWN");
}
std::string_view ToString(ECOLOR color) {
    const int i = ToInt(color);
    // LENGTH is 6, one past the colour table, so without this line it would print as UNKNOWN.
    if (i == ToInt(ECOLOR::LENGTH)) return "LENGTH";
    return (i >= 0 && i < 6) ? kColorNames[static_cast<size_t>(i)] : std::string_view("UNKNOWN");
}
std::string_view ToString(EGOAL goal) {
    const int i = ToInt(goal);
    // The upper bound is inclusive because LAST (25) has its own name in the table.
    return (i >= 0 && i <= EGOAL_COUNT) ? kGoalNames[static_cast<size_t>(i)] : std::string_view("UNKNOWN");
}
std::string_view ToString(EROCKET_DIRECTION dir) {
    switch (dir) {
    case EROCKET_DIRECTION::HORIZONTAL:
        return "HORIZONTAL";
    case EROCKET_DIRECTION::VERTICAL:
        return "VERTICAL";
    // Any value other than the two directions prints as Length; unlike the other overloads, this
    // one has no UNKNOWN.
    default:
        return "Length";
    }
}
// The whole table is searched, so "NO_CELL" parses to a valid kind; callers that need a real item
// must exclude it themselves.
std::optional<EItem> EItemFromString(std::string_view name) {
    return fromName<EItem>(kItemNames, name, kItemNames.size());
}
// "LENGTH" gives nullopt although ToString can produce it.
std::optional<ECOLOR> EColorFromString(std::string_view name) {
    return fromName<ECOLOR>(kColorNames, name, kColorNames.size());
}
std::optional<EGOAL> EGoalFromString(std::string_view name) {
    return fromName<EGOAL>(kGoalNames, name, EGOAL_COUNT); // LAST is not a goal
}

EGOAL EItemToEGoal(EItem item) {
    const int i = ToInt(item);
    // Several kinds can share a goal: BIG_9_HIT_1 to BIG_9_HIT_4 (34 to 37) all give BIG_9_HIT.
    // Values outside the table give LAST, the same answer as kinds without a goal, such as ROCKET.
    return (i >= 0 && i < EITEM_COUNT) ? kItemGoal[static_cast<size_t>(i)] : EGOAL::LAST;
}

} // namespace Velbo
