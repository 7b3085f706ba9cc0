#pragma once
// An orthographic camera looking along +z, without rotation. It shows a box of world space centred on
// its node's world position: 2 * orthographicSize high and aspect() times that wide.
//
// Coordinates:
// - viewport: (0, 0) bottom-left to (1, 1) top-right of the view; z is the depth in front of the
//   camera, so a viewport point of depth d lies at world z = camera z + d;
// - screen: pixels, (0, 0) at the bottom-left corner, (pixelWidth, pixelHeight) at the top-right;
//   z is a depth as for the viewport. A back end whose window has y downwards flips it first.
//
// The thread's main camera (main()) is the last one made main, else the first one woken on the
// thread that is still alive.
#include "core/Component.h"
#include "core/Math.h"

namespace Core {

class Camera : public Component {
  public:
    ~Camera() override;

    float orthographicSize = 5.f;                    // half the view height in world units
    Color backgroundColor{0.08f, 0.09f, 0.14f, 1.f}; // what a window shows behind everything

    // The screen the camera draws to; sizes below 1 count as 1.
    void SetScreenSize(int width, int height);
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    float aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }

    // World position of the camera: its node's, or the origin without a node.
    Vector3 position() const;
    // World width and height of the view.
    Vector2 ViewSize() const;

    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    static Camera* main();
    void MakeMain();

    void Awake() override;

  private:
    int _pixelWidth = 1;
    int _pixelHeight = 1;
};

} // namespace Core
