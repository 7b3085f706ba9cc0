#pragma once
// The game screen's visual pool: every board visual is a scene node under the board's cell
// container, pooled per kind so that a level reuses a few hundred nodes instead of making new
// ones. Freed visuals are deactivated and keep their last parent; a second free of one handle is
// reported ("cell_release_2") and changes nothing.
#include <functional>
#include <memory>

#include "board/BugReport.h"
#include "board/visual/IVisualPool.h"

namespace Core {
class Node;
}

namespace Velbo {

class SceneVisualPool final : public IVisualPool {
  public:
    // cellContainer: the node items are placed in (board units); it must outlive the pool.
    explicit SceneVisualPool(Core::Node& cellContainer, BugReport bug = {}, float cellWorldSize = 1.f);
    ~SceneVisualPool() override;
    SceneVisualPool(const SceneVisualPool&) = delete;
    SceneVisualPool& operator=(const SceneVisualPool&) = delete;

    VisualRef Provide(EVisualKind kind, const IVisualHandle* parent = nullptr) override;
    void EndOfLevel() override;
    void StartLevel(int big_hit_9, int magic_bottles_stand, int onoff, int open_close) override;

    // Called when an on/off chest opens or closes, with its position in its parent's space.
    void SetChestEffect(std::function<void(Core::Vector2 local, bool open)> effect);

    int OccupiedCount(EVisualKind kind) const;
    int FreeCount(EVisualKind kind) const;
    int CreatedCount(EVisualKind kind) const;
    // The scene node behind a handle of this kind of pool; null for other handles.
    static Core::Node* NodeOf(const IVisualHandle* handle);
    static Core::Node* NodeOf(const VisualRef& handle) { return NodeOf(handle.get()); }

    struct Shared;

  private:
    std::shared_ptr<Shared> _shared;
};

} // namespace Velbo
