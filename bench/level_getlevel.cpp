// GetLevel on a 1,000-level set: one seek through the offset table and one record parsed.
// bench-needs:velbo_level
#include <benchmark/benchmark.h>

#include "level/LevelFile.h"
#include "level/LevelSet.h"

namespace {

// Full 9 x 9 boards with both layers and three goals: the largest ordinary records.
std::vector<uint8_t> thousandLevels() {
    std::vector<Velbo::Level> levels;
    for (int n = 0; n < 1000; ++n) {
        Velbo::Level lv;
        // 0x1F has its five lowest bits set, so each level gets the same five-bit colour set.
        lv.ActiveColors = Velbo::ActiveClrsCodec::FromBits(0x1F);
        // Moves run from 20 to 49 and so fit the byte: level index 29 gets 49, index 30 is back at
        // 20.
        lv.Moves = static_cast<uint8_t>(20 + n % 30);
        lv.Goals = {{Velbo::EGOAL::RED_BRICK, 30}, {Velbo::EGOAL::BOX, 12}, {Velbo::EGOAL::BUBBLE, 8}};
        for (int i = 0; i < Velbo::BOARD_CELLS; ++i) {
            // Types stay within 4 to 11. Because 7 and 8 share no factor, any eight neighbouring
            // cells take all eight types, and n shifts the pattern from level to level: with n =
            // 0, cell 0 gets 4, cell 1 gets 11 and cell 2 gets 10.
            lv.CellsLayer1.push_back({static_cast<Velbo::ECELL_L1_TYPE>(4 + (i * 7 + n) % 8)});
            lv.CellsLayer2.push_back({static_cast<Velbo::ECELL_L2_TYPE>((i + n) % 3)});
        }
        levels.push_back(std::move(lv));
    }
    std::vector<uint8_t> bytes;
    Velbo::LevelFile::Write(levels, bytes);
    return bytes;
}

const Velbo::LevelSet& loadedSet() {
    // Built on the first call and kept for the process, so building and loading the levels stays
    // outside the timed loop.
    static Velbo::LevelSet set = [] {
        Velbo::LevelSet s;
        s.LoadBytes(thousandLevels());
        return s;
    }();
    return set;
}

void BM_GetLevel(benchmark::State& state) {
    const Velbo::LevelSet& set = loadedSet();
    if (set.PlayableCount() != 1000) {
        state.SkipWithError("level set did not load");
        return;
    }
    int level = 1;
    for (auto _ : state) {
        Velbo::Level lv = set.GetLevel(level);
        benchmark::DoNotOptimize(lv);
        level = level % 3000 + 1; // in the file and in the repeat cycle
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetLevel);

void BM_LoadThousandLevels(benchmark::State& state) {
    const std::vector<uint8_t> bytes = thousandLevels();
    for (auto _ : state) {
        // A new set for each iteration, so every load starts from an empty one and its destruction
        // is timed too.
        Velbo::LevelSet set;
        auto report = set.LoadBytes(bytes);
        benchmark::DoNotOptimize(report);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadThousandLevels)->Unit(benchmark::kMicrosecond);

} // namespace
