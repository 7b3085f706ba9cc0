#pragma once
// A rectangle laid out in its parent's rectangle, as UI layout does it.
//
// Anchors are fractions of the parent rectangle (anchorMin bottom-left, anchorMax top-right). The
// rectangle's size is the anchors' span of the parent plus sizeDelta; its pivot (fractions of its own
// size) sits at anchoredPosition from the point the pivot picks between the anchors. Without a parent
// rectangle the parent is taken as a point at the node's parent origin (size 0), so the size is
// sizeDelta and the pivot sits at the node's local position.
//
// The node's localPosition (x, y) and anchoredPosition are kept in step by Sync() (called in Awake,
// every Update and by whoever reads rectangles): a layout change moves the node, and code that moves
// the node directly (localPosition) changes anchoredPosition, so both ways of placing work.
#include "core/Component.h"
#include "core/Math.h"

namespace Core {

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f; // bottom-left corner and size
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle in the node's local space (the pivot at the origin).
    Rect rect() const;
    // offsetMin: the bottom-left corner from the anchorMin point; offsetMax: the top-right corner from
    // the anchorMax point. Setting one keeps the other corner where it is.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches to the parent with insets: anchors (0,0)-(1,1), offsets as given.
    void Stretch(Vector2 offsetMin = {}, Vector2 offsetMax = {});

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The world point lies inside the rectangle (through the node's inverse transform).
    bool ContainsWorldPoint(Vector3 world) const;

    // The parent node's rectangle, or null.
    RectTransform* parentRect() const;
    // Brings localPosition and anchoredPosition in step (see above).
    void Sync();

    void Awake() override { Sync(); }
    void Update() override { Sync(); }

  private:
    Vector2 AnchorReference() const; // the pivot's point between the anchors, in the parent's space
    bool _placed = false;
    Vector2 _written; // the localPosition Sync last set
};

// Syncs every active rectangle under the engine's roots, parents first: what a back end does before
// it draws or hit-tests, so layout set during the frame shows in the same frame.
class Engine;
void SyncLayout(const Engine& engine);

} // namespace Core
