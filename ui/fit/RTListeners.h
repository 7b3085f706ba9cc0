#pragma once
// The listeners of the resize chain. Each reacts to the size it is given and then reports its own
// rectangle's size to its own listeners (RTResizeInvoker::ReporteSize).
//
// - JustListener: only passes the size on.
// - RTStretch: stretches over its parent with insets given as fractions of the received size.
// - RTCoverScreen: stretched anchors and a size delta of the whole camera view at its depth.
// - ScaleFollowRT / ScaleFollowMyRT: scales itself so its rectangle (its rect / its size delta) takes
//   the received size, uniformly by the smaller factor when KeapRation.
// - RTOnAdsBunner: stretches over its parent leaving a bottom strip the banner's height free.
#include "core/Math.h"
#include "ui/fit/RTResizeInvoker.h"

namespace Velbo::UI {

class JustListener : public RTResizeInvoker::ABSMBListener {
  public:
    void Resize(float p_w, float p_h) override;
};

class RTStretch : public RTResizeInvoker::ABSMBListener {
  public:
    float TopNormal = 0.f;
    float BottomNormal = 0.f;
    float LeftNormal = 0.f;
    float RightNormal = 0.f;

    void Resize(float p_w, float p_h) override;

  protected:
    // The stretch alone, without reporting.
    void Stretch(float p_w, float p_h);
};

class RTCoverScreen : public RTResizeInvoker::ABSMBListener {
  public:
    Core::Camera* MainCamera = nullptr; // null: the thread's main camera
    void Resize(float p_w, float p_h) override;
};

class ScaleFollowRT : public RTResizeInvoker::ABSMBListener {
  public:
    bool KeapRation = false;
    void Resize(float p_w, float p_h) override;

  protected:
    void ScaleTo(float p_w, float p_h, float w, float h);
};

class ScaleFollowMyRT : public ScaleFollowRT {
  public:
    void Resize(float p_w, float p_h) override;
};

class RTOnAdsBunner : public RTResizeInvoker::ABSMBListener {
  public:
    Core::Camera* MainCamera = nullptr; // null: the thread's main camera
    void Resize(float p_w, float p_h) override;

    // The banner's height in the parent's local units, as last converted.
    float BannerLocalHeight() const { return _banner_h; }

  private:
    Core::Vector2Int _last_screen{-1, -1};
    float _banner_h = 0.f;
};

} // namespace Velbo::UI
