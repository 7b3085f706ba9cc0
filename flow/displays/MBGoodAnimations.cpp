/*
 * Flies one gift picture a task: the kind's place in EGifts picks the picture in Gifts, which
 * grows at its origin, then jumps to Target. The kind stays in _isInAnim from before the picture
 * shows until after it hides, and the picture ends hidden at its origin, at full scale.
 */
#include "flow/displays/MBGoodAnimations.h"

#include <algorithm>

#include "core/Node.h"
#include "services/VBAnalytics.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

void MBGoodAnimations::OnDisable() {
    _isInAnim.clear();
    for (Core::Node* g : Gifts) {
        if (!g) continue;
        g->SetActive(false);
        g->localPosition = {};
        g->localScale = {1.f, 1.f, 1.f};
    }
}

Core::Task MBGoodAnimations::AnimateGift(EGift eGift) {
    const auto it = std::find(EGifts.begin(), EGifts.end(), eGift);
    const auto index = static_cast<std::size_t>(it - EGifts.begin());
    // A kind not listed, a Gifts list that is too short and a null picture are all reported alike,
    // before anything is marked.
    if (it == EGifts.end() || index >= Gifts.size() || !Gifts[index]) {
        if (GlobalBug)
            GlobalBug("ag_id_not_v");
        else
            VBAnalytics::Instance().GlobalBug("ag_id_not_v");
        co_return;
    }
    Core::Node* gift = Gifts[index];
    _isInAnim.insert(eGift);
    gift->localPosition = {};
    gift->localScale = {0.f, 0.f, 1.f};
    gift->SetActive(true);
    auto grow = Animators::AnimateNumber(0.f, 1.f, GROW_SECONDS, Animators::easeOutBack);
    while (grow->Step()) {
        gift->localScale = {grow->Current(), grow->Current(), 1.f};
        co_await Core::NextFrame{};
    }
    // With no Target the picture jumps and comes down on its own origin.
    Core::Vector3 to{};
    if (Target) {
        const Core::Node* parent = gift->parent();
        to = parent ? parent->InverseTransformPoint(Target->position()) : Target->position();
        to.z = 0.f;
    }
    auto jump = Animators::Jump({}, to, JumpH * Unit, 1, JUMP_SECONDS);
    // Two halves of 0.25 s span the jump, so the scale peaks at 1.2 midway and is back at 1 on
    // landing.
    auto swell = Animators::RunInSequnce({Animators::AnimateNumber(1.f, SWELL_SCALE, JUMP_SECONDS / 2.f),
                                          Animators::AnimateNumber(SWELL_SCALE, 1.f, JUMP_SECONDS / 2.f)});
    auto both = Animators::RunInParallel({jump, swell});
    while (both->Step()) {
        gift->localPosition = jump->Current();
        gift->localScale = {swell->Current(), swell->Current(), 1.f};
        co_await Core::NextFrame{};
    }
    gift->SetActive(false);
    gift->localPosition = {};
    gift->localScale = {1.f, 1.f, 1.f};
    _isInAnim.erase(eGift);
}

} // namespace Velbo
