// Costs of the rules on a full 9 x 9 board: a tap, one flood fill, one frame of falling in every
// column. Board set-up between iterations is not timed (manual timing of the measured call only).
// bench-needs: velbo_gameplay
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "CountingAllocator.h"
#include "board/visual/HeadlessVisualPool.h"
#include "core/Random.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/testing/GamePlayProbe.h"
#include "gameplay/testing/HeadlessLevel.h"

namespace {

using namespace Velbo;
using Clock = std::chrono::steady_clock;

// A pool that only recycles handles: no record keeping, no allocation once warm. It shows what
// the rules cost apart from the visuals behind them.
class RecyclingPool final : public IVisualPool {
    struct Handle final : IVisualHandle {
        RecyclingPool* pool = nullptr;
        size_t index = 0;
        EVisualKind kind = EVisualKind::ONLY_SPRITE;
        Core::Vector2 pos, scale{1.f, 1.f};
        int sorting = 0;
        bool freed = true;
        void SetPosition(Core::Vector2 p) override { pos = p; }
        Core::Vector2 GetPosition() const override { return pos; }
        void SetScale(Core::Vector2 v) override { scale = v; }
        Core::Vector2 GetScale() const override { return scale; }
        void SetSorting(int v) override { sorting = v; }
        int GetSorting() const override { return sorting; }
        void SetVisible(bool) override {}
        bool IsVisible() const override { return true; }
        void SetSprite(std::string_view) override {}
        std::string_view GetSprite() const override { return {}; }
        void SetColor(Core::Color) override {}
        Core::Color GetColor() const override { return {}; }
        void SetUnderSprite(std::string_view) override {}
        std::string_view GetUnderSprite() const override { return {}; }
        void SetUnderColor(Core::Color) override {}
        void SetUnderPos(Core::Vector2) override {}
        std::span<const Core::Vector2> Hit(int) override { return {}; }
        void HitColor(ECOLOR) override {}
        void PlayOnOff(bool) override {}
        void PlayOpenClose(bool) override {}
        EVisualKind Kind() const override { return kind; }
        void Free() override {
            if (freed) return;
            freed = true;
            pool->_free.push_back(this);
        }
        bool IsFreed() const override { return freed; }
    };

  public:
    VisualRef Provide(EVisualKind kind, const IVisualHandle* = nullptr) override {
        if (_free.empty()) {
            _all.push_back(std::make_shared<Handle>());
            _all.back()->index = _all.size() - 1;
            _all.back()->pool = this;
            _all.back()->freed = false;
            _all.back()->kind = kind;
            return _all.back();
        }
        Handle* h = _free.back();
        _free.pop_back();
        const size_t index = h->index;
        *h = Handle{};
        h->pool = this;
        h->index = index;
        h->freed = false;
        h->kind = kind;
        return _all[index];
    }
    void EndOfLevel() override {
        for (auto& h : _all)
            h->Free();
    }
    void StartLevel(int, int, int, int) override {}

