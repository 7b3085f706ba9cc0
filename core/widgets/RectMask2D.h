#pragma once
// Clips everything drawn below this node (its own renderers included) to its RectTransform's
// rectangle on screen: scrolling lists, cards that show effects. The nearest mask above a renderer
// applies; a node without a RectTransform masks nothing.
#include "core/Component.h"

namespace Core {

class RectMask2D : public Component {};

} // namespace Core
