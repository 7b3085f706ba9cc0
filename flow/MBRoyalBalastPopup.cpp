/*
 * Shows one step of the winning streak. PlayEnter lays out the previous stage, plays the entrance
 * and then starts _stageAnim as a task of its own, so State is already IDLE while the bar moves.
 * _stageAnim runs two passes: the bar fills while crown and prize grow, then both shrink back.
 */
#include "flow/MBRoyalBalastPopup.h"

#include <algorithm>
#include <string>

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "economy/RoyalBlastFeature.h"
#include "ui/Animators.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

// Out-of-range stages take the nearest end: with four values, stage 4 reads index 3 and stage -1
// reads index 0.
float MBRoyalBalastPopup::stageValue(int stage) const {
    return StagesValus[static_cast<size_t>(std::clamp(stage, 0, static_cast<int>(StagesValus.size()) - 1))];
}

// Stages count from 1 here, so stage 1 is nodes[0]; stage 0 or one past the list gives null, which
// the callers check.
Core::Node* MBRoyalBalastPopup::stageNode(const std::vector<Core::Node*>& nodes, int stage) const {
    if (stage < 1 || stage > static_cast<int>(nodes.size())) return nullptr;
    return nodes[static_cast<size_t>(stage - 1)];
}

Core::Task MBRoyalBalastPopup::PlayEnter(int fromSatge) {
    if (sldStage) sldStage->SetValue(stageValue(fromSatge));
    // An animation cut short can leave nodes swollen, so their scale starts again from 1.
    for (const auto* list : {&GOCrowns, &GOPrizes})
        for (Core::Node* n : *list)
            if (n) n->localScale = {1.f, 1.f, 1.f};
    if (Flash) Flash->SetActive(false);
    if (StageText)
        StageText->text = "Stage " + std::to_string(fromSatge + 1) + " of " +
                          std::to_string(RoyalBlastFeature::MAX_STAGE) + " reached!";
    _shown = fromSatge;
    ResetBlocker();
    State = EState::ENTER;
    co_await Velbo::UI::StandardEntrance(TouchBlockerBlack, PopupContainer);
    State = EState::IDLE;
    StartTask(_stageAnim(fromSatge, fromSatge + 1));
}

Core::Task MBRoyalBalastPopup::_stageAnim(int from, int to) {
    Core::Node* crown = stageNode(GOCrowns, to);
    Core::Node* prize = stageNode(GOPrizes, to);
    auto bar =
        Animators::AnimateNumber(stageValue(from), stageValue(to), STAGE_SECONDS, Animators::easeOutQuad);
    auto grow = Animators::AnimateNumber(1.f, STAGE_SCALE, STAGE_SECONDS, Animators::easeOutQuad);
    auto setScale = [&](float s) {
        for (Core::Node* n : {crown, prize})
            if (n) n->localScale = {s, s, 1.f};
    };
    // Both animators share duration and easing, so the bar's Step ends the loop for both. Values
    // are applied after stepping, so the last one lands too. From stage 0 to 1 the bar goes from 0
    // to 1/6 as the scale goes from 1 to 1.2.
    for (bool running = true; running;) {
        co_await Core::NextFrame{};
        running = bar->Step();
        grow->Step();
        if (sldStage) sldStage->SetValue(bar->Current());
        setScale(grow->Current());
    }
    _shown = to;
    if (Flash && crown) {
        Flash->localPosition = crown->localPosition;
        Flash->SetActive(true);
    }
    if (Ps) {
        if (crown) Ps->node()->localPosition = crown->localPosition;
        Ps->Play();
    }
    auto shrink = Animators::AnimateNumber(STAGE_SCALE, 1.f, STAGE_SECONDS, Animators::easeInQuad);
    for (bool running = true; running;) {
        co_await Core::NextFrame{};
        running = shrink->Step();
        setScale(shrink->Current());
    }
}

} // namespace Velbo
