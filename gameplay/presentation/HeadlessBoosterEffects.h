#pragma once
// The scripted booster effects the rules play when the presentation hands out none: the real
// effects with their real timing, pooled, drawn by nobody. Rockets, colour-ball beams and the
// combinations decide when cells are hit, so a board without a screen must step the same effects
// as one with a screen to play out the same way.
//
// The pools hang under the node given (the rules' frame-task component's node): they run while it
// is active under an engine root and stop with it. The object owns its node; destroying it gives
// every effect back.
#include <memory>

#include "board/BugReport.h"

namespace Core {
class Node;
}

namespace Velbo {

class MBGameEffects;

class HeadlessBoosterEffects {
public:
    HeadlessBoosterEffects(Core::Node& parent, BugReport bug);
    ~HeadlessBoosterEffects();
    HeadlessBoosterEffects(const HeadlessBoosterEffects&) = delete;
    HeadlessBoosterEffects& operator=(const HeadlessBoosterEffects&) = delete;

    // Null while the node is inactive.
    MBGameEffects* Effects() const;
    // The node it hangs under; null once that node is gone.
    Core::Node* Parent() const;

private:
    std::unique_ptr<Core::Node> _node;
    MBGameEffects* _effects = nullptr;
};

} // namespace Velbo
