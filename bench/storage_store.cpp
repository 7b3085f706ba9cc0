// bench-needs: velbo_storage
// Cost of committed preference writes. Each SetValue that changes the value runs one INSERT
// that is committed before it returns. The store lives in a temporary folder (set
// VELBO_BENCH_DIR to measure another disk).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "storage/PreferenceStore.h"
#include "storage/StoredIntData.h"
#include "storage/StoredLongData.h"

namespace {

using Velbo::Storage::PreferenceStore;
namespace fs = std::filesystem;

// Owns a unique temporary folder for one benchmark run and deletes it at the end. Declare it
// before the store that uses it: locals are destroyed in reverse order, so the store goes first
// and the folder after it.
class BenchDir {
  public:
    BenchDir() {
        const char* base = std::getenv("VELBO_BENCH_DIR");
        std::string tmpl =
            ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "velbo-bench-XXXXXX";
        // mkdtemp replaces the six X's in place, so it needs the string's writable buffer, and it
        // creates the folder as well as naming it.
        if (char* made = ::mkdtemp(tmpl.data())) _path = made;
    }
    ~BenchDir() {
        // The error_code overload reports a failed removal through ec instead of throwing a
        // filesystem error out of a destructor.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    fs::path File() const { return _path / "preferences.sqlite3"; }

  private:
    fs::path _path;
};

PreferenceStore::Durability durability(const benchmark::State& state) {
    // Benchmark argument 0 means Normal and anything else Full. SetLabel below reads the same
    // argument and must keep the same mapping, or results carry the wrong label.
    return state.range(0) ? PreferenceStore::Durability::Full : PreferenceStore::Durability::Normal;
}

void SetLabel(benchmark::State& state) {
    state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL");
}

void BM_StoredIntSetValueCommitted(benchmark::State& state) {
    BenchDir dir;
    PreferenceStore store(dir.File(), durability(state));
    Velbo::Storage::StoredIntData coins("core_coins", 0, store);
    // Starts at the wrapper's default of 0 and is incremented before use, so the first value
    // written is 1 and every call changes the value.
    int v = 0;
    for (auto _ : state)
        coins.SetValue(++v);
    benchmark::DoNotOptimize(coins.Value);
    // Each iteration must have produced a write; a lower count means the timing covers calls that
    // stored nothing, so the result is rejected.
    if (store.WriteCount() < static_cast<uint64_t>(state.iterations())) state.SkipWithError("a write failed");
    SetLabel(state);
}
BENCHMARK(BM_StoredIntSetValueCommitted)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_StoredLongSetValueCommitted(benchmark::State& state) {
    BenchDir dir;
    PreferenceStore store(dir.File(), durability(state));
    Velbo::Storage::StoredLongData tick("core_dblct", 0, store);
    // A start of 18 digits exercises values far beyond the 32-bit range; as above, each step
    // differs from the last.
    int64_t v = 638'000'000'000'000'000;
    for (auto _ : state)
        tick.SetValue(++v);
    SetLabel(state);
}
BENCHMARK(BM_StoredLongSetValueCommitted)
    ->Arg(0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A value set to what it already holds touches nothing.
void BM_StoredIntSetValueUnchanged(benchmark::State& state) {
    BenchDir dir;
    PreferenceStore store(dir.File());
    // The default equals the value set in the loop, so no call has a change to store.
    Velbo::Storage::StoredIntData coins("core_coins", 5, store);
    for (auto _ : state)
        coins.SetValue(5);
    benchmark::DoNotOptimize(coins.Value);
}
BENCHMARK(BM_StoredIntSetValueUnchanged);

// The read done once per wrapper at start-up.
void BM_StoreGet(benchmark::State& state) {
    BenchDir dir;
    PreferenceStore store(dir.File());
    store.SetInt("core_coins", 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("core_coins"));
}
BENCHMARK(BM_StoreGet)->Unit(benchmark::kMicrosecond);

} // namespace
