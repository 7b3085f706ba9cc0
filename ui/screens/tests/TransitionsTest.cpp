// The fade swap: what each step of it shows, when the screens are told, and that OUT lasts one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Graphic.h"
#include "ui/screens/Transitions.h"

namespace Velbo {
namespace {

struct Log {
    std::vector<std::string> lines;
};

class FakeScreen : public MBTransitioner {
  public:
    FakeScreen(Log& log, std::string name, int enter_frames)
        : _log(log), _name(std::move(name)), _frames(enter_frames) {}
    // Writes one line before its first wait and one after its last. In a first swap, a log of
    // exactly one line therefore means that the screen is still entering, which the tests below
    // rely on.
    Core::Task BeforeEnter() override {
        _log.lines.push_back(_name + ".BeforeEnter active=" + std::to_string(node()->activeSelf()));
        for (int i = 0; i < _frames; ++i)
            co_await Core::NextFrame{};
        _log.lines.push_back(_name + ".entered");
    }
    void AfterExit() override {
        // The active flag is recorded at the moment of the call, so the log shows whether the
        // object was still active and not just that the call came.
        _log.lines.push_back(_name + ".AfterExit active=" + std::to_string(node()->activeSelf()));
    }

  private:
    Log& _log;
    std::string _name;
    int _frames;
};

struct Step {
    MBTransitiorStatus status;
    float alpha;
};

struct SwapScene {
    Core::Engine engine;
    Core::Node root{"main"};
    Log log;
    MBFadeTransitioner* fade = nullptr;
    Core::SpriteRenderer* cover = nullptr;
    FakeScreen* a = nullptr;
    FakeScreen* b = nullptr;

    SwapScene() {
        engine.clock().SetFixedStep(true);
        engine.MakeCurrent();
        engine.AddRoot(&root);
        Core::Node* coverNode = root.CreateChild("cover");
        cover = coverNode->AddComponent<Core::SpriteRenderer>();
        // The alpha is 0 here, so the opaque cover that the first test finds must come from the
        // transitioner's constructor.
        cover->color = {0.1f, 0.2f, 0.3f, 0.f};
        fade = coverNode->AddComponent<MBFadeTransitioner>(cover);
        fade->FadeInDuraion = 0.1f;
        fade->FadeOutDuraion = 0.1f;
        Core::Node* na = root.CreateChild("a");
        a = na->AddComponent<FakeScreen>(log, "a", 2);
        Core::Node* nb = root.CreateChild("b");
        b = nb->AddComponent<FakeScreen>(log, "b", 3);
        // Both screens start inactive, as in a real start-up, so an active one was activated by a
        // swap.
        na->SetActive(false);
        nb->SetActive(false);
        engine.RunFrame();
    }

