#pragma once
// Fits its object to the area a screen-change reporter measures: by scale (the object's world scale
// becomes the fit factors) or by the size of its rectangle, relative to the area's width, its height
// or both, optionally never larger than the area.
//
// What a caller may rely on:
// - Start takes its own rectangle and fits with the reporter's current data; every ScreenChanged fits
//   with the data given; in SCALE mode it also fits again, with fresh data, in any frame whose own size
//   delta differs (by more than about 1e-5) from the one it last fitted.
// - WIDTH and HEIGHT have no fit of their own: SCALE leaves the world scale at 1, RECTTRANSFORM sets
//   the size to zero.
// - With no reporter or no rectangle it does nothing; SCALE leaves an empty rectangle's scale alone.
#include "core/Math.h"
#include "ui/fit/MBScreenChangeReporter.h"

namespace Core {
class RectTransform;
}

namespace Velbo::UI {

class MBScreenFitter : public MBScreenChangeReporter::Reportered {
  public:
    enum class EFIT_METHOD : int { SCALE = 0, RECTTRANSFORM = 1 };
    enum class ERELATIVE_TO : int {
        WIDTH = 0,
        HEIGHT = 1,
        WIDTH_AND_HEIGHT = 2,
        SYNC_W_TO_H = 3,
        SYNC_H_TO_W = 4
    };

    MBScreenChangeReporter* Reporter = nullptr;
    EFIT_METHOD FitMethod = EFIT_METHOD::SCALE;
    bool StayInScreen = true;
    float RatioX = 1.f;
    float RatioY = 1.f;
    ERELATIVE_TO RealtiveTo = ERELATIVE_TO::WIDTH_AND_HEIGHT;

    void ScreenChanged(const MBScreenChangeReporter::EventData& data) override;
    void Fit(const MBScreenChangeReporter::EventData& data);

    void Start() override;
    void Update() override;

  private:
    void FitScale(Core::Vector2 W);
    void FitRect(Core::Vector2 W);

    Core::RectTransform* _rt = nullptr;
    Core::Vector2 _last_rt_size;
};

} // namespace Velbo::UI
