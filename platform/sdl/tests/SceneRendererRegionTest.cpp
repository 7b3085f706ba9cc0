// What a partial redraw redraws: the commands kept between two lists (in the same order, so every
// pixel outside the redrawn boxes sees the same commands), the rectangles that cover the changed
// boxes, and the growth that keeps scaled blits whole.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/sdl/SceneRendererRegion.h"

namespace {

using Velbo::Sdl::CoverBoxes;
using Velbo::Sdl::GrowOverWhole;
using Velbo::Sdl::KeepInOrder;

std::vector<uint64_t> Keys(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string Kept(const std::string& s, const std::vector<char>& kept) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        out += kept[i] ? s[i] : '-';
    return out;
}

TEST(KeepInOrder, KeepsWhatStaysInOrderAndRedrawsTheRest) {
    struct Case {
        const char *before, *after, *keptBefore, *keptAfter;
    } const cases[] = {
        {"abcdef", "abcdef", "abcdef", "abcdef"},
        {"abcdef", "abXdef", "ab-def", "ab-def"}, // one changed
        {"abcdef", "abcXdef", "abcdef", "abc-def"},
        {"abcdef", "abdef", "ab-def", "abdef"},
        {"abcdef", "acbdef", "ab-def", "a-bdef"}, // two swapped: one of them is redrawn
        {"abcdef", "bcdefa", "-bcdef", "bcdef-"}, // moved from the bottom to the top
        {"axxb", "axb", "ax-b", "axb"},           // repeated keys matched at the ends
        {"axyzxb", "axzyxb", "axy-xb", "ax-yxb"}, // and in the middle, between single ones
        {"qxxq", "xqqx", "----", "----"},         // repeats only: nothing can be told apart
        {"", "abc", "", "---"},
        {"abc", "", "---", ""},
    };
    for (const Case& c : cases) {
        std::vector<char> kb, ka;
        KeepInOrder(Keys(c.before), Keys(c.after), kb, ka);
        EXPECT_EQ(Kept(c.before, kb), c.keptBefore) << c.before << " -> " << c.after;
        EXPECT_EQ(Kept(c.after, ka), c.keptAfter) << c.before << " -> " << c.after;
    }
}

TEST(KeepInOrder, WhatIsKeptReadsTheSameInBothListsAfterRandomEdits) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint64_t> before;
        const int n = static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i)
            before.push_back(rng() % 40); // repeats on purpose
        std::vector<uint64_t> after = before;
        for (int e = static_cast<int>(rng() % 6); e > 0; --e) {
            const size_t at = after.empty() ? 0 : rng() % after.size();
            switch (rng() % 3) {
            case 0:
                after.insert(after.begin() + static_cast<std::ptrdiff_t>(at), 100 + rng() % 40);
                break;
            case 1:
                if (!after.empty()) after.erase(after.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                if (!after.empty()) after[at] = 100 + rng() % 40;
            }
        }
        std::vector<char> kb, ka;
        KeepInOrder(before, after, kb, ka);
        std::vector<uint64_t> a, b;
        for (size_t i = 0; i < before.size(); ++i)
            if (kb[i]) a.push_back(before[i]);
        for (size_t i = 0; i < after.size(); ++i)
            if (ka[i]) b.push_back(after[i]);
        EXPECT_EQ(a, b) << "round " << round;
        if (before == after) {
            EXPECT_EQ(a.size(), before.size()) << "round " << round;
        }
    }
}

bool Covered(const SDL_Rect& box, const std::vector<SDL_Rect>& rects) {
    for (const SDL_Rect& r : rects)
        if (box.x >= r.x && box.y >= r.y && box.x + box.w <= r.x + r.w && box.y + box.h <= r.y + r.h)
            return true;
    return false;
}

TEST(CoverBoxes, JoinsNeighboursKeepsDistantBoxesApartAndStaysUnderTheLimit) {
    EXPECT_TRUE(CoverBoxes({}, 8).empty());
    EXPECT_TRUE(CoverBoxes({{5, 5, 0, 10}}, 8).empty()); // empty boxes change nothing

    const std::vector<SDL_Rect> overlapping{{10, 10, 50, 50}, {40, 40, 50, 50}, {12, 12, 5, 5}};
    const auto one = CoverBoxes(overlapping, 8);
    ASSERT_EQ(one.size(), 1u);
    for (const SDL_Rect& b : overlapping)
        EXPECT_TRUE(Covered(b, one));
    EXPECT_LT(Velbo::Sdl::Area(one[0]), 100 * 100); // not much more than the two

    // Opposite corners of a phone window: joining them would redraw all of it.
    const std::vector<SDL_Rect> corners{{0, 0, 40, 40}, {1040, 1880, 40, 40}};
    EXPECT_EQ(CoverBoxes(corners, 8).size(), 2u);

    std::mt19937 rng(5);
    std::vector<SDL_Rect> sparks;
    for (int i = 0; i < 300; ++i)
        sparks.push_back({static_cast<int>(rng() % 1040), static_cast<int>(rng() % 1880),
                          4 + static_cast<int>(rng() % 40), 4 + static_cast<int>(rng() % 40)});
    const auto few = CoverBoxes(sparks, 8);
    EXPECT_LE(few.size(), 8u);
    for (const SDL_Rect& b : sparks)
        EXPECT_TRUE(Covered(b, few)) << b.x << "," << b.y;
}

TEST(GrowOverWhole, RectanglesTakeInEveryWholeBoxTheyMeetAndDropThoseInsideOthers) {
    // The first rectangle meets box A, which meets box B: it takes in both. C stands apart.
    std::vector<SDL_Rect> rects{{0, 0, 20, 20}, {300, 300, 10, 10}, {2, 2, 5, 5}};
    const std::vector<SDL_Rect> whole{{15, 15, 30, 30}, {40, 40, 30, 30}, {500, 500, 50, 50}};
    ASSERT_TRUE(GrowOverWhole(rects, whole, 8));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(Covered(whole[0], rects));
    EXPECT_TRUE(Covered(whole[1], rects));
    EXPECT_FALSE(Covered(whole[2], rects));
    EXPECT_EQ(rects[1].x, 300); // untouched

    // A chain met from its far end, one link a round, does not settle in two rounds.
    std::vector<SDL_Rect> chainRects{{0, 0, 10, 10}};
    std::vector<SDL_Rect> chain;
    for (int i = 19; i >= 0; --i)
        chain.push_back({8 + 20 * i, 0, 22, 10});
    EXPECT_FALSE(GrowOverWhole(chainRects, chain, 2));
}

} // namespace
