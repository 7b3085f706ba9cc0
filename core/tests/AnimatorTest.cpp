/*
 * Checks how an animator moves through chained states, when triggers fire and what it does with
 * unknown or zero-length states. Time is mostly fed by hand through Advance, so the expected
 * positions are plain fractions of a state's length. One step goes through an engine frame
 * instead, to show that Update moves the same state.
 */
#include <gtest/gtest.h>

#include "core/Animator.h"
#include "core/Engine.h"
#include "core/Node.h"

namespace {

// The hammer of the in-game boosters: hit, then after-hit, then finish, which holds.
struct Hammer : ::testing::Test {
    Hammer() {
        engine.AddRoot(&root);
        anim = root.AddComponent<Core::Animator>();
        // The tests count on idle being the current state before any Play and again after Rebind.
        anim->AddState("idle", 1.f, {}, true);
        anim->AddState("hammer_hit", 0.25f, "hammer_after_hit");
        anim->AddState("hammer_after_hit", 0.5f, "hammer_hit_finish");
        anim->AddState("hammer_hit_finish", 0.2f);
        // The trigger leads to hammer_hit, but only out of idle.
        anim->AddTransition("hit", "hammer_hit", "idle");
    }
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Animator* anim;
};

TEST_F(Hammer, StatesFollowEachOtherWithTheTimeLeftOver) {
    struct Step {
        float dt;
        const char* state;
        float normalized;
    };
    anim->Play("hammer_hit");
    // The first step is 0.1 of 0.25, so 0.4. The second brings the total to 0.35, and the 0.1
    // beyond the hit state is 0.2 of the 0.5 long after-hit.
    const Step steps[] = {
        {0.1f, "hammer_hit", 0.4f},
        {0.25f, "hammer_after_hit", 0.2f}, // 0.1 into after-hit
        {1.0f, "hammer_hit_finish", 1.f},  // through after-hit and to the end of finish
        {1.0f, "hammer_hit_finish", 1.f},  // holds
    };
    for (const Step& s : steps) {
        anim->Advance(s.dt);
        EXPECT_EQ(anim->currentState(), s.state);
        EXPECT_NEAR(anim->normalizedTime(), s.normalized, 1e-5f) << s.state;
    }
}

TEST_F(Hammer, TriggersFireFromTheirStateOnlyAndWaitOtherwise) {
    anim->Play("hammer_after_hit");
    anim->SetTrigger("hit");
    anim->Advance(0.f);
    EXPECT_EQ(anim->currentState(), "hammer_after_hit"); // no transition from here: kept
    EXPECT_TRUE(anim->IsTriggerSet("hit"));
    anim->Rebind();
    EXPECT_FALSE(anim->IsTriggerSet("hit"));
    EXPECT_EQ(anim->currentState(), "idle");
    // 2.5 s in a looping state of 1 s is two full rounds and a half.
    anim->Advance(2.5f);
    EXPECT_EQ(anim->currentState(), "idle"); // loops
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
    anim->SetTrigger("hit");
    engine.RunFrame(); // one 1/60 s frame through Update
    EXPECT_EQ(anim->currentState(), "hammer_hit");
    EXPECT_FALSE(anim->IsTriggerSet("hit"));
    // The trigger is taken before the time is added, so the new state already holds the frame's
    // whole step.
    EXPECT_NEAR(anim->stateTime(), 1.f / 60.f, 1e-5f);
}

TEST_F(Hammer, UnknownStatesAreRefusedAndZeroLengthCyclesEnd) {
    anim->Play("nope");
    EXPECT_EQ(anim->currentState(), "idle");
    Core::Node n("cycle");
    auto* a = n.AddComponent<Core::Animator>();
    a->AddState("a", 0.f, "b");
    a->AddState("b", 0.f, "a");
    // Passing through a zero-length state uses up no time, so the second never runs out by itself.
    // Which state the cycle stops in is left open.
    a->Advance(1.f); // must not spin for ever
    EXPECT_TRUE(a->IsInState("a") || a->IsInState("b"));
}

} // namespace
