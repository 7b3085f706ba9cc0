#pragma once
// The level path of the map: numbered level nodes along a winding path in a scrolling view, the
// opened level highlighted, finished levels marked, later ones dimmed. Only the nodes in view are
// laid out: a small pool of node visuals is moved along as the view scrolls (and grows with a taller
// view).
//
// Scrolling: the mouse wheel, the arrow and paging keys (Up shows later levels, Home and End go
// to the ends), and a drag that begins inside the view (not on a button); a drag released while
// moving glides on and slows down. Scroll() is the content's offset in pixels, 0
// with level 1 at the bottom of the view. When the view's height changes (a resized window) the
// level a little below its middle stays there, within the ends of the path.
#include <functional>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace Core {
class Node;
class RectTransform;
class Text;
class UIImage;
} // namespace Core

namespace Velbo {

class MBFlag;

class MBMapPath : public Core::Component {
  public:
    // Look of the path, in pixels.
    float Spacing = 124.f;     // height between two levels
    float Amplitude = 140.f;   // how far the path winds to each side
    float CentreX = 0.f;       // the middle of the winding
    float BottomMargin = 90.f; // level 1 above the view's bottom
    float TopMargin = 140.f;   // the last level below the view's top
    float WheelStep = 90.f;    // pixels per wheel step
    float GlideDamping = 4.f;  // how fast a released drag slows (per second)

    Core::RectTransform* Viewport = nullptr; // the visible band
    Core::Node* Content = nullptr;           // under Viewport, moved by the scroll
    MBFlag* Flag = nullptr;                  // stands on the opened level
    // Whether the player may scroll now (no popup over the map); empty: always.
    std::function<bool()> CanScroll;

    // Makes the pools of visuals; called once by the scene builder.
    void Build();
    // The levels shown and the opened one; lays the path out again.
    void SetLevels(int levelCount, int opened);
    int LevelCount() const { return _levelCount; }
    int Opened() const { return _opened; }

    // Where a level's node stands in the content's space.
    Core::Vector2 LevelPosition(int level) const;
    float Scroll() const { return _scroll; }
    float MaxScroll() const;
    void SetScroll(float s);
    // The view with the level a little below its middle.
    void CenterOn(int level);
    // The node showing a level, or null when it is out of view.
    Core::Node* NodeOf(int level) const;
    // Levels whose nodes are laid out now, lowest first.
    std::vector<int> LevelsInView() const;
    bool Dragging() const { return _dragging; }

    void Update() override;

  private:
    struct Slot {
        Core::Node* root = nullptr;
        Core::UIImage* image = nullptr;
        Core::Text* label = nullptr;
        Core::Node* stars = nullptr;
        int level = 0;
    };
    float viewHeight() const;
    void readInput();
    void layout();
    void grow(size_t slots);
    void placeSlot(Slot& s, int level);
    float pathX(float t) const;

    std::vector<Slot> _slots;
    Core::Node* _decorLayer = nullptr;
    Core::Node* _edgeLayer = nullptr;
    Core::Node* _sandLayer = nullptr;
    Core::Node* _dotLayer = nullptr;
    Core::Node* _nodeLayer = nullptr;
    std::vector<Core::UIImage*> _trailEdge;
    std::vector<Core::UIImage*> _trailSand;
    std::vector<Core::UIImage*> _dots;
    std::vector<Core::UIImage*> _decor;
    int _levelCount = 1;
    int _opened = 1;
    float _scroll = 0.f;
    float _laidOutHeight = -1.f;
    float _velocity = 0.f;
    bool _dragging = false;
    bool _pressed = false;
    float _pressY = 0.f;
    float _lastY = 0.f;
    float _pressScroll = 0.f;
};

} // namespace Velbo
