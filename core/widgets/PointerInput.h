#pragma once
// Hands the frame's touch to the UI: the topmost thing under the touch in draw order (a raycast
// target graphic, a Button's hit area) takes it; if that thing belongs to a Button (on its node or an
// ancestor's) the button is pressed when the touch begins and clicked when it ends on it.
#include "core/Input.h"
#include "core/Math.h"

namespace Core {

class Engine;
class Button;
class Camera;

// The button that a tap at this screen point reaches, or null (nothing, or something that blocks).
Button* ButtonAt(const Engine& engine, const Camera& camera, Vector2 screen);

// Called by a back end in the input step, after Input::BeginFrame.
void DispatchPointer(const Engine& engine, const Input& input);

} // namespace Core
