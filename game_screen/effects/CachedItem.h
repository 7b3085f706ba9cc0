#pragma once
// Handles of pooled items. A pool hands out one handle per use of an item; freeing the handle gives
// the item back. A handle is freed once: a second Free() is reported ("cell_release_2") and changes
// nothing. A handle whose pool is gone frees nothing.
#include <algorithm>
#include <memory>
#include <vector>

#include "board/BugReport.h"
#include "core/Node.h"

namespace Velbo {

class ICachedItem {
  public:
    virtual ~ICachedItem() = default;
    virtual void Free() = 0;
    virtual bool IsReleased() const = 0;
};

// What a pool shares with its handles: the free stack and the handles in use, in the order given.
template <class T> struct PoolState {
    std::vector<T*> cache;
    std::vector<std::shared_ptr<ICachedItem>> occupied;
    Core::Node* animationTransform = nullptr;
    BugReport bug;
};

template <class T> class CacedItem : public ICachedItem, public std::enable_shared_from_this<CacedItem<T>> {
  public:
    CacedItem(T* item, std::weak_ptr<PoolState<T>> pool) : Item(item), _pool(std::move(pool)) {}

    T* const Item;

    void Free() override {
        auto pool = _pool.lock();
        if (_is_release) {
            if (pool) Report(pool->bug, "cell_release_2");
            return;
        }
        _is_release = true;
        if (!pool) return;
        const auto self = this->shared_from_this(); // the occupied list may hold the last reference
        std::erase(pool->occupied, std::static_pointer_cast<ICachedItem>(self));
        pool->cache.push_back(Item);
        OnFreed(*pool);
    }
    bool IsReleased() const override { return _is_release; }

  protected:
    virtual void OnFreed(PoolState<T>&) {}

  private:
    std::weak_ptr<PoolState<T>> _pool;
    bool _is_release = false;
};

// The handle every effect pool uses: a freed item is deactivated and goes back under the pool's
// AnimationTransform (keeping its local transform).
template <class T> class ReleseMBHelper final : public CacedItem<T> {
  public:
    using CacedItem<T>::CacedItem;

  protected:
    void OnFreed(PoolState<T>& pool) override {
        Core::Node* n = this->Item->node();
        n->SetActive(false);
        if (n->parent() != pool.animationTransform) n->SetParent(pool.animationTransform);
    }
};

} // namespace Velbo
