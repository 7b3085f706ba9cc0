#pragma once
// A game screen without a window for the effect tests: engine, 540 x 960 layout, the effects
// component in the board frame, and a consumer that steps a play routine the way the rules do.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Enums.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"
#include "core/Time.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MBGameEffects.h"
#include "game_screen/layout/GameScreenLayout.h"

namespace EffectsTest {

// One report of a routine: the frame it came in and what the effect's read-out said.
struct Report {
    int frame = 0;
    int state = 0;
    Core::Vector2Int cell{-1, -1};
    int index = -1;
};

class Driver : public Core::Component {};

struct Screen {
    explicit Screen(Velbo::BugReport bug = {}) {
        Core::Node* n = screen.Board().CreateChild("Effects");
        effects = n->AddComponent<Velbo::MBGameEffects>(Velbo::DefaultEffectPrototypes(), std::move(bug));
        driver = screen.Root().CreateChild("Driver")->AddComponent<Driver>();
        engine.RunFrame(); // a frame has passed, as in play: frame time is one step
    }
    // Frames until done turns true (at most limit); answers whether it did.
    bool RunUntil(const bool& done, int limit = 1200) {
        for (int i = 0; i < limit && !done; ++i)
            engine.RunFrame();
        return done;
    }

    Core::Engine engine;
    Velbo::GameScreenLayout screen{&engine};
    Velbo::MBGameEffects* effects = nullptr;
    Driver* driver = nullptr;
};

// Steps play as the rules do: every state is read and handed to onState in the frame it comes;
// IN_ANIM waits as waitOf() says (empty: one frame). Sets *done when the routine has ended.
template <class S>
Core::Task Consume(Velbo::EffectRoutine<S> play, std::function<void(S)> onState,
                   std::function<Velbo::EffectWait()> waitOf, bool* done) {
    while (play.Step()) {
        const S s = play.State();
        onState(s);
        if (s != S::IN_ANIM) continue;
        Velbo::EffectWait wait;
        if (waitOf) wait = waitOf();
        co_await Velbo::WaitFor(std::move(wait));
    }
    *done = true;
}

// The reports other than IN_ANIM.
inline std::vector<Report> Events(const std::vector<Report>& all) {
    std::vector<Report> out;
    for (const Report& r : all)
        if (r.state != 0) out.push_back(r);
    return out;
}

inline float Dt() {
    return Core::Clock::FIXED_STEP;
}

} // namespace EffectsTest
