/*
 * Lends out scene visuals for board items and takes them back for reuse. Provide takes a free
 * record from the slots or builds one, resets it, and wraps it in a new handle that forwards calls
 * to whichever component the record has. Free makes that handle dead, deactivates the node and
 * passes the record back to the slots. The pool owns the shared state and handles refer to it
 * weakly, so a handle may outlive the pool.
 */
#include "game_screen/cells/SceneVisualPool.h"

#include "board/visual/VisualPoolSlots.h"

#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/EZSortingEnum.h"
#include "core/Node.h"
#include "game_screen/cells/CellVisuals.h"

namespace Velbo {

namespace {

const char* kindName(EVisualKind kind) {
    switch (kind) {
    case EVisualKind::ONLY_SPRITE:
        return "sprite";
    case EVisualKind::TWO_SPRITE:
        return "brick";
    case EVisualKind::STAND_WOOD:
        return "stand_wood";
    case EVisualKind::MAGIC_BOTTLES_STAND:
        return "magic_stand";
    case EVisualKind::ON_OFF_CHEST:
        return "onoff_chest";
    case EVisualKind::OPEN_CLOSE:
        return "open_close";
    case EVisualKind::MULTI_BOOST:
        return "multi_boost";
    }
    return "visual";
}

// makeVisual sets just one of the component pointers, by kind, and the rest stay null. The handle
// tests them to decide what a call means, so a call that does not fit the kind does nothing. The
// components sit on the node and must not be used after it is gone.
struct SceneVisual {
    std::unique_ptr<Core::Node> node;
    EVisualKind kind = EVisualKind::ONLY_SPRITE;
    MBOnlySpriteBrick* one = nullptr;
    MBTwoSpriteBrick* two = nullptr;
    MBStandWood* stand = nullptr;
    MBMagicBottlesStand* magic = nullptr;
    MBOnOffChest* chest = nullptr;
    MBOpenClose* openClose = nullptr;
};

class SceneVisualHandle;

} // namespace

struct SceneVisualPool::Shared {
    VisualPoolSlots<SceneVisual, SceneVisualHandle> slots;
    Core::Node* container = nullptr;
    BugReport bug;
    float cellSize = 1.f;
    // Looked up when a chest toggles, not when it is provided, so a new effect also reaches chests
    // already handed out.
    std::function<void(Core::Vector2, bool)> chestEffect;
};

namespace {

// One handle stands for one loan of a record. Since the record may be lent again under a new
// handle, the freed flag lives here and the setters ignore calls after Free; otherwise an old
// holder could move or recolour a visual that now belongs to another item.
class SceneVisualHandle final : public IVisualHandle {
  public:
    SceneVisualHandle(std::shared_ptr<SceneVisual> v, std::weak_ptr<SceneVisualPool::Shared> pool)
        : _v(std::move(v)), _pool(std::move(pool)) {}

    Core::Node* Node() const { return _v->node.get(); }

    void SetPosition(Core::Vector2 p) override {
        if (!live()) return;
        Node()->localPosition = {p.x, p.y, Node()->localPosition.z};
        clip();
    }
    Core::Vector2 GetPosition() const override { return {Node()->localPosition.x, Node()->localPosition.y}; }
    void SetScale(Core::Vector2 s) override {
        if (live()) Node()->localScale = {s.x, s.y, Node()->localScale.z};
    }
    Core::Vector2 GetScale() const override { return {Node()->localScale.x, Node()->localScale.y}; }

    void SetSorting(int s) override {
        if (!live()) return;
        _sorting = s;
        // The order decides whether the visual counts as on the board, so a change can hide or
        // show it without any move.
        clip();
        if (_v->one) _v->one->SetSorting(s);
        if (_v->two) _v->two->SetSorting(s);
        if (_v->stand) _v->stand->SetSorting(s);
        if (_v->magic) _v->magic->SetSorting(s);
        if (_v->chest) _v->chest->SetSorting(s);
        if (_v->openClose) _v->openClose->SetSorting(s);
    }
    int GetSorting() const override { return _sorting; }
    void SetVisible(bool visible) override {
        if (!live()) return;
        // The wish is kept apart from clipping: a brick above the board still answers IsVisible()
        // with true and appears by itself once it drops low enough.
        _visible = visible;
        Node()->SetActive(_visible && !_clipped);
    }
    bool IsVisible() const override { return _visible; }

    // A sprite name that differs from the present one also resets the node's scale, so SetScale
    // has to come after this call.
    void SetSprite(std::string_view s) override {
        if (!live()) return;
        if (_v->one) _v->one->SetSprite(s);
        if (_v->two) _v->two->SetTopSprite(s);
    }
    std::string_view GetSprite() const override {
        if (_v->one) return _v->one->Renderer()->sprite;
        if (_v->two) return _v->two->Top().Renderer()->sprite;
        return {};
    }
    void SetColor(Core::Color c) override {
        if (!live()) return;
        if (_v->one) _v->one->SetColor(c);
        if (_v->two) _v->two->SetTopColor(c);
    }
    Core::Color GetColor() const override {
        if (_v->one) return _v->one->Renderer()->color;
        if (_v->two) return _v->two->Top().Renderer()->color;
        return {};
    }
    void SetUnderSprite(std::string_view s) override {
        if (live() && _v->two) _v->two->SetUnderSprite(s);
    }
    std::string_view GetUnderSprite() const override {
        return _v->two ? std::string_view(_v->two->Under().Renderer()->sprite) : std::string_view{};
    }
    void SetUnderColor(Core::Color c) override {
        if (live() && _v->two) _v->two->SetUnderColor(c);
    }
    void SetUnderPos(Core::Vector2 p) override {
        if (live() && _v->two) _v->two->SetUnderPos(p);
    }

