/*
 * Keeps board visuals as plain in-memory records. Provide takes a free record of the kind or makes
 * one, resets it and returns it behind a handle that the slots also list as occupied. The handle's
 * setters write into the record until Free puts the record back on its kind's free stack and the
 * handle on a spare list for a later Provide. This state sits in Shared, which the pool owns and
 * handles reach weakly, so a handle may outlive its pool.
 */
#include "board/visual/HeadlessVisualPool.h"

#include "board/visual/VisualPoolSlots.h"

#include <typeinfo>
#include <vector>

namespace Velbo {
namespace {

// Provide writes the two start names and PlayOnOff or PlayOpenClose replaces them, so a record
// tells an untouched chest or case from one that was closed again.
constexpr std::string_view kChestStart = "chest_onoff_start";
constexpr std::string_view kChestOpen = "chest_onoff_open";
constexpr std::string_view kChestClose = "chest_onoff_close";
constexpr std::string_view kCaseStart = "open_close_start";
constexpr std::string_view kCaseOpen = "open_close_open";
constexpr std::string_view kCaseClose = "open_close_close";

// The numbers index HeadlessVisual::Bottles and must keep its order; -1 means the colour has no
// bottle.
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
// Declared ahead because Shared stores pointers to handles, while the handle's bodies use Shared's
// members and need it complete.
class HeadlessVisualHandle;
}

// Owns the occupied handles strongly, so their link back must stay weak: a strong one would form a
// cycle and keep both alive after the pool is gone.
struct HeadlessVisualPool::Shared {
    BugReport bug;
    int nextId = 1;
    VisualPoolSlots<HeadlessVisual, HeadlessVisualHandle> slots;
    // Freed handles nobody else holds any more, given out again instead of a new allocation.
    std::vector<std::shared_ptr<HeadlessVisualHandle>> spareHandles;
    // Positions answered by the last stand Hit; reused by the next one.
    std::vector<Core::Vector2> hitPositions;
};

namespace {

// Shares its record with the pool and keeps it after Free, so reads answer the last values until
// the record is provided again.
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

    // Hides pieces hp to 8; a negative hp counts as 0. With all nine shown, Hit(7) hides pieces 7
    // and 8 and answers two positions; a repeated Hit(7) answers none but still counts an
    // animation.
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
        // Counted for a colour without a bottle too.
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
        // Set before the pool check, so a handle that outlives its pool also ignores later writes.
        _freed = true;
        if (!pool) return;
        _visual->Active = false;
        // The pool's reference may be the last one to this handle: touch no member after it.
        pool->spareHandles.push_back(pool->slots.Vacate(_visual->Kind, _slot, _visual));
    }

    size_t _slot = 0; // index in its pool's occupied list while not freed

  private:
    // Looks at this handle's flag alone: with the pool gone, the plain setters of an unfreed
    // handle still work, while Hit answers nothing.
    bool live() const { return !_freed; }
    bool twoSprite() const { return _visual->Kind == EVisualKind::TWO_SPRITE; }

    std::shared_ptr<HeadlessVisual> _visual;
    std::weak_ptr<HeadlessVisualPool::Shared> _pool;
    bool _freed = false;
};

} // namespace

// Column is i % 3 and row is i / 3, spaced 0.5 apart with piece 4 in the centre. Piece 5 gives
// column 1 and row 0 after the shift, so it lies at Position + (0.5, 0).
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
    Shared& shared = *_shared;
    // A null answer has already been counted as a created visual, so a record must be made for it
    // here.
    std::shared_ptr<HeadlessVisual> v = shared.slots.TakeFree(kind);
    if (!v) {
        v = std::make_shared<HeadlessVisual>();
        v->Id = shared.nextId++;
    }
    const HeadlessVisual* parentState = StateOf(parent);
    HeadlessVisual& state = *v;
    // Must come before the assignments below, since it clears Active, ParentId, the pieces and the
    // bottles. It leaves Id and TimesProvided alone, which span all uses of the record.
    state.ResetState();
    state.Kind = kind;
    state.Active = true;
    // A null parent or a handle of another pool type gives -1, the cell container.
    state.ParentId = parentState ? parentState->Id : -1;
    ++state.TimesProvided;
    state.StandPieces.fill(true);
    state.Bottles.fill(true);
    if (kind == EVisualKind::ON_OFF_CHEST) state.AnimatorState = kChestStart;
    if (kind == EVisualKind::OPEN_CLOSE) state.AnimatorState = kCaseStart;

    // A spare handle nobody else holds is taken in place (no new one); one still held elsewhere must
    // stay freed for its holder.
    std::vector<std::shared_ptr<HeadlessVisualHandle>>& spares = shared.spareHandles;
    // A count of 1 means the list holds the last reference. A handle still held elsewhere leaves
    // the list for good and lives on, freed, with its holder.
    while (!spares.empty() && spares.back().use_count() != 1)
        spares.pop_back();
    std::shared_ptr<HeadlessVisualHandle> handle;
    if (!spares.empty()) {
        handle = std::move(spares.back());
        spares.pop_back();
        handle->Reuse(std::move(v));
    } else {
        handle = std::make_shared<HeadlessVisualHandle>(std::move(v), _shared);
    }
    // Sets the handle's slot, which a reused handle still has from its earlier use. The list now
    // co-owns the handle, so an item that drops it without Free leaves the visual occupied.
    shared.slots.Occupy(kind, handle);
    return handle;
}

// Items may still hold these handles afterwards; calling Free on one again is reported as a second
// release.
void HeadlessVisualPool::EndOfLevel() {
    _shared->slots.FreeAll();
}

// A count of 0 frees the kind's handles and empties its free stack. StartLevel(0, 2, 0, 1) does so
// for STAND_WOOD and ON_OFF_CHEST and leaves the other kinds as they are.
void HeadlessVisualPool::StartLevel(int big_hit_9, int magic_bottles_stand, int onoff, int open_close) {
    _shared->slots.DropUnusedAnimated(big_hit_9, magic_bottles_stand, onoff, open_close);
}

int HeadlessVisualPool::OccupiedCount(EVisualKind kind) const {
    return static_cast<int>(_shared->slots.of(kind).occupied.size());
}
int HeadlessVisualPool::FreeCount(EVisualKind kind) const {
    return static_cast<int>(_shared->slots.of(kind).cache.size());
}
// Dropping visuals at a level start does not lower this number.
int HeadlessVisualPool::CreatedCount(EVisualKind kind) const {
    return _shared->slots.of(kind).created;
}

const HeadlessVisual* HeadlessVisualPool::StateOf(const IVisualHandle* handle) {
    // An exact type test: the handle class is final, and this is cheaper than dynamic_cast on
    // every Provide with a parent.
    if (!handle || typeid(*handle) != typeid(HeadlessVisualHandle)) return nullptr;
    return &static_cast<const HeadlessVisualHandle*>(handle)->State();
}

} // namespace Velbo
