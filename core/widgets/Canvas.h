#pragma once
// Gives the UI graphics below it (to the next Canvas down) one draw key: they are drawn in scene order
// at this canvas's sortingLayer and sortingOrder.
#include "core/Component.h"

namespace Core {

class Canvas : public Component {
  public:
    int sortingLayer = 0;
    int sortingOrder = 0;
};

} // namespace Core
