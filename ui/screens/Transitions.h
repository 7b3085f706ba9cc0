#pragma once
// Screens and the swapper that changes them behind a full-screen cover.
//
// A screen (MBTransitioner) is a component on its own scene object. A swap (MBTransitior::
// GetTransition) covers the screen, leaves the old screen (AfterExit, then its object is
// deactivated), reports OUT for exactly one step, then IN: activates the new screen's object, runs
// its BeforeEnter to the end and uncovers. The caller steps the transition task by hand once per
// frame (Task::Step) and does its covered work in the step where the status reads OUT, so what it
// changes there is seen by the new screen's BeforeEnter.
#include "core/Colour.h"
#include "core/Component.h"
#include "core/Task.h"

namespace Core {
class Graphic;
class SpriteRenderer;
} // namespace Core

namespace Velbo {

class ITransitioner {
  public:
    virtual ~ITransitioner() = default;
    // Runs after the screen's object is activated and before the cover fades away.
    virtual Core::Task BeforeEnter() = 0;
    // Called when the screen is left, before its object is deactivated.
    virtual void AfterExit() = 0;
};

class MBTransitioner : public Core::Component, public ITransitioner {};

enum class MBTransitiorStatus { OUT = 0, IN = 1, NONE = 2 };

class MBTransitior : public Core::Component {
  public:
    // `out` may be null (nothing shown yet); with `in` null the swap ends with the screen covered.
    virtual Core::Task GetTransition(MBTransitioner* out, MBTransitioner* in) = 0;
    virtual MBTransitiorStatus GetStatus() const = 0;
};

// Fades a cover in, swaps, fades it out. The cover is a sprite or a UI graphic (for a cover over
// canvases); its colour is kept, only the alpha moves. The cover is made opaque when the
// transitioner is created, so the first swap after start-up begins covered (and, having nothing to
// fade in, reaches its covered step at once). A UI cover takes the taps until the new screen has
// entered; while it fades away taps reach that screen.
class MBFadeTransitioner : public MBTransitior {
  public:
    explicit MBFadeTransitioner(Core::SpriteRenderer* cover);
    explicit MBFadeTransitioner(Core::Graphic* cover);

    Core::SpriteRenderer* const SpriteToFade = nullptr;
    Core::Graphic* const GraphicToFade = nullptr;
    float FadeInDuraion = 0.25f;
    float FadeOutDuraion = 0.25f;

    Core::Task GetTransition(MBTransitioner* out, MBTransitioner* in) override;
    MBTransitiorStatus GetStatus() const override { return _status; }

    // Current alpha of the cover (0 with no cover).
    float CoverAlpha() const;

  private:
    Core::Colour CoverColour() const;
    void SetCoverColour(Core::Colour c);
    Core::Task Fade(float to_alpha, float duration);

    MBTransitiorStatus _status = MBTransitiorStatus::NONE;
    bool _blocking = true;
};

} // namespace Velbo
