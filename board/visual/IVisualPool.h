#pragma once
// The source of every board visual. A provided visual is active, at scale 1, opaque white, with
// no sprite and the drawing order 0; the caller sets its sprite, position and sorting.
#include "board/visual/IVisualHandle.h"

namespace Velbo {

class IVisualPool {
  public:
    virtual ~IVisualPool() = default;

    // A visual of the kind; a child of parent when given (its position is then relative to the
    // parent), otherwise of the board's cell container.
    virtual VisualRef Provide(EVisualKind kind, const IVisualHandle* parent = nullptr) = 0;

    // Level hooks: EndOfLevel frees every occupied handle of every kind. StartLevel drops the
    // pooled animated visuals of the kinds the new level has none of.
    virtual void EndOfLevel() = 0;
    virtual void StartLevel(int big_hit_9, int magic_bottles_stand, int onoff, int open_close) = 0;
};

} // namespace Velbo
