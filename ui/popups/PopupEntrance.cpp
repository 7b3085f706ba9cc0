/*
 * Builds a fade and a drop tween for whichever of the two targets exist, steps them together once
 * a frame, and copies their values onto the dimmer and container until both are done.
 */
#include "ui/popups/PopupEntrance.h"

#include "core/widgets/RectTransform.h"
#include "ui/Animators.h"

namespace Velbo::UI {

using Animation::Animators;

float StartHeightAboveScreen(const Core::Node& container) {
    float top = 0.f;
    if (const Core::Node* parent = container.parent())
        if (auto* prt = parent->GetComponent<Core::RectTransform>()) top = prt->rect().yMax();
    float half = 0.f;
    if (auto* rt = container.GetComponent<Core::RectTransform>()) half = rt->rect().height * 0.5f;
    // With a parent top of 480 and a height of 600, this gives 480 + 300 = 780. A missing
    // rectangle counts as 0.
    return top + half;
}

Core::Task StandardEntrance(Core::Graphic* blocker, Core::Node* container) {
    std::vector<Animation::IAnimationPtr> parts;
    Animation::AnimPtr<Core::Colour> fade;
    Animation::AnimPtr<Core::Vector3> drop;
    if (blocker) {
        fade = Animators::AnimateColorA(blocker->color, POPUP_SHADE_ALPHA, POPUP_SHADE_SECONDS);
        parts.push_back(fade);
    }
    if (container) {
        const float startY = StartHeightAboveScreen(*container);
        container->localPosition = {0.f, startY, 0.f};
        drop = Animators::AnimateVecotor({0.f, startY, 0.f}, {0.f, 0.f, 0.f}, POPUP_DROP_SECONDS,
                                         Animators::easeOutBack);
        parts.push_back(drop);
    }
    auto both = Animators::RunInParallel(std::move(parts));
    // The first frame shows the start; the tweens step from the next one on.
    for (;;) {
        co_await Core::NextFrame{};
        // The result is tested only after the values are copied, so the last step's end values
        // still reach the screen.
        const bool running = both->Step();
        if (fade) blocker->color = fade->Current();
        if (drop) container->localPosition = drop->Current();
        if (!running) break;
    }
}

} // namespace Velbo::UI