    // Empty for a freed handle, another kind or a pool that is gone. Otherwise the span looks into
    // the list shared by the stands, so use it before the next hit on any of them.
    std::span<const Core::Vector2> Hit(int hp) override {
        auto pool = _pool.lock();
        if (!live() || !_v->stand || !pool) return {};
        return _v->stand->Hit(hp, pool->container);
    }
    void HitColor(ECOLOR clr) override {
        if (live() && _v->magic) _v->magic->Hit(clr);
    }
    void PlayOnOff(bool open) override {
        if (live() && _v->chest) _v->chest->PlayOnOff(open);
    }
    void PlayOpenClose(bool open) override {
        if (live() && _v->openClose) _v->openClose->PlayOpenClose(open);
    }

    EVisualKind Kind() const override { return _v->kind; }
    bool IsFreed() const override { return _freed; }

    void Free() override {
        auto pool = _pool.lock();
        if (_freed) {
            // A second Free only reports; going on would vacate a slot that may already serve
            // another handle.
            if (pool) Report(pool->bug, "cell_release_2");
            return;
        }
        _freed = true;
        if (!pool) return;
        // Deactivating ends the visual's own tasks (a hit animation), so a reused visual starts clean.
        Node()->SetActive(false);
        // The pool's reference may be the last one to this handle: it goes at the end of the scope.
        std::shared_ptr<SceneVisualHandle> self = pool->slots.Vacate(_v->kind, _slot, _v);
    }

    size_t _slot = 0;

  private:
    bool live() const { return !_freed; }

    // Items on the board that are still above its top edge (bricks dropping in, the board has no
    // mask) are not shown; what flies over the board and the bars (drawn above the cells) is.
    void clip() {
        auto pool = _pool.lock();
        const bool onBoardLayer = _sorting <= kLastCellOrder;
        // Only a direct child of the container is measured, because a nested node's y is relative
        // to its own parent. Once the pool is gone the container counts as null, which matches the
        // nodes its destructor has detached.
        const bool above = Node()->parent() == (pool ? pool->container : nullptr) &&
                           Node()->localPosition.y >= kHiddenFromRow;
        const bool clipped = onBoardLayer && above;
        if (clipped == _clipped) return;
        _clipped = clipped;
        Node()->SetActive(_visible && !_clipped);
    }

    static constexpr int kLastCellOrder = static_cast<int>(EZSortingEnum::GAME_CELL_END);
    // A visual stands up to 0.6 cell above its cell's corner (bricks): one whose corner is half a
    // cell above the top row is hidden.
    static constexpr float kHiddenFromRow = BOARD_WIDTH + 0.1f;

