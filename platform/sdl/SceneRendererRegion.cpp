/*
 * Turns two lists of command keys and a set of boxes into the few rectangles a frame has to draw
 * again. KeepInOrder pairs the lists and marks what may stay on both sides. CoverBoxes takes
 * boxes, drops the empty ones and merges the rest, and GrowOverWhole widens such rectangles until
 * they no longer cut through a box that must be drawn whole. The functions share no state: results
 * pass through vectors, and pixel counts are long long so that products of sides do not overflow
 * int.
 */
#include "platform/sdl/SceneRendererRegion.h"

#include <algorithm>
#include <utility>

namespace Velbo::Sdl {

namespace {

// An empty rectangle still stretches the result to its corner, which is why CoverBoxes drops empty
// boxes first.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that merely touch along an edge give 0.
long long Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? static_cast<long long>(x1 - x0) * (y1 - y0) : 0;
}

// Edges may coincide, so two equal rectangles lie inside each other.
bool Inside(const SDL_Rect& in, const SDL_Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

// Pixels a join of a and b draws more than the two do (where they overlap, both draw).
long long JoinCost(const SDL_Rect& a, const SDL_Rect& b) {
    // Negative when the two overlap: 10x10 boxes 5 apart in x join to 15x10, so 150 - 200 = -50.
    return Area(Union(a, b)) - Area(a) - Area(b);
}

// Keys found exactly once in a list, with where: sorted by key.
std::vector<std::pair<uint64_t, int>> Singles(const std::vector<uint64_t>& keys, size_t from, size_t to) {
    std::vector<std::pair<uint64_t, int>> all;
    all.reserve(to - from);
    for (size_t i = from; i < to; ++i)
        all.emplace_back(keys[i], static_cast<int>(i));
    std::sort(all.begin(), all.end());
    std::vector<std::pair<uint64_t, int>> once;
    // Equal keys are neighbours after the sort: 7, 3, 7 becomes (3,1), (7,0), (7,2), and the run
    // of two sevens is skipped.
    for (size_t i = 0; i < all.size();) {
        size_t j = i + 1;
        while (j < all.size() && all[j].first == all[i].first)
            ++j;
        if (j == i + 1) once.push_back(all[i]);
        i = j;
    }
    return once;
}

} // namespace

void KeepInOrder(const std::vector<uint64_t>& before, const std::vector<uint64_t>& after,
                 std::vector<char>& keptBefore, std::vector<char>& keptAfter) {
    const size_t n = before.size(), m = after.size();
    keptBefore.assign(n, 0);
    keptAfter.assign(m, 0);
    // Most frames change a few commands in the middle: the equal ends match pairwise.
    size_t head = 0;
    // Matched by position, so a repeated key may be kept here as well.
    while (head < n && head < m && before[head] == after[head]) {
        keptBefore[head] = keptAfter[head] = 1;
        ++head;
    }
    size_t tail = 0;
    // The limits leave out what the head took, so no command is paired twice: with one A before
    // and two after, the tail stays 0.
    while (tail < n - head && tail < m - head && before[n - 1 - tail] == after[m - 1 - tail]) {
        keptBefore[n - 1 - tail] = keptAfter[m - 1 - tail] = 1;
        ++tail;
    }
    // A key has to be single within the changed middle alone; the indexes still count from the
    // start of the whole lists.
    const auto a = Singles(before, head, n - tail), b = Singles(after, head, m - tail);
    // For each command of `after` (in order), its partner in `before`, or -1.
    std::vector<int> partner(m, -1);
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i].first < b[j].first)
            ++i;
        else if (b[j].first < a[i].first)
            ++j;
        else
            partner[static_cast<size_t>(b[j++].second)] = a[i++].second;
    }
    // Longest run of partners rising in both lists (patience sorting).
    std::vector<int> tails, tailAt, prev(m, -1);
    // tails[k] is the smallest partner that ends a rising run of k + 1 commands, and tailAt[k] is
    // where it stands in `after`. Partners 2, 0, 1 give tails {2}, {0}, {0, 1}, so the last two
    // commands stay.
    for (size_t j = head; j < m - tail; ++j) {
        const int p = partner[j];
        if (p < 0) continue;
        const auto it =
            std::lower_bound(tails.begin(), tails.end(), p); // strictly rising: replace the first >= p
        const size_t k = static_cast<size_t>(it - tails.begin());
        if (k > 0) prev[j] = tailAt[k - 1];
        if (it == tails.end()) {
            tails.push_back(p);
            tailAt.push_back(static_cast<int>(j));
        } else {
            *it = p;
            tailAt[k] = static_cast<int>(j);
        }
    }
    // Follows prev back from the end of the longest run; -1 marks its first command.
    for (int j = tailAt.empty() ? -1 : tailAt.back(); j >= 0; j = prev[static_cast<size_t>(j)]) {
        keptAfter[static_cast<size_t>(j)] = 1;
        keptBefore[static_cast<size_t>(partner[static_cast<size_t>(j)])] = 1;
    }
}

