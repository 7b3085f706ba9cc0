/*
 * Builds one child node carrying the effects component and hands that component out only while it
 * is active and enabled.
 */
#include "gameplay/presentation/HeadlessBoosterEffects.h"

#include "core/Node.h"
#include "game_screen/effects/MBGameEffects.h"

namespace Velbo {

HeadlessBoosterEffects::HeadlessBoosterEffects(Core::Node& parent, BugReport bug)
    : _node(std::make_unique<Core::Node>("HeadlessBoosterEffects")) {
    _node->SetParent(&parent);
    _effects = _node->AddComponent<MBGameEffects>(DefaultEffectPrototypes(), std::move(bug));
}

// Defaulted here because unique_ptr needs the complete Core::Node, which the header only
// forward-declares.
HeadlessBoosterEffects::~HeadlessBoosterEffects() = default;

Core::Node* HeadlessBoosterEffects::Parent() const { return _node->parent(); }

MBGameEffects* HeadlessBoosterEffects::Effects() const {
    return _effects && _effects->isActiveAndEnabled() ? _effects : nullptr;
}

} // namespace Velbo
