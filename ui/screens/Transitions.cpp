#include "ui/screens/Transitions.h"

#include "core/Node.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Graphic.h"
#include "ui/Animators.h"

namespace Velbo {

using UI::Animation::Animators;

MBFadeTransitioner::MBFadeTransitioner(Core::SpriteRenderer* cover) : SpriteToFade(cover) {
    Core::Colour c = CoverColour();
    c.a = 1.f;
    SetCoverColour(c);
}

MBFadeTransitioner::MBFadeTransitioner(Core::Graphic* cover) : GraphicToFade(cover) {
    Core::Colour c = CoverColour();
    c.a = 1.f;
    SetCoverColour(c);
}

Core::Colour MBFadeTransitioner::CoverColour() const {
    if (SpriteToFade) return SpriteToFade->color;
    if (GraphicToFade) return GraphicToFade->color;
    return {0.f, 0.f, 0.f, 0.f};
}

void MBFadeTransitioner::SetCoverColour(Core::Colour c) {
    // The tween may pass its end for a frame; an alpha outside 0..1 means nothing to a renderer.
    c.a = c.a < 0.f ? 0.f : (c.a > 1.f ? 1.f : c.a);
    if (SpriteToFade) SpriteToFade->color = c;
    if (GraphicToFade) GraphicToFade->color = c;
    // The cover takes the taps while it hides a swap; fading away it lets them reach the new screen.
    if (GraphicToFade) GraphicToFade->raycastTarget = _blocking && c.a > 0.f;
}

float MBFadeTransitioner::CoverAlpha() const {
    return CoverColour().a;
}

Core::Task MBFadeTransitioner::Fade(float to_alpha, float duration) {
    auto anim = Animators::AnimateColorA(CoverColour(), to_alpha, duration);
    while (anim->Step()) {
        SetCoverColour(anim->Current());
        co_await Core::NextFrame{};
    }
    SetCoverColour(anim->Current());
}

Core::Task MBFadeTransitioner::GetTransition(MBTransitioner* out, MBTransitioner* in) {
    _blocking = true;
    // An opaque cover (the first swap after start-up) has nothing to fade in.
    if (CoverAlpha() < 1.f) co_await Fade(1.f, FadeInDuraion);
    SetCoverColour(CoverColour());
    if (out) {
        out->AfterExit();
        if (out->node()) out->node()->SetActive(false);
    }
    _status = MBTransitiorStatus::OUT;
    co_await Core::NextFrame{};
    _status = MBTransitiorStatus::IN;
    if (!in) co_return;
    if (in->node()) in->node()->SetActive(true);
    co_await in->BeforeEnter();
    _blocking = false;
    co_await Fade(0.f, FadeOutDuraion);
}

} // namespace Velbo