    // Steps a swap by hand as the main flow does, one step per frame, recording every step.
    std::vector<Step> Run(MBTransitioner* out, MBTransitioner* in) {
        std::vector<Step> steps;
        Core::Task t = fade->GetTransition(out, in);
        // The reading is taken after the step and before the engine's frame, the same point at
        // which a caller would do its covered work on seeing OUT.
        while (t.Step()) {
            steps.push_back({fade->GetStatus(), cover->color.a});
            engine.RunFrame();
            // A swap that never finished would hang the test; past 600 steps the loop gives up and
            // lets the checks judge what was recorded.
            if (steps.size() > 600) break;
        }
        // The last call of Step answers false yet still sets the closing values, such as alpha 0,
        // so they are recorded here outside the loop.
        steps.push_back({fade->GetStatus(), cover->color.a});
        return steps;
    }
};

int CountStatus(const std::vector<Step>& steps, MBTransitiorStatus s) {
    int n = 0;
    for (const Step& st : steps)
        n += st.status == s;
    return n;
}

TEST(FadeTransition, CoverStartsOpaqueKeepingItsColourAndStatusNone) {
    SwapScene s;
    EXPECT_FLOAT_EQ(s.cover->color.a, 1.f);
    EXPECT_FLOAT_EQ(s.cover->color.r, 0.1f);
    EXPECT_FLOAT_EQ(s.cover->color.b, 0.3f);
    EXPECT_EQ(s.fade->GetStatus(), MBTransitiorStatus::NONE);
}

TEST(FadeTransition, StatusReadsNoneThenOutForOneStepThenInThroughTheNextFadeIn) {
    SwapScene s;
    EXPECT_EQ(s.fade->GetStatus(), MBTransitiorStatus::NONE);
    std::vector<Step> first = s.Run(nullptr, s.a);
    // The first swap starts covered: nothing to fade in, its first step is the covered one.
    EXPECT_EQ(first.front().status, MBTransitiorStatus::OUT);
    EXPECT_FLOAT_EQ(first.front().alpha, 1.f);
    EXPECT_EQ(CountStatus(first, MBTransitiorStatus::NONE), 0);
    // The swap sets OUT, waits for one frame and then sets IN, so hand-stepping can read OUT only
    // once. A caller that skipped a step's status would miss its covered moment.
    EXPECT_EQ(CountStatus(first, MBTransitiorStatus::OUT), 1);
    EXPECT_EQ(first.back().status, MBTransitiorStatus::IN);
    EXPECT_FLOAT_EQ(first.back().alpha, 0.f);

    std::vector<Step> second = s.Run(s.a, s.b);
    ASSERT_GE(second.size(), 3u);
    // The fade-in of the next swap still reads IN until the covered point.
    EXPECT_EQ(second.front().status, MBTransitiorStatus::IN);
    EXPECT_EQ(CountStatus(second, MBTransitiorStatus::OUT), 1);
    std::size_t out_at = 0;
    while (second[out_at].status != MBTransitiorStatus::OUT)
        ++out_at;
    EXPECT_FLOAT_EQ(second[out_at].alpha, 1.f) << "the swap happens behind a fully opaque cover";
    for (std::size_t i = 1; i < out_at; ++i) {
        EXPECT_GE(second[i].alpha, second[i - 1].alpha) << "fade in rises";
        // The tween can pass its end for a frame, but the transitioner clamps alpha before it
        // reaches the sprite.
        EXPECT_LE(second[i].alpha, 1.f);
    }
    for (std::size_t i = out_at + 1; i < second.size(); ++i)
        EXPECT_EQ(second[i].status, MBTransitiorStatus::IN);
    EXPECT_FLOAT_EQ(second.back().alpha, 0.f);
}

TEST(FadeTransition, OldScreenLeftBeforeDeactivationNewOneEnteredAfterActivation) {
    SwapScene s;
    s.Run(nullptr, s.a);
    EXPECT_TRUE(s.a->node()->activeSelf());
    s.Run(s.a, s.b);
    EXPECT_FALSE(s.a->node()->activeSelf());
    EXPECT_TRUE(s.b->node()->activeSelf());
    // The line for a.AfterExit must read active=1, since the old screen is told first and
    // deactivated after. Both lines of b follow it, so the old screen has been left before the new
    // one begins to enter.
    const std::vector<std::string> want = {"a.BeforeEnter active=1", "a.entered", "a.AfterExit active=1",
                                           "b.BeforeEnter active=1", "b.entered"};
    EXPECT_EQ(s.log.lines, want);
}

TEST(FadeTransition, CoverStaysOpaqueWhileTheNewScreenEnters) {
    SwapScene s;
    Core::Task t = s.fade->GetTransition(nullptr, s.b);
    while (t.Step()) {
        // One line means that b has begun but not finished; with its three waits this covers three
        // steps of the swap.
        if (s.log.lines.size() == 1) {
            EXPECT_FLOAT_EQ(s.cover->color.a, 1.f) << "b is entering";
        }
        s.engine.RunFrame();
    }
    EXPECT_EQ(s.log.lines.back(), "b.entered");
}

TEST(FadeTransition, AUiCoverTakesTapsUntilTheNewScreenHasEnteredThenLetsThemThrough) {
    SwapScene s;
    Core::Node* uiNode = s.root.CreateChild("uiCover");
    auto* image = uiNode->AddComponent<Core::UIImage>();
    // A Core::Graphic* selects the constructor that fills GraphicToFade. A sprite cover has no
    // raycastTarget for the transitioner to switch.
    auto* fade = uiNode->AddComponent<MBFadeTransitioner>(static_cast<Core::Graphic*>(image));
    fade->FadeInDuraion = fade->FadeOutDuraion = 0.1f;
    EXPECT_TRUE(image->raycastTarget) << "opaque from the start";
    Core::Task t = fade->GetTransition(nullptr, s.b);
    // The first flag must hold in every entering step, so it starts true and is and-ed; the second
    // needs just one step that shows it.
    bool blockedWhileEntering = true, passedWhileFading = false;
    while (t.Step()) {
        const bool entering = s.log.lines.size() == 1;
        if (entering) blockedWhileEntering = blockedWhileEntering && image->raycastTarget;
        // Two lines mean b has entered. The alpha must still be above 0, as a cover that has
        // vanished lets taps through anyway and would prove nothing.
        if (s.log.lines.size() == 2 && image->color.a > 0.f && !image->raycastTarget)
            passedWhileFading = true;
        s.engine.RunFrame();
    }
    EXPECT_TRUE(blockedWhileEntering);
    EXPECT_TRUE(passedWhileFading);
    EXPECT_FALSE(image->raycastTarget);
    // The next swap takes the taps again from its first step.
    Core::Task next = fade->GetTransition(s.b, s.a);
    // A single step is enough: blocking is switched on at the start, and the first fade step
    // already lifts alpha above 0, which raycastTarget needs as well.
    next.Step();
    EXPECT_TRUE(image->raycastTarget);
}

TEST(FadeTransition, WithNoScreenToEnterTheSwapEndsCovered) {
    SwapScene s;
    s.Run(nullptr, s.a);
    // With no new screen the swap returns right after setting IN, before the fade out, so alpha
    // stays at 1 while the old screen is still left and deactivated.
    std::vector<Step> steps = s.Run(s.a, nullptr);
    EXPECT_EQ(steps.back().status, MBTransitiorStatus::IN);
    EXPECT_FLOAT_EQ(steps.back().alpha, 1.f);
    EXPECT_FALSE(s.a->node()->activeSelf());
}

} // namespace
} // namespace Velbo