  private:
    std::vector<std::shared_ptr<Handle>> _all;
    std::vector<Handle*> _free;
};

// A level in play without a window: no goals, plenty of moves, red and blue bricks.
template <class Pool> struct Level9x9T : Testing::HeadlessLevel<Pool> {
    // A fresh board of red and blue bricks drawn from seed; play open.
    void FillRandom(uint64_t seed) {
        this->End();
        Core::RandomSource rng(seed);
        this->Fill(
            [&](int, int) { return this->factory.Brick(rng.Range(0, 2) == 0 ? ECOLOR::RED : ECOLOR::BLUE); });
        this->Play();
    }
};

using Level9x9 = Level9x9T<HeadlessVisualPool>;
using Probe = Testing::GamePlayProbe;

template <class F> double timed(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The timed tap, its heap allocations counted.
template <class Level> double timedTap(Level& lvl, int x, int y, int64_t& allocations) {
    const long before = BenchAlloc::Count();
    const double t = timed([&] { lvl.gp.BoardTouchedAt(x, y); });
    allocations += BenchAlloc::Count() - before;
    return t;
}

void reportAllocations(benchmark::State& state, int64_t allocations) {
    state.counters["heap_allocs_per_tap"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// A tap on the centre cell of random two-colour boards (a new board every iteration): small groups
// are cleared, large ones start their gathering. Pool: the headless visual pool, or one that only
// recycles handles (the rules' own cost).
template <class Pool> void BM_BoardTouchedAt(benchmark::State& state) {
    Level9x9T<Pool> lvl;
    uint64_t seed = 1;
    int64_t cleared = 0, allocations = 0;
    for (auto _ : state) {
        lvl.FillRandom(seed++);
        state.SetIterationTime(timedTap(lvl, 4, 4, allocations));
        for (int i = 0; i < BOARD_CELLS; ++i)
            cleared += lvl.board.GetAtL1Index(i) == nullptr;
    }
    state.counters["cells_emptied_per_tap"] =
        benchmark::Counter(static_cast<double>(cleared) / state.iterations());
    reportAllocations(state, allocations);
}
BENCHMARK(BM_BoardTouchedAt<HeadlessVisualPool>)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardTouchedAt<RecyclingPool>)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same, on boards where the tapped group is exactly 3 bricks (cleared at once) or 9 bricks
// (gathered into a colour ball), to show both paths on their own.
void BM_BoardTouchedAtGroupOf(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Level9x9 lvl;
    int64_t allocations = 0;
    for (auto _ : state) {
        lvl.FillRandom(7);
        // Checkerboard (groups of one), then a run of `size` red bricks from (0, 4) along row 4
        // with blue above and below it.
        lvl.Fill([&](int x, int y) {
            const bool run = x < size;
            const ECOLOR c = run && y == 4               ? ECOLOR::RED
                             : run && (y == 3 || y == 5) ? ECOLOR::BLUE
                             : (x + y) % 2 == 0          ? ECOLOR::RED
                                                         : ECOLOR::BLUE;
            return lvl.factory.Brick(c);
        });
        state.SetIterationTime(timedTap(lvl, 0, 4, allocations));
    }
    reportAllocations(state, allocations);
}
BENCHMARK(BM_BoardTouchedAtGroupOf)
    ->Arg(3)
    ->Arg(9)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One flood fill of a brick's colour on a random two-colour board.
void BM_FloodFill(benchmark::State& state) {
    Level9x9 lvl;
    lvl.FillRandom(3);
    Core::ReuseList<int> result(BOARD_CELLS);
    const EItem kind = lvl.board.GetAtL1Index(40)->ItemType;
    int64_t cells = 0;
    for (auto _ : state) {
        result.Reset();
        Probe::Core(lvl.gp).FloodFill(result, 40, [&](int n) {
            const ItemPtr& it = lvl.board.GetAtL1Index(n);
            return it && it->ItemType == kind;
        });
        benchmark::DoNotOptimize(result.Length());
        cells += result.Length();
    }
    state.counters["group"] = benchmark::Counter(static_cast<double>(cells) / state.iterations());
}
BENCHMARK(BM_FloodFill)->Repetitions(5)->ReportAggregatesOnly(true);

// The fill over a board of one colour: every one of the 81 cells joins.
void BM_FloodFillFullBoard(benchmark::State& state) {
    Level9x9 lvl;
    lvl.FillRandom(3);
    lvl.Fill([&](int, int) { return lvl.factory.Brick(ECOLOR::RED); });
    for (auto _ : state) {
        auto r = Probe::Tap(lvl.gp)._matchColorFloodfill(40);
        benchmark::DoNotOptimize(r.Matchs.data());
    }
}
BENCHMARK(BM_FloodFillFullBoard)->Repetitions(5)->ReportAggregatesOnly(true);

// The group of a tapped brick with its surroundings, as a tap computes it.
void BM_MatchColorFloodfill(benchmark::State& state) {
    Level9x9 lvl;
    lvl.FillRandom(3);
    for (auto _ : state) {
        auto r = Probe::Tap(lvl.gp)._matchColorFloodfill(40);
        benchmark::DoNotOptimize(r.Matchs.data());
    }
}
BENCHMARK(BM_MatchColorFloodfill)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame of the falling loop while every column falls: the bottom three rows of a full board
// were cleared, six bricks per column fall with three new ones above them. The frame that lifts
// them and orders the refill is not timed; every later frame until they have all landed is.
void BM_UpdatePhysicsFrame(benchmark::State& state) {
    Level9x9 lvl;
    uint64_t seed = 11;
    const float dt = Core::Clock::FIXED_STEP;
    auto restart = [&] {
        lvl.FillRandom(seed++);
        for (int i = 0; i < 3 * BOARD_WIDTH; ++i) {
            lvl.board.GetAtL1Index(i)->Release();
            lvl.board.InsertL1(i, nullptr);
        }
        lvl.gp.ReportGameBoostDoFalling(0, BOARD_WIDTH - 1);
        Probe::Falling(lvl.gp).updatePhysicsFrame(dt);
    };
    restart();
    for (auto _ : state) {
        if (!lvl.gp.InFalling) restart();
        state.SetIterationTime(timed([&] { Probe::Falling(lvl.gp).updatePhysicsFrame(dt); }));
    }
}
BENCHMARK(BM_UpdatePhysicsFrame)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