    std::shared_ptr<SceneVisual> _v;
    // Weak because the shared state holds the handles through its slots; a strong pointer here
    // would close a cycle and neither would be destroyed.
    std::weak_ptr<SceneVisualPool::Shared> _pool;
    int _sorting = 0;
    bool _freed = false;
    // The node should be active exactly when _visible && !_clipped; these defaults match the
    // active node that Provide hands over.
    bool _visible = true;
    bool _clipped = false;
};

std::shared_ptr<SceneVisual> makeVisual(EVisualKind kind, SceneVisualPool::Shared& shared) {
    auto v = std::make_shared<SceneVisual>();
    v->kind = kind;
    // Made active and parentless so that its components wake and build their parts now, whatever
    // parent it gets later (a glow under a brick that is hidden, say).
    v->node = std::make_unique<Core::Node>(kindName(kind));
    Core::Node& n = *v->node;
    switch (kind) {
    case EVisualKind::ONLY_SPRITE:
    case EVisualKind::MULTI_BOOST:
        v->one = n.AddComponent<MBOnlySpriteBrick>();
        break;
    case EVisualKind::TWO_SPRITE:
        v->two = n.AddComponent<MBTwoSpriteBrick>();
        break;
    case EVisualKind::STAND_WOOD:
        v->stand = n.AddComponent<MBStandWood>();
        break;
    case EVisualKind::MAGIC_BOTTLES_STAND:
        v->magic = n.AddComponent<MBMagicBottlesStand>();
        break;
    case EVisualKind::ON_OFF_CHEST:
        v->chest = n.AddComponent<MBOnOffChest>();
        break;
    case EVisualKind::OPEN_CLOSE:
        v->openClose = n.AddComponent<MBOpenClose>();
        break;
    }
    // Left inactive like a record that comes back through Free, so Provide can treat new and
    // reused ones alike.
    n.SetActive(false);
    n.SetParent(shared.container);
    return v;
}

bool animated(EVisualKind kind) {
    return kind == EVisualKind::STAND_WOOD || kind == EVisualKind::MAGIC_BOTTLES_STAND ||
           kind == EVisualKind::ON_OFF_CHEST || kind == EVisualKind::OPEN_CLOSE;
}

} // namespace

// The container is kept by pointer and has to outlive the pool. The cell size reaches only the
// sprite kinds; Provide gives the animated ones scale 1.
SceneVisualPool::SceneVisualPool(Core::Node& cellContainer, BugReport bug, float cellWorldSize)
    : _shared(std::make_shared<Shared>()) {
    _shared->container = &cellContainer;
    _shared->bug = std::move(bug);
    _shared->cellSize = cellWorldSize;
}

SceneVisualPool::~SceneVisualPool() {
    // Outstanding handles keep their visual records; their nodes go with the pool.
    for (auto& pool : _shared->slots.kinds()) {
        // A handle still held elsewhere keeps its record and node alive after the pool, so the
        // node is taken out of the container here.
        for (auto& h : pool.occupied)
            h->Node()->SetParent(nullptr);
        pool.cache.clear();
    }
}

void SceneVisualPool::SetChestEffect(std::function<void(Core::Vector2, bool)> effect) {
    _shared->chestEffect = std::move(effect);
}

VisualRef SceneVisualPool::Provide(EVisualKind kind, const IVisualHandle* parent) {
    std::shared_ptr<SceneVisual> v = _shared->slots.TakeFree(kind);
    if (!v) v = makeVisual(kind, *_shared);
    Core::Node* parentNode = NodeOf(parent);
    Core::Node& n = *v->node;
    // A null parent, or a handle of another class, puts the visual directly under the container.
    n.SetParent(parentNode ? parentNode : _shared->container);
    n.localPosition = {0.f, 0.f, 0.f};
    if (animated(kind)) {
        if (v->stand) v->stand->Init();
        if (v->magic) v->magic->Init();
        n.localScale = {1.f, 1.f, 1.f};
        n.localRotation = 0.f;
        n.SetActive(true);
        if (v->chest) {
            v->chest->Init();
            // The chest can sit in the slots of this same shared state, so a strong capture would
            // keep that state alive for good. After the pool is gone a toggle finds nothing to
            // call.
            v->chest->OnToggled = [weak = std::weak_ptr<Shared>(_shared)](Core::Vector2 at, bool open) {
                if (auto s = weak.lock(); s && s->chestEffect) s->chestEffect(at, open);
            };
        }
        if (v->openClose) v->openClose->Init();
    } else {
        n.SetActive(true);
        n.localScale = {1.f, 1.f, 1.f};
        n.localRotation = 0.f;
        const Core::Color white{1.f, 1.f, 1.f, 1.f};
        if (v->one) {
            v->one->CellWorldSize = _shared->cellSize;
            // Cleared on the renderer itself, since SetSprite ignores a name it already shows: a
            // reused brick given its former sprite would otherwise skip the reset to cell size.
            v->one->Renderer()->sprite.clear();
            v->one->SetColor(white);
            v->one->SetSorting(0);
        }
        if (v->two) {
            v->two->Top().CellWorldSize = v->two->Under().CellWorldSize = _shared->cellSize;
            v->two->Top().Renderer()->sprite.clear();
            v->two->Under().Renderer()->sprite.clear();
            v->two->SetTopColor(white);
            v->two->SetUnderColor(white);
            v->two->SetUnderPos({0.f, 0.f});
            v->two->SetSorting(0);
        }
    }
    auto handle = std::make_shared<SceneVisualHandle>(std::move(v), _shared);
    // The slots keep a reference too, so dropping the returned handle does not give the visual
    // back; that takes Free or the end of the level.
    _shared->slots.Occupy(kind, handle);
    return handle;
}

void SceneVisualPool::EndOfLevel() {
    _shared->slots.FreeAll();
}

void SceneVisualPool::StartLevel(int big_hit_9, int magic_bottles_stand, int onoff, int open_close) {
    // The animated kinds the level lacks: their nodes are destroyed.
    _shared->slots.DropUnusedAnimated(big_hit_9, magic_bottles_stand, onoff, open_close);
}

int SceneVisualPool::OccupiedCount(EVisualKind kind) const {
    return static_cast<int>(_shared->slots.of(kind).occupied.size());
}
int SceneVisualPool::FreeCount(EVisualKind kind) const {
    return static_cast<int>(_shared->slots.of(kind).cache.size());
}
int SceneVisualPool::CreatedCount(EVisualKind kind) const {
    return _shared->slots.of(kind).created;
}

Core::Node* SceneVisualPool::NodeOf(const IVisualHandle* handle) {
    // The exact type check makes the cast below valid, as other implementations of the interface
    // have no scene node to offer.
    if (!handle || typeid(*handle) != typeid(SceneVisualHandle)) return nullptr;
    return static_cast<const SceneVisualHandle*>(handle)->Node();
}

} // namespace Velbo
