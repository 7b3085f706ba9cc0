#pragma once
// The bookkeeping every visual pool keeps per kind: a stack of free visuals, the handles in use
// (each knowing its slot, for O(1) removal without a node per handle) and how many visuals were
// ever made. The headless pool and the game screen's scene pool share it.
//
// Handle must have a public `std::size_t _slot` and `void Free()`.
#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "board/visual/IVisualHandle.h"

namespace Velbo {

template <class Visual, class Handle> class VisualPoolSlots {
  public:
    struct Kind {
        std::vector<std::shared_ptr<Visual>> cache; // free stack
        std::vector<std::shared_ptr<Handle>> occupied;
        int created = 0;
    };

    Kind& of(EVisualKind k) { return _kinds[static_cast<std::size_t>(k)]; }
    const Kind& of(EVisualKind k) const { return _kinds[static_cast<std::size_t>(k)]; }

    // A free visual of the kind, or null when the caller must make one (it is counted as made).
    std::shared_ptr<Visual> TakeFree(EVisualKind k) {
        Kind& kind = of(k);
        if (kind.cache.empty()) {
            ++kind.created;
            return nullptr;
        }
        std::shared_ptr<Visual> v = std::move(kind.cache.back());
        kind.cache.pop_back();
        return v;
    }

    void Occupy(EVisualKind k, const std::shared_ptr<Handle>& h) {
        h->_slot = of(k).occupied.size();
        of(k).occupied.push_back(h);
    }

    // Puts the handle's visual back on the free stack and takes the handle out of the list (the
    // last one moves into its slot). Answers the list's reference to the handle: the caller drops
    // it last, since it may be what keeps the handle alive.
    std::shared_ptr<Handle> Vacate(EVisualKind k, std::size_t slot, std::shared_ptr<Visual> visual) {
        Kind& kind = of(k);
        kind.cache.push_back(std::move(visual));
        std::shared_ptr<Handle> self = std::move(kind.occupied[slot]);
        if (slot + 1 != kind.occupied.size()) {
            kind.occupied[slot] = std::move(kind.occupied.back());
            kind.occupied[slot]->_slot = slot;
        }
        kind.occupied.pop_back();
        return self;
    }

    // Frees every handle of the kind in use (Free takes each out of the list: work on a copy).
    void FreeAll(EVisualKind k) {
        std::vector<std::shared_ptr<Handle>> copy = of(k).occupied;
        for (auto& h : copy)
            h->Free();
    }
    void FreeAll() {
        for (int k = 0; k < EVISUAL_KIND_COUNT; ++k)
            FreeAll(static_cast<EVisualKind>(k));
    }

    // The level start rule: the animated kinds the new level has none of give their visuals up.
    void DropUnusedAnimated(int big_hit_9, int magic_bottles_stand, int onoff, int open_close) {
        const std::pair<EVisualKind, int> uses[] = {
            {EVisualKind::STAND_WOOD, big_hit_9},
            {EVisualKind::MAGIC_BOTTLES_STAND, magic_bottles_stand},
            {EVisualKind::ON_OFF_CHEST, onoff},
            {EVisualKind::OPEN_CLOSE, open_close},
        };
        for (auto [kind, count] : uses) {
            if (count != 0) continue;
            FreeAll(kind);
            of(kind).cache.clear();
        }
    }

    std::array<Kind, EVISUAL_KIND_COUNT>& kinds() { return _kinds; }

  private:
    std::array<Kind, EVISUAL_KIND_COUNT> _kinds;
};

} // namespace Velbo
