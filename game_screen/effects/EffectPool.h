#pragma once
// Pools of effect items (particle systems or effect components, each on its own node).
//
// What a caller may rely on:
// - Provide() pops a free item, or creates one while the pool may still create (_maxItems counts
//   how many more it may), or answers null. The item comes out as it went in: inactive, under the
//   AnimationTransform unless its last user moved it; the caller activates it.
// - Reserve(n) creates min(n, _maxItems) more free items and lowers _maxItems by as many;
//   ClearCache() frees every handle in use, then destroys every free item, raising _maxItems by one
//   for each. So a limit holds across levels: reserving again creates more only while it allows.
// - FreeAllOccupied() frees every handle in use, in the order they were given.
// - The pool owns the nodes of its items and destroys them with itself.
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Node.h"
#include "game_screen/effects/CachedItem.h"

namespace Velbo {

class IEffectPool {
  public:
    virtual ~IEffectPool() = default;
    virtual void FreeAllOccupied() = 0;
    virtual void Reserve(int count) = 0;
    virtual void ClearCache() = 0;
    // "cacheed items: {free}, occupied items {in use}"
    virtual std::string PrintLogData() const = 0;
    virtual int FreeCount() const = 0;
    virtual int OccupiedCount() const = 0;
    virtual int CreatedCount() const = 0; // items alive, free or in use
    virtual int MaxItems() const = 0;
    virtual bool ClearWhenLevelEnd() const = 0;
};

inline constexpr int UNLIMITED_ITEMS = INT_MAX;

template <class T> class EffectPool final : public IEffectPool {
  public:
    // Makes the node of a new item, holding a T.
    using CreateFunc = std::function<std::unique_ptr<Core::Node>()>;
    using Handle = std::shared_ptr<CacedItem<T>>;

    EffectPool(CreateFunc createFunc, int maxItems, bool clearWhenLevelEnd, Core::Node* animationTransform,
               BugReport bug)
        : _createFunc(std::move(createFunc)), _maxItems(maxItems), _clearWhenLevelEnd(clearWhenLevelEnd),
          _state(std::make_shared<PoolState<T>>()) {
        _state->animationTransform = animationTransform;
        _state->bug = std::move(bug);
    }
    ~EffectPool() override {
        _state->occupied.clear();
        _state->cache.clear();
    }
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    Handle Provide() {
        T* item = nullptr;
        if (_state->cache.empty()) {
            if (_maxItems <= 0) return nullptr;
            --_maxItems;
            item = _create();
            if (!item) {
                ++_maxItems;
                return nullptr;
            }
        } else {
            item = _state->cache.back();
            _state->cache.pop_back();
        }
        Handle h = _createCachedItem(item);
        _state->occupied.push_back(h);
        return h;
    }

    void Reserve(int count) override {
        const int n = std::max(0, std::min(count, _maxItems));
        _maxItems -= n;
        for (int i = 0; i < n; ++i)
            if (T* item = _create()) _state->cache.push_back(item);
    }

    void FreeAllOccupied() override {
        const auto inUse = _state->occupied;
        for (const auto& h : inUse)
            h->Free();
    }

    void ClearCache() override {
        FreeAllOccupied();
        for (T* item : _state->cache) {
            _destroyItem(item);
            if (_maxItems < UNLIMITED_ITEMS) ++_maxItems;
        }
        _state->cache.clear();
    }

    std::string PrintLogData() const override {
        return "cacheed items: " + std::to_string(FreeCount()) + ", occupied items " +
               std::to_string(OccupiedCount());
    }
    int FreeCount() const override { return static_cast<int>(_state->cache.size()); }
    int OccupiedCount() const override { return static_cast<int>(_state->occupied.size()); }
    int CreatedCount() const override { return static_cast<int>(_nodes.size()); }
    int MaxItems() const override { return _maxItems; }
    bool ClearWhenLevelEnd() const override { return _clearWhenLevelEnd; }

  private:
    T* _create() {
        std::unique_ptr<Core::Node> n = _createFunc ? _createFunc() : nullptr;
        T* item = n ? n->GetComponent<T>() : nullptr;
        if (!item) return nullptr;
        n->SetActive(false);
        n->SetParent(_state->animationTransform);
        _nodes.push_back(std::move(n));
        return item;
    }
    Handle _createCachedItem(T* item) { return std::make_shared<ReleseMBHelper<T>>(item, _state); }
    void _destroyItem(T* item) {
        Core::Node* const node = item->node(); // read before anything is destroyed
        std::erase_if(_nodes, [node](const std::unique_ptr<Core::Node>& n) { return n.get() == node; });
    }

    CreateFunc _createFunc;
    int _maxItems;
    bool _clearWhenLevelEnd;
    std::shared_ptr<PoolState<T>> _state;
    std::vector<std::unique_ptr<Core::Node>> _nodes;
};

// Settings of a new pool: made with min(InitWith, MaxItems) free items.
class EffectPoolBuilder {
  public:
    explicit EffectPoolBuilder(Core::Node* animationTransform, BugReport bug = {})
        : _animationTransform(animationTransform), _bug(std::move(bug)) {}

    EffectPoolBuilder& InitWith(int n) {
        _initWith = n;
        return *this;
    }
    EffectPoolBuilder& InifMax() {
        _maxItems = UNLIMITED_ITEMS;
        return *this;
    }
    EffectPoolBuilder& MaxItems(int max) {
        _maxItems = max;
        return *this;
    }
    EffectPoolBuilder& ClearWhenLevelEnd(bool flag) {
        _clearWhenLevelEnd = flag;
        return *this;
    }

    template <class T>
    std::unique_ptr<EffectPool<T>> Build(typename EffectPool<T>::CreateFunc createFunc) const {
        auto pool = std::make_unique<EffectPool<T>>(std::move(createFunc), _maxItems, _clearWhenLevelEnd,
                                                    _animationTransform, _bug);
        pool->Reserve(_initWith);
        return pool;
    }

  private:
    int _maxItems = UNLIMITED_ITEMS;
    int _initWith = 0;
    bool _clearWhenLevelEnd = false;
    Core::Node* _animationTransform;
    BugReport _bug;
};

} // namespace Velbo
