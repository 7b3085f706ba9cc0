#include "board/visual/HeadlessVisualPool.h"

#include <typeinfo>
#include <vector>

namespace Velbo {
namespace {

constexpr std::string_view kChestStart = "chest_onoff_start";
constexpr std::string_view kChestOpen = "chest_onoff_open";
constexpr std::string_view kChestClose = "chest_onoff_close";
constexpr std::string_view kCaseStart = "open_close_start";
constexpr std::string_view kCaseOpen = "open_close_open";
constexpr std::string_view kCaseClose = "open_close_close";

int bottleSlot(ECOLOR c) {
    switch (c) {
    case ECOLOR::RED:
        return 0;
    case ECOLOR::YELLOW:
        return 1;
    case ECOLOR::BLUE:
        return 2;
    case ECOLOR::GREEN:
        return 3;
    default:
        return -1;
    }
}

} // namespace

namespace {
class HeadlessVisualHandle;
}

struct HeadlessVisualPool::Shared {
    BugReport bug;
    int nextId = 1;
    struct Pool {
        std::vector<std::shared_ptr<HeadlessVisual>> cache; // free stack
        // Handles in use, each knowing its slot: O(1) add and remove without a node per handle
        // (a hash map here cost an allocation per Provide and a rehash walk per Free).
        std::vector<std::shared_ptr<HeadlessVisualHandle>> occupied;
        int created = 0;
    };
    // Freed handles nobody else holds any more, given out again instead of a new allocation.
    std::vector<std::shared_ptr<HeadlessVisualHandle>> spareHandles;
    std::array<Pool, EVISUAL_KIND_COUNT> pools;
    // Positions answered by the last stand Hit; reused by the next one.
    std::vector<Core::Vector2> hitPositions;

    Pool& of(EVisualKind k) { return pools[static_cast<size_t>(k)]; }
    void freeAllOf(EVisualKind k);
};

namespace {

class HeadlessVisualHandle final : public IVisualHandle {
  public:
    HeadlessVisualHandle(std::shared_ptr<HeadlessVisual> v, std::weak_ptr<HeadlessVisualPool::Shared> pool)
        : _visual(std::move(v)), _pool(std::move(pool)) {}

    // A spare handle taken into use again for another visual.
    void Reuse(std::shared_ptr<HeadlessVisual> v) {
        _visual = std::move(v);
        _freed = false;
    }

    const HeadlessVisual& State() const { return *_visual; }

    void SetPosition(Core::Vector2 p) override {
        if (live()) _visual->Position = p;
    }
    Core::Vector2 GetPosition() const override { return _visual->Position; }
    void SetScale(Core::Vector2 s) override {
        if (live()) _visual->Scale = s;
    }
    Core::Vector2 GetScale() const override { return _visual->Scale; }
    void SetSorting(int s) override {
        if (live()) _visual->Sorting = s;
    }
    int GetSorting() const override { return _visual->Sorting; }
    void SetVisible(bool v) override {
        if (live()) _visual->Visible = v;
    }
    bool IsVisible() const override { return _visual->Visible; }
    void SetSprite(std::string_view s) override {
        if (live()) _visual->Sprite = s;
    }
    std::string_view GetSprite() const override { return _visual->Sprite; }
    void SetColor(Core::Color c) override {
        if (live()) _visual->Color = c;
    }
    Core::Color GetColor() const override { return _visual->Color; }

    void SetUnderSprite(std::string_view s) override {
        if (live() && twoSprite()) _visual->UnderSprite = s;
    }
    std::string_view GetUnderSprite() const override { return _visual->UnderSprite; }
    void SetUnderColor(Core::Color c) override {
        if (live() && twoSprite()) _visual->UnderColor = c;
    }
    void SetUnderPos(Core::Vector2 p) override {
        if (live() && twoSprite()) _visual->UnderPos = p;
    }

    std::span<const Core::Vector2> Hit(int hp) override {
        auto pool = _pool.lock();
        if (!pool || _freed || _visual->Kind != EVisualKind::STAND_WOOD) return {};
        pool->hitPositions.clear();
        for (int i = hp < 0 ? 0 : hp; i < HeadlessVisual::STAND_PIECES; ++i) {
            if (!_visual->StandPieces[static_cast<size_t>(i)]) continue;
            pool->hitPositions.push_back(_visual->PiecePosition(i));
            _visual->StandPieces[static_cast<size_t>(i)] = false;
        }
        ++_visual->HitAnimations;
        return pool->hitPositions;
    }
    void HitColor(ECOLOR clr) override {
        if (!live() || _visual->Kind != EVisualKind::MAGIC_BOTTLES_STAND) return;
        const int slot = bottleSlot(clr);
        if (slot >= 0) _visual->Bottles[static_cast<size_t>(slot)] = false;
        ++_visual->HitAnimations;
    }
    void PlayOnOff(bool open) override {
        if (live() && _visual->Kind == EVisualKind::ON_OFF_CHEST)
            _visual->AnimatorState = open ? kChestOpen : kChestClose;
    }
    void PlayOpenClose(bool open) override {
        if (live() && _visual->Kind == EVisualKind::OPEN_CLOSE)
            _visual->AnimatorState = open ? kCaseOpen : kCaseClose;
    }

    EVisualKind Kind() const override { return _visual->Kind; }
    bool IsFreed() const override { return _freed; }

