#pragma once
// In-place shuffles on the source given (a level's game source for anything that changes the
// board). Deliberately the naive shuffle (j drawn from the whole list for every i,
// not Fisher-Yates): its bias is part of how boards get shuffled, and replays depend on it.
#include <utility>
#include <vector>

#include "core/Random.h"
#include "core/ReuseList.h"

namespace Core::RandomHelper {

template <typename T> void shuffleList(T* data, int n, RandomSource& rng) {
    for (int i = 0; i < n; ++i) {
        const int j = rng.Range(0, n);
        std::swap(data[i], data[j]);
    }
}

template <typename T> void shuffleList(std::vector<T>& list, RandomSource& rng) {
    shuffleList(list.data(), static_cast<int>(list.size()), rng);
}

template <typename T> void shuffleList(ReuseList<T>& list, RandomSource& rng) {
    shuffleList(list.begin(), list.Length(), rng);
}

// Arrays of arrays and of lists: each inner sequence is shuffled on its own.
template <typename T> void shuffleList(std::vector<std::vector<T>>& lists, RandomSource& rng) {
    for (auto& inner : lists)
        shuffleList(inner, rng);
}

} // namespace Core::RandomHelper
