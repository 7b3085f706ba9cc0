/*
 * Converts points between world, viewport and screen, and keeps each thread's main camera. The
 * screen conversions go through the viewport ones, which rest on position() and ViewSize(). Awake
 * registers a camera for main() to fall back on, and the destructor takes it out again.
 */
#include "core/Camera.h"

#include <algorithm>
#include <vector>

#include "core/Node.h"

namespace Core {

namespace {
thread_local Camera* t_main = nullptr;
thread_local std::vector<Camera*> t_awoken; // woken cameras of this thread, oldest first
} // namespace

Camera::~Camera() {
    std::erase(t_awoken, this);
    if (t_main == this) t_main = nullptr;
}

void Camera::Awake() {
    t_awoken.push_back(this);
}

Camera* Camera::main() {
    if (t_main) return t_main;
    return t_awoken.empty() ? nullptr : t_awoken.front();
}

void Camera::MakeMain() {
    t_main = this;
}

void Camera::SetScreenSize(int width, int height) {
    // At least 1, since aspect() and ScreenToWorldPoint divide by these.
    _pixelWidth = std::max(width, 1);
    _pixelHeight = std::max(height, 1);
}

Vector3 Camera::position() const {
    return node() ? node()->position() : Vector3{};
}

Vector2 Camera::ViewSize() const {
    const float h = 2.f * orthographicSize;
    return {h * aspect(), h};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 c = position();
    const Vector2 size = ViewSize();
    return {c.x + (viewport.x - 0.5f) * size.x, c.y + (viewport.y - 0.5f) * size.y, c.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = position();
    const Vector2 size = ViewSize();
    // A view without width maps every point to the centre, 0.5, instead of dividing by zero.
    const float vx = size.x != 0.f ? (world.x - c.x) / size.x + 0.5f : 0.5f;
    const float vy = size.y != 0.f ? (world.y - c.y) / size.y + 0.5f : 0.5f;
    return {vx, vy, world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // On an 800 by 600 screen with orthographicSize 5 the view is 13.33 by 10, so pixel (800, 300)
    // is viewport (1, 0.5), 6.67 to the right of the camera.
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(_pixelWidth), screen.y / static_cast<float>(_pixelHeight), screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(_pixelWidth), v.y * static_cast<float>(_pixelHeight), v.z};
}

} // namespace Core
