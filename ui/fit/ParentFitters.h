#pragma once
// Fitters that follow their parent's rectangle (or their own sprite): each takes what it follows when
// it starts and fits at once; afterwards it fits again in the first frame in which the followed data
// has changed (by more than about 1e-5), but only while AutoFitter is true.
//
// - MBParentRT: its size (CHANGE_RT) or its scale (CHANGE_SCALE) to fractions of the parent's size
//   delta; CHANGE_SCALE sets the z scale to 0.
// - MBParentRTPositioner: its local position at fractions of the parent's size delta, measured from
//   the parent's lower-left corner.
// - MBSpriteRenderTileSizeByParent: its sprite renderer's draw size to fractions of the parent's size
//   delta (only while the renderer has a sprite).
// - MBSpriteRendererRTFitter: its size delta to its sprite's natural size in the theme (only while
//   the renderer has a sprite the theme knows).
// An object without a parent rectangle does nothing.
#include <string>

#include "core/Component.h"
#include "core/Math.h"

namespace Core {
class RectTransform;
class SpriteRenderer;
} // namespace Core

namespace Velbo::UI {

// The part the three parent followers share: the parent's rectangle and the size last fitted to.
class ParentSizeFollower : public Core::Component {
  public:
    bool AutoFitter = true;

    void Start() override;
    void Update() override;

  protected:
    virtual void FitTo(Core::Vector2 parentSize) = 0;
    Core::RectTransform* _p_rt = nullptr;
    Core::Vector2 last_p_rt;
};

class MBParentRT : public ParentSizeFollower {
  public:
    enum class METHOD : int { CHANGE_RT = 0, CHANGE_SCALE = 1 };

    METHOD Method = METHOD::CHANGE_SCALE;
    bool KeepRatio = false;
    bool KeepInParentRT = false;
    float RatioX = 1.f;
    float RatioY = 1.f;

    Core::RectTransform* GetRT();

  protected:
    void FitTo(Core::Vector2 P) override;

  private:
    Core::RectTransform* _rt = nullptr;
};

class MBParentRTPositioner : public ParentSizeFollower {
  public:
    float RatioFromLeft = 0.5f;
    float RatioFromBottom = 0.5f;

  protected:
    void FitTo(Core::Vector2 P) override;
};

class MBSpriteRenderTileSizeByParent : public ParentSizeFollower {
  public:
    float RatioX = 1.f;
    float RatioY = 1.f;

  protected:
    void FitTo(Core::Vector2 P) override;

  private:
    Core::SpriteRenderer* sr = nullptr;
};

class MBSpriteRendererRTFitter : public Core::Component {
  public:
    bool AutoFitter = true;

    void Start() override;
    void Update() override;

  private:
    void Fit();
    Core::RectTransform* rt = nullptr;
    Core::SpriteRenderer* sr = nullptr;
    std::string _last_sprite;
    Core::Vector2 _last_s_rect{-1.f, -1.f};
};

} // namespace Velbo::UI