std::vector<SDL_Rect> CoverBoxes(const std::vector<SDL_Rect>& boxes, int maxRects) {
    // Joining costs a pass over the commands: a join that adds less than this many pixels pays.
    constexpr long long kSlack = 64 * 64;
    constexpr int kTile = 160;
    std::vector<SDL_Rect> rects;
    // First one rectangle per tile, over the boxes whose centre lies in it.
    std::vector<std::pair<long long, SDL_Rect>> byTile;
    for (const SDL_Rect& b : boxes) {
        if (Area(b) == 0) continue;
        // A box at x 150 that is 40 wide has its centre at 170, so it belongs to tile column 1.
        const long long tx = (b.x + b.w / 2) / kTile, ty = (b.y + b.h / 2) / kTile;
        byTile.emplace_back((ty << 20) + tx, b);
    }
    std::sort(byTile.begin(), byTile.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    for (size_t i = 0; i < byTile.size(); ++i) {
        if (i > 0 && byTile[i].first == byTile[i - 1].first)
            rects.back() = Union(rects.back(), byTile[i].second);
        else
            rects.push_back(byTile[i].second);
    }
    const int most = std::max(1, maxRects);
    for (;;) {
        if (rects.size() < 2) break;
        size_t bi = 0, bj = 1;
        long long best = JoinCost(rects[0], rects[1]);
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long c = JoinCost(rects[i], rects[j]);
                if (c < best) {
                    best = c;
                    bi = i;
                    bj = j;
                }
            }
        // Two 100x100 boxes 30 apart cost 3000 and are joined; 50 apart they cost 5000 and stay
        // apart, unless there are too many rectangles.
        if (best > kSlack && static_cast<int>(rects.size()) <= most) break;
        rects[bi] = Union(rects[bi], rects[bj]);
        // bj is always above bi, so the erase does not move the joined rectangle.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}

bool GrowOverWhole(std::vector<SDL_Rect>& rects, const std::vector<SDL_Rect>& whole, int rounds) {
    bool settled = false;
    // Growing over one box may reach another, hence the rounds. The result is true only after a
    // round that changed nothing.
    for (int round = 0; round < rounds && !settled; ++round) {
        settled = true;
        for (SDL_Rect& r : rects)
            for (const SDL_Rect& b : whole)
                if (Overlap(r, b) > 0 && !Inside(b, r)) {
                    r = Union(r, b);
                    settled = false;
                }
    }
    // A rectangle inside another is redrawn by it.
    for (size_t i = 0; i < rects.size();) {
        bool covered = false;
        // Of equal rectangles the first stays; without the index test they would remove each
        // other.
        for (size_t j = 0; j < rects.size() && !covered; ++j)
            covered = j != i && Inside(rects[i], rects[j]) && (!Inside(rects[j], rects[i]) || j < i);
        if (covered)
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return settled;
}

} // namespace Velbo::Sdl