    void Free() override {
        auto pool = _pool.lock();
        if (_freed) {
            if (pool) Report(pool->bug, "cell_release_2");
            return;
        }
        _freed = true;
        if (!pool) return;
        _visual->Active = false;
        auto& p = pool->of(_visual->Kind);
        p.cache.push_back(_visual);
        // Swap the last handle into this slot; the pool's reference is dropped last because it
        // may destroy this handle: touch no member after it.
        std::shared_ptr<HeadlessVisualHandle> self = std::move(p.occupied[_slot]);
        if (_slot + 1 != p.occupied.size()) {
            p.occupied[_slot] = std::move(p.occupied.back());
            p.occupied[_slot]->_slot = _slot;
        }
        p.occupied.pop_back();
        pool->spareHandles.push_back(std::move(self));
    }

    size_t _slot = 0; // index in its pool's occupied list while not freed

  private:
    bool live() const { return !_freed; }
    bool twoSprite() const { return _visual->Kind == EVisualKind::TWO_SPRITE; }

    std::shared_ptr<HeadlessVisual> _visual;
    std::weak_ptr<HeadlessVisualPool::Shared> _pool;
    bool _freed = false;
};

} // namespace

void HeadlessVisualPool::Shared::freeAllOf(EVisualKind k) {
    // Free() takes each handle out of the list: work on a copy.
    std::vector<std::shared_ptr<HeadlessVisualHandle>> copy = of(k).occupied;
    for (auto& h : copy)
        h->Free();
}

Core::Vector2 HeadlessVisual::PiecePosition(int i) const {
    return Position +
           Core::Vector2{static_cast<float>(i % 3 - 1) * 0.5f, static_cast<float>(i / 3 - 1) * 0.5f};
}

HeadlessVisualPool::HeadlessVisualPool(BugReport bug) : _shared(std::make_shared<Shared>()) {
    _shared->bug = std::move(bug);
}

// Outstanding handles reach the pool weakly: once it is gone, Free() only marks them freed.
HeadlessVisualPool::~HeadlessVisualPool() = default;

VisualRef HeadlessVisualPool::Provide(EVisualKind kind, const IVisualHandle* parent) {
    auto& pool = _shared->of(kind);
    std::shared_ptr<HeadlessVisual> v;
    if (!pool.cache.empty()) {
        v = std::move(pool.cache.back());
        pool.cache.pop_back();
    } else {
        v = std::make_shared<HeadlessVisual>();
        v->Id = _shared->nextId++;
        v->Kind = kind;
        ++pool.created;
    }
    const HeadlessVisual* parentState = StateOf(parent);
    const int id = v->Id;
    const int times = v->TimesProvided;
    *v = HeadlessVisual{};
    v->Id = id;
    v->Kind = kind;
    v->Active = true;
    v->ParentId = parentState ? parentState->Id : -1;
    v->TimesProvided = times + 1;
    v->StandPieces.fill(true);
    v->Bottles.fill(true);
    if (kind == EVisualKind::ON_OFF_CHEST) v->AnimatorState = kChestStart;
    if (kind == EVisualKind::OPEN_CLOSE) v->AnimatorState = kCaseStart;

    std::shared_ptr<HeadlessVisualHandle> handle;
    auto& spares = _shared->spareHandles;
    while (!spares.empty() && !handle) {
        // One still held elsewhere must stay freed for its holder.
        if (spares.back().use_count() == 1) handle = std::move(spares.back());
        spares.pop_back();
    }
    if (handle) handle->Reuse(std::move(v));
    else handle = std::make_shared<HeadlessVisualHandle>(std::move(v), _shared);
    handle->_slot = pool.occupied.size();
    pool.occupied.push_back(handle);
    return handle;
}

void HeadlessVisualPool::EndOfLevel() {
    for (int k = 0; k < EVISUAL_KIND_COUNT; ++k)
        _shared->freeAllOf(static_cast<EVisualKind>(k));
}

void HeadlessVisualPool::StartLevel(int big_hit_9, int magic_bottles_stand, int onoff, int open_close) {
    const std::pair<EVisualKind, int> uses[] = {
        {EVisualKind::STAND_WOOD, big_hit_9},
        {EVisualKind::MAGIC_BOTTLES_STAND, magic_bottles_stand},
        {EVisualKind::ON_OFF_CHEST, onoff},
        {EVisualKind::OPEN_CLOSE, open_close},
    };
    for (auto [kind, count] : uses) {
        if (count != 0) continue;
        _shared->freeAllOf(kind);
        _shared->of(kind).cache.clear();
    }
}

int HeadlessVisualPool::OccupiedCount(EVisualKind kind) const {
    return static_cast<int>(_shared->of(kind).occupied.size());
}
int HeadlessVisualPool::FreeCount(EVisualKind kind) const {
    return static_cast<int>(_shared->of(kind).cache.size());
}
int HeadlessVisualPool::CreatedCount(EVisualKind kind) const {
    return _shared->of(kind).created;
}

const HeadlessVisual* HeadlessVisualPool::StateOf(const IVisualHandle* handle) {
    // An exact type test: the handle class is final, and this is cheaper than dynamic_cast on
    // every Provide with a parent.
    if (!handle || typeid(*handle) != typeid(HeadlessVisualHandle)) return nullptr;
    return &static_cast<const HeadlessVisualHandle*>(handle)->State();
}

} // namespace Velbo
