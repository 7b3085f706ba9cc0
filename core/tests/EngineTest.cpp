/*
 * Checks what an engine does in a frame and in which order, and what happens when nodes,
 * components or roots change during a frame or between two. Probes write their callbacks into a
 * shared log, and the tests compare the joined log with the expected sequence. Callbacks that come
 * at once, such as Awake and OnEnable, land in the log when the change is made, so many tests
 * clear it before the frame they look at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"
#include "core/Time.h"
#include "core/tests/Probes.h"

using CoreTest::Log;
using CoreTest::Probe;

namespace {

class Frame : public ::testing::Test {
  protected:
    Frame() { engine.AddRoot(&root); }
    // Declared before the engine and the root, so destroyed after them: probes still write
    // OnDisable and OnDestroy while their nodes go down.
    Log log;
    Core::Engine engine;
    Core::Node root{"root"};
};

// Logs after each wait, so a tag stands at the point of the frame where the task was resumed.
Core::Task EveryFrame(Log& log, const char* tag, bool endOfFrame) {
    for (;;) {
        if (endOfFrame)
            co_await Core::EndOfFrame{};
        else
            co_await Core::NextFrame{};
        log.Add(tag);
    }
}

} // namespace

TEST_F(Frame, StepsRunInTheDocumentedOrder) {
    engine.SetInputHook([&] { log.Add("input"); });
    engine.SetRenderHook([&] { log.Add("render"); });
    engine.AddLateWork([&] { log.Add("late-work"); });
    auto* p = root.AddComponent<Probe>(log, "p");
    // Without this flag a probe still logs Start and the other one-time callbacks, but not Update
    // and Late.
    p->logUpdates = true;
    p->StartTask(EveryFrame(log, "task", false));
    p->StartTask(EveryFrame(log, "end-of-frame", true));
    log.lines.clear(); // Awake, OnEnable
    engine.RunFrame();
    EXPECT_EQ(log.Joined(), "input p.Start p.Update task p.Late late-work render end-of-frame");
    log.lines.clear();
    // The second frame differs only by the missing Start; both tasks come round again at the same
    // places.
    engine.RunFrame();
    EXPECT_EQ(log.Joined(), "input p.Update task p.Late late-work render end-of-frame");
}

TEST_F(Frame, EndOfFrameResumesInTheSameFrameWhenAwaitedBeforeTheEnd) {
    // Awaited during Update, the task phase and between frames: resumes after render of that frame;
    // awaited again during the end-of-frame step: resumes at the end of the next frame.
    std::vector<std::string> seen;
    // The vector comes in as a parameter because a coroutine lambda's captures stay in the lambda
    // object and are not copied into the coroutine's frame.
    auto body = [](std::vector<std::string>& s) -> Core::Task {
        co_await Core::EndOfFrame{};
        s.push_back("eof:" + std::to_string(Core::Time::frameCount()));
        co_await Core::EndOfFrame{};
        s.push_back("eof-again:" + std::to_string(Core::Time::frameCount()));
        co_await Core::NextFrame{};
        co_await Core::EndOfFrame{};
        s.push_back("after-task-phase:" + std::to_string(Core::Time::frameCount()));
    };
    engine.SetRenderHook([&] { seen.push_back("render:" + std::to_string(Core::Time::frameCount())); });
    auto* p = root.AddComponent<Probe>(log, "p");
    p->onUpdate = [&] {
        // Starts the task once, in the middle of the second frame's Update.
        if (Core::Time::frameCount() == 2) p->StartTask(body(seen));
    };
    engine.RunFrames(5);
    // The first wait ends after render of frame 2. The next one is made within that end-of-frame
    // step and so moves to frame 3. NextFrame then resumes in the task phase of frame 4, early
    // enough for the last wait to end in frame 4 too.
    EXPECT_EQ(seen, (std::vector<std::string>{"render:1", "render:2", "eof:2", "render:3", "eof-again:3",
                                              "render:4", "after-task-phase:4", "render:5"}));
}

TEST_F(Frame, StartComesOnceBeforeTheFirstUpdateAndNewComponentsWaitForTheNextFrame) {
    auto* a = root.AddComponent<Probe>(log, "a");
    a->logUpdates = true;
    Probe* b = nullptr;
    a->onUpdate = [&] {
        // The update runs every frame, so the check keeps it from adding a second b.
        if (!b) {
            b = root.AddComponent<Probe>(log, "b");
            b->logUpdates = true;
        }
    };
    engine.RunFrame();
    // The new component wakes at once, in the middle of a's update, but gets no Start, Update or
    // Late in this frame.
    EXPECT_EQ(log.Joined(), "a.Awake a.OnEnable a.Start a.Update b.Awake b.OnEnable a.Late");
    log.lines.clear();
    engine.RunFrame();
    // Starts come before the first Update of the frame, so b starts ahead of a's update although a
    // stands first.
    EXPECT_EQ(log.Joined(), "b.Start a.Update b.Update a.Late b.Late");
}

TEST_F(Frame, ADisabledComponentStartsWhenFirstEnabledInAFrame) {
    auto* a = root.AddComponent<Probe>(log, "a");
    a->logUpdates = true;
    a->SetEnabled(false);
    // A frame passes while the component is disabled. It must not use up the Start, which is still
    // owed when the component is enabled.
    engine.RunFrame();
    log.lines.clear();
    a->SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(log.Joined(), "a.OnEnable a.Start a.Update a.Late");
}

TEST_F(Frame, OnlyActiveComponentsUnderRootsAreUpdated) {
    Core::Node child("child"), loose("loose");
    child.SetParent(&root);
    auto* c = child.AddComponent<Probe>(log, "c");
    auto* l = loose.AddComponent<Probe>(log, "l");
    c->logUpdates = l->logUpdates = true;
    engine.RunFrame();
    // The loose node's component wakes and is enabled without an engine, but Start and the updates
    // need a root above it.
    EXPECT_EQ(log.Joined(), "c.Awake c.OnEnable l.Awake l.OnEnable c.Start c.Update c.Late");
    log.lines.clear();
    child.SetActive(false);
    engine.RunFrame();
    EXPECT_EQ(log.Joined(), "c.OnDisable");
    log.lines.clear();
    engine.RemoveRoot(&root);
    // Enabling follows the active state alone, so OnEnable still comes after the root has left the
    // engine, while no Start or update does.
    child.SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(log.Joined(), "c.OnEnable");
}

TEST_F(Frame, ComponentsDestroyedOrDeactivatedDuringUpdateAreSkipped) {
    auto doomed = std::make_unique<Core::Node>("doomed");
    doomed->SetParent(&root);
    Core::Node sleeper("sleeper");
    sleeper.SetParent(&root);
    // Sits on the root, which is walked before its children, so its update runs while d and s
    // still wait for theirs.
    auto* killer = root.AddComponent<Probe>(log, "killer");
    auto* d = doomed->AddComponent<Probe>(log, "d");
    auto* s = sleeper.AddComponent<Probe>(log, "s");
    d->logUpdates = s->logUpdates = true;
    killer->onUpdate = [&] {
        // The first frame runs undisturbed, so both victims are started and part of the walk
        // before they go in the second.
        if (Core::Time::frameCount() == 2) {
            doomed.reset();
            sleeper.SetActive(false);
        }
    };
    engine.RunFrame();
    log.lines.clear();
    engine.RunFrame();
    // Neither d nor s gets an Update or Late: the walk must notice a destroyed component without
    // touching its memory, and one that has just been switched off.
    EXPECT_EQ(log.Joined(), "d.OnDisable d.OnDestroy s.OnDisable");
}

TEST_F(Frame, DestroyLaterWaitsForTheEndOfTheFrame) {
    auto node = std::make_unique<Core::Node>("n");
    node->SetParent(&root);
    auto* p = node->AddComponent<Probe>(log, "p");
    p->logUpdates = true;
    engine.SetRenderHook([&] { log.Add("render"); });
    root.AddComponent<Probe>(log, "r")->onUpdate = [&] {
        // The move leaves the pointer null, so a later update could not hand the node over twice.
        if (node) engine.DestroyLater(std::move(node));
    };
    log.lines.clear();
    engine.RunFrame();
    // The node is given up in r's update, before p's, yet p still gets its Update and Late and is
    // there for render. Only then is it torn down.
    EXPECT_EQ(log.Joined(), "r.Start p.Start p.Update p.Late render p.OnDisable p.OnDestroy");
    // The destroyed node has also left its parent's list of children.
    EXPECT_TRUE(root.children().empty());
}

TEST_F(Frame, RunFrameInsideAFrameIsRefused) {
    int frames = 0;
    engine.SetRenderHook([&] {
        ++frames;
        // If this call were carried out, the hook would run again inside itself without end. It
        // returns without a frame, so both counts stay at 1.
        engine.RunFrame();
    });
    engine.RunFrame();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(engine.clock().frameCount(), 1);
    // The refused call must not leave the engine stuck in a phase, or later frames would be
    // refused too.
    EXPECT_EQ(engine.phase(), Core::FramePhase::Idle);
}

TEST_F(Frame, LateWorkCanBeRemovedEvenFromInsideItself) {
    int a = 0, b = 0;
    // Declared before the call because the lambda refers to it. The lambda reads it only in a
    // frame, when the id has long been stored.
    int idA = 0;
    idA = engine.AddLateWork([&] {
        ++a;
        engine.RemoveLateWork(idA);
    });
    engine.AddLateWork([&] { ++b; });
    engine.RunFrames(3);
    // The first work removes itself in frame 1. The second still runs in that same frame, so
    // removal during the pass skips no neighbour.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

TEST(EngineRoots, ADestroyedRootLeavesTheEngineAndADestroyedEngineReleasesItsRoots) {
    // Held by pointer so that the test can destroy the engine while a node that was its root is
    // still alive.
    auto engine = std::make_unique<Core::Engine>();
    {
        // Goes out of scope while it is a root and must take itself off the engine's list, or the
        // next walk would follow a dead pointer.
        Core::Node n("n");
        engine->AddRoot(&n);
        engine->AddRoot(&n); // once only
        EXPECT_EQ(engine->roots().size(), 1u);
        EXPECT_EQ(n.engine(), engine.get());
    }
    EXPECT_TRUE(engine->roots().empty());
    Core::Node kept("kept");
    engine->AddRoot(&kept);
    engine.reset();
    // The node outlives the engine, so its pointer back has to be cleared.
    EXPECT_EQ(kept.engine(), nullptr);
}

TEST_F(Frame, CollectActiveFindsEnabledComponentsUnderRootsInTreeOrder) {
    struct Sprite : Core::Component {};
    Core::Node a("a"), b("b"), hidden("hidden"), loose("loose");
    a.SetParent(&root);
    b.SetParent(&a);
    hidden.SetParent(&root);
    auto* s0 = root.AddComponent<Sprite>();
    auto* s1 = b.AddComponent<Sprite>();
    // A disabled component is left out alone and does not cut off its node's children: b, below
    // this node, is still found. An inactive node, such as hidden, does hide what it holds.
    a.AddComponent<Sprite>()->SetEnabled(false);
    hidden.AddComponent<Sprite>();
    hidden.SetActive(false);
    loose.AddComponent<Sprite>();
    std::vector<Sprite*> out;
    engine.CollectActive(out);
    // The root's own component comes before those of its descendants.
    EXPECT_EQ(out, (std::vector<Sprite*>{s0, s1}));
}

// The frame keeps its list of components while the scene stands still: every kind of change made
// between frames, after a few frames of an unchanged scene, must show in the next frame.
TEST(KeptWalk, EveryChangeBetweenFramesShowsInTheNextFrame) {
    // Holds its own engine and nodes, so a case cannot leave anything behind for the next. The log
    // comes first because the probes write to it until the last node is gone.
    struct Scene {
        Log log;
        Core::Engine engine;
        Core::Node root{"root"}, second{"second"}, hidden{"hidden"};
        std::unique_ptr<Core::Node> a = std::make_unique<Core::Node>("a");
        std::unique_ptr<Core::Node> b = std::make_unique<Core::Node>("b");
        Probe *pa = nullptr, *pb = nullptr;
        Scene() {
            engine.AddRoot(&root);
            a->SetParent(&root);
            b->SetParent(&root);
            // Attached after a and b, so whatever it holds comes last once it is shown.
            hidden.SetParent(&root);
            hidden.SetActive(false);
            pa = a->AddComponent<Probe>(log, "a");
            pb = b->AddComponent<Probe>(log, "b");
            pa->logUpdates = pb->logUpdates = true;
        }
    };
    struct Case {
        const char* name;
        // Gets the whole scene by reference, so it can change nodes, components or roots alike.
        std::function<void(Scene&)> change;
        const char* nextFrame;
    };
    // The order within a line shows where a change lands. Moving a away and back appends it to the
    // root's children, so it now comes after b. A component added to b follows b's first one.
    // Starts of new components stand ahead of all updates.
    const Case cases[] = {
        {"nothing", [](Scene&) {}, "a.Update b.Update a.Late b.Late"},
        {"node deactivated", [](Scene& s) { s.a->SetActive(false); }, "b.Update b.Late"},
        {"component disabled", [](Scene& s) { s.pb->SetEnabled(false); }, "a.Update a.Late"},
        {"node moved under an inactive one", [](Scene& s) { s.a->SetParent(&s.hidden); }, "b.Update b.Late"},
        {"node taken off the tree", [](Scene& s) { s.b->SetParent(nullptr); }, "a.Update a.Late"},
        {"node destroyed", [](Scene& s) { s.a.reset(); }, "b.Update b.Late"},
        {"children reordered", [](Scene& s) { s.a->SetParent(&s.second), s.a->SetParent(&s.root); },
         "b.Update a.Update b.Late a.Late"},
        {"component added", [](Scene& s) { s.b->AddComponent<Probe>(s.log, "c")->logUpdates = true; },
         "c.Start a.Update b.Update c.Update a.Late b.Late c.Late"},
        {"root added",
         [](Scene& s) {
             // Added before the node is a root: the probe is awake by then but starts only in the
             // first frame after the node has joined.
             s.second.AddComponent<Probe>(s.log, "r")->logUpdates = true;
             s.engine.AddRoot(&s.second);
         },
         "r.Start a.Update b.Update r.Update a.Late b.Late r.Late"},
        {"root removed", [](Scene& s) { s.engine.RemoveRoot(&s.root); }, ""},
        {"hidden node shown",
         [](Scene& s) {
             // Added while its node is inactive, so it wakes and starts only after the node is
             // shown.
             s.hidden.AddComponent<Probe>(s.log, "h")->logUpdates = true;
             s.hidden.SetActive(true);
         },
         "h.Start a.Update b.Update h.Update a.Late b.Late h.Late"},
    };
    for (const Case& c : cases) {
        Scene s;
        // By the third frame the starts are done and the scene has stood still, so a list kept
        // from an earlier frame would be in use when the change comes.
        s.engine.RunFrames(3);
        c.change(s);
        // Drops what the three frames and the change itself logged; only the next frame counts.
        s.log.lines.clear();
        s.engine.RunFrame();
        // Awake and OnEnable of what a change brings in happen at once, not in the frame.
        std::erase_if(s.log.lines, [](const std::string& l) {
            return l.ends_with(".Awake") || l.ends_with(".OnEnable") || l.ends_with(".OnDisable") ||
                   l.ends_with(".OnDestroy");
        });
        EXPECT_EQ(s.log.Joined(), c.nextFrame) << c.name;
    }
}
