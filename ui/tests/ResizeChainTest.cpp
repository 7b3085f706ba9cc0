/*
 * Follows a size down a chain: an invoker reports its rectangle to its Listeners, and a listener
 * may adjust its own rectangle and then report the resulting size to a list of its own. A probe at
 * the end of a chain records what arrives. Sizes enter through ReporteSize, through SafeResize
 * called directly on a listener, or through frames for the components that watch for changes
 * themselves. A size sent to an inactive listener is held until it is enabled. The last test
 * covers how a list is collected from the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/fit/RTListeners.h"
#include "ui/fit/RTResizeInvoker.h"
#include "ui/tests/FitFixture.h"

namespace {

using FitTesting::ExpectNear;
using Velbo::UI::JustListener;
using Velbo::UI::RTResizeInvoker;

// Records the sizes it is given, into a log shared by several listeners.
class Probe : public RTResizeInvoker::ABSMBListener {
  public:
    // Not owned: it points to a vector in the test, and stays null where the order between probes
    // does not matter.
    std::vector<std::string>* log = nullptr;
    // One entry per call, so the length shows how often a size arrived as well as which.
    std::vector<Core::Vector2> sizes;
    // Reached only while the listener is active; a size that comes earlier waits in noactivedata
    // and arrives here on enabling.
    void Resize(float p_w, float p_h) override {
        sizes.push_back({p_w, p_h});
        if (log) log->push_back(node()->name());
    }
};

TEST(ResizeChain, ReportsItsRectangleToEveryListenerInOrder) {
    FitTesting::Screen screen;
    Core::RectTransform* rt = screen.RectNode("invoker", {6, 3});
    auto* inv = rt->node()->AddComponent<RTResizeInvoker>();
    std::vector<std::string> log;
    auto* a = screen.Child("a")->AddComponent<Probe>();
    auto* b = screen.Child("b")->AddComponent<Probe>();
    a->log = b->log = &log;
    // The reverse of the order in which the probes were created, so the log shows that the list
    // decides the order and not the scene.
    inv->Listeners = {b, a};
    inv->ReporteSize();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    ASSERT_EQ(a->sizes.size(), 1u);
    ExpectNear(a->sizes[0], {6, 3});
    ExpectNear(inv->GetCurrentSize(), {6, 3});
}

TEST(ResizeChain, AListenerInactiveWhenASizeArrivesAppliesTheLastOneWhenEnabled) {
    FitTesting::Screen screen;
    Core::RectTransform* rt = screen.RectNode("invoker", {6, 3});
    auto* inv = rt->node()->AddComponent<RTResizeInvoker>();
    auto* p = screen.Child("p")->AddComponent<Probe>();
    inv->Listeners = {p};
    p->node()->SetActive(false);
    inv->ReporteSize();
    // A second size while the listener is still inactive replaces the held 6 x 3, so just one call
    // with 8 x 2 follows later.
    rt->sizeDelta = {8, 2};
    inv->ReporteSize();
    EXPECT_TRUE(p->sizes.empty());
    ASSERT_TRUE(p->noactivedata.has_value());
    p->node()->SetActive(true);
    ASSERT_EQ(p->sizes.size(), 1u);
    ExpectNear(p->sizes[0], {8, 2});
    // The held size is cleared once delivered; otherwise each later enabling would apply it again.
    EXPECT_FALSE(p->noactivedata.has_value());
    // A disabled component counts as inactive too; enabling again without a new size does nothing.
    p->SetEnabled(false);
    p->SetEnabled(true);
    EXPECT_EQ(p->sizes.size(), 1u);
}

// A parent rectangle of 10 x 20 with one listener of each kind under it.
struct Chain {
    // Has to stay the first member, because the initialiser of parent already uses it. Its
    // destructor also clears the banner height source that the ads test sets.
    FitTesting::Screen screen;
    Core::RectTransform* parent = screen.RectNode("parent", {10, 20});
    // Builds the rectangle, the listener and a probe behind it. Each call overwrites the probe
    // field, so only the newest chain can be checked through it.
    template <class L> L* Listener(Core::Vector2 size = {1, 1}) {
        Core::RectTransform* rt = screen.RectNode("listener", size, parent->node());
        L* l = rt->node()->template AddComponent<L>();
        probe = screen.Child("probe")->AddComponent<Probe>();
        l->Listeners = {probe};
        return l;
    }
    Core::RectTransform* Rt(Core::Component* c) { return c->node()->GetComponent<Core::RectTransform>(); }
    Probe* probe = nullptr;
};

TEST(ResizeChain, JustListenerPassesItsOwnSizeOn) {
    Chain c;
    auto* l = c.Listener<JustListener>({4, 5});
    // The size passed in differs from the rectangle's 4 x 5, so a listener that merely forwarded
    // its arguments would fail.
    l->SafeResize(10, 20);
    ASSERT_EQ(c.probe->sizes.size(), 1u);
    ExpectNear(c.probe->sizes[0], {4, 5});
}

TEST(ResizeChain, StretchInsetsAreFractionsOfTheReceivedSize) {
    Chain c;
    auto* l = c.Listener<Velbo::UI::RTStretch>();
    // Four different fractions, so that mixed-up sides show: left 10 * 0.1 = 1, bottom 20 * 0.2 =
    // 4, right 10 * 0.3 = 3, top 20 * 0.4 = 8.
    l->LeftNormal = 0.1f;
    l->BottomNormal = 0.2f;
    l->RightNormal = 0.3f;
    l->TopNormal = 0.4f;
    l->SafeResize(10, 20);
    Core::RectTransform* rt = c.Rt(l);
    ExpectNear(rt->anchorMin, {0, 0});
    ExpectNear(rt->anchorMax, {1, 1});
    ExpectNear(rt->offsetMin(), {1, 4});
    // Negative because this offset is measured from the parent's upper right corner, and an inset
    // goes back from there.
    ExpectNear(rt->offsetMax(), {-3, -8});
    // 10 - 1 - 3 wide, 20 - 4 - 8 high, passed on.
    ASSERT_EQ(c.probe->sizes.size(), 1u);
    ExpectNear(c.probe->sizes[0], {6, 8});
}

TEST(ResizeChain, CoverScreenSpansTheWholeView) {
    Chain c;
    auto* l = c.Listener<Velbo::UI::RTCoverScreen>();
    l->SafeResize(10, 20);
    Core::RectTransform* rt = c.Rt(l);
    ExpectNear(rt->anchorMin, {0, 0});
    ExpectNear(rt->anchorMax, {1, 1});
    // With the anchors at the parent's corners, the size delta is what the rectangle has beyond
    // the parent, not its whole size.
    ExpectNear(rt->sizeDelta, {5, 10});
    ASSERT_EQ(c.probe->sizes.size(), 1u);
    ExpectNear(c.probe->sizes[0], {15, 30}); // stretched over the parent plus the view
}

struct ScaleCase {
    const char* name;
    // mine picks the class that divides by the size delta instead of the whole rectangle. keep
    // applies the smaller of the two factors to both axes.
    bool mine, keep;
    // Against the 4 x 4 rectangle the factors are 8 / 4 = 2 and 4 / 4 = 1; against the 2 x 2 size
    // delta they are 4 and 2. The z part stays 1 when the axes are free and takes the common
    // factor when the ratio is kept, hence 2, 2, 2 in the last row.
    Core::Vector3 scale;
};

TEST(ResizeChain, ScaleFollowersScaleTheirRectangleOntoTheReceivedSize) {
    // Stretched over a 2 x 2 parent with a size delta of 2 x 2: the rectangle is 4 x 4, the size
    // delta 2 x 2. Received 8 x 4.
    for (const ScaleCase& sc : {ScaleCase{"rect_free", false, false, {2, 1, 1}},
                                ScaleCase{"rect_keep_ratio", false, true, {1, 1, 1}},
                                ScaleCase{"size_delta_free", true, false, {4, 2, 1}},
                                ScaleCase{"size_delta_keep_ratio", true, true, {2, 2, 2}}}) {
        SCOPED_TRACE(sc.name);
        FitTesting::Screen screen;
        Core::RectTransform* parent = screen.RectNode("parent", {2, 2});
        Core::RectTransform* rt = screen.RectNode("follower", {2, 2}, parent->node());
        // With centred anchors the rectangle and its size delta would both be 2 x 2, and the two
        // classes could not be told apart.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        Velbo::UI::ScaleFollowRT* f = sc.mine ? rt->node()->AddComponent<Velbo::UI::ScaleFollowMyRT>()
                                              : rt->node()->AddComponent<Velbo::UI::ScaleFollowRT>();
        f->KeapRation = sc.keep;
        auto* probe = screen.Child("probe")->AddComponent<Probe>();
        f->Listeners = {probe};
        f->SafeResize(8, 4);
        ExpectNear(rt->node()->localScale, sc.scale);
        EXPECT_EQ(probe->sizes.size(), 1u);
    }
}

TEST(ResizeChain, AdsBannerStripIsKeptFreeInTheParentsUnits) {
    Chain c;
    // Makes the parent's units differ from world units, so a height left unconverted would come
    // out as 0.5 instead of 1.
    c.parent->node()->localScale = {0.5f, 0.5f, 1.f};
    auto* l = c.Listener<Velbo::UI::RTOnAdsBunner>();
    l->SafeResize(10, 20);
    // 50 px = 0.5 world units = 1 unit of the half-scaled parent.
    EXPECT_NEAR(l->BannerLocalHeight(), 1.f, 1e-5f);
    Core::RectTransform* rt = c.Rt(l);
    // Only the bottom edge moves up by the strip, which leaves 20 - 1 = 19 of the height to pass
    // on.
    ExpectNear(rt->offsetMin(), {0, 1});
    ExpectNear(rt->offsetMax(), {0, 0});
    ASSERT_EQ(c.probe->sizes.size(), 1u);
    ExpectNear(c.probe->sizes[0], {10, 19});

    // The height is converted again only when the screen's size has changed.
    Velbo::UI::SetBannerHeightSource([] { return 100.f; });
    l->SafeResize(10, 20);
    // Converted afresh, 100 px would be 1 world unit, or 2 of the parent's, so a result of 1 shows
    // that the earlier height was reused.
    EXPECT_NEAR(l->BannerLocalHeight(), 1.f, 1e-5f);
    // The orthographic size is still 5, so the view stays 10 units high over half as many pixels:
    // 10 / 500 = 0.02.
    c.screen.cam->SetScreenSize(500, 500); // a pixel is now 0.02 unit: 100 px = 2 units = 4 local
    l->SafeResize(10, 20);
    EXPECT_NEAR(l->BannerLocalHeight(), 4.f, 1e-4f);
    ExpectNear(c.probe->sizes.back(), {10, 16});
}

TEST(ResizeChain, AutoInvokersReportOnTheirFirstFrameAndOnChangesOnly) {
    FitTesting::Screen screen;
    Core::RectTransform* rt = screen.RectNode("auto", {3, 4});
    auto* byRect = rt->node()->AddComponent<Velbo::UI::RTAutoResizeInvoker>();
    Core::RectTransform* rt2 = screen.RectNode("screen", {1, 1});
    auto* byScreen = rt2->node()->AddComponent<Velbo::UI::RTAutoScreenChange>();
    auto* p1 = screen.Child("p1")->AddComponent<Probe>();
    auto* p2 = screen.Child("p2")->AddComponent<Probe>();
    byRect->Listeners = {p1};
    byScreen->Listeners = {p2};
    // The lists are filled before the first frame, so its report is not lost. The two frames after
    // it find nothing new and send nothing.
    screen.Frame(3);
    EXPECT_EQ(p1->sizes.size(), 1u);
    EXPECT_EQ(p2->sizes.size(), 1u);

    rt->sizeDelta = {3, 5};
    rt2->sizeDelta = {7, 7}; // not a screen change
    screen.Frame(2);
    ASSERT_EQ(p1->sizes.size(), 2u);
    ExpectNear(p1->sizes[1], {3, 5});
    EXPECT_EQ(p2->sizes.size(), 1u);

    // Only the screen changes now, so the rectangle watcher stays silent. The screen watcher
    // reports its rectangle's current 7 x 7, not the size of the screen.
    screen.cam->SetScreenSize(600, 1000);
    screen.Frame(2);
    ASSERT_EQ(p2->sizes.size(), 2u);
    ExpectNear(p2->sizes[1], {7, 7});
    EXPECT_EQ(p1->sizes.size(), 2u);
}

TEST(ResizeChain, UpdateListenerCollectsFromTheSceneNeverItself) {
    FitTesting::Screen screen;
    Core::RectTransform* top = screen.RectNode("top", {1, 1});
    auto* inv = top->node()->AddComponent<RTResizeInvoker>();
    Core::Node* c1 = screen.Child("c1", top->node());
    Core::Node* c2 = screen.Child("c2", top->node());
    auto* l1 = c1->AddComponent<JustListener>();
    auto* l2a = c2->AddComponent<JustListener>();
    // A second listener on the same node: both are collected, in the order they were added.
    auto* l2b = c2->AddComponent<Velbo::UI::RTStretch>();
    auto* grand = screen.Child("g", c1)->AddComponent<JustListener>();
    // Sits on the invoker's own node, so the search through the children has to leave it out and
    // the search on the same transform has to find it.
    auto* same = top->node()->AddComponent<JustListener>();

    inv->UpdateListener(false);
    // Only the direct children count, so the listener one level further down is not in the list.
    EXPECT_EQ(inv->Listeners, (std::vector<RTResizeInvoker::ABSMBListener*>{l1, l2a, l2b}));
    EXPECT_TRUE(l1->Listeners.empty()) << "not recursive: the children's lists are left alone";

    // Recursion fills the lists of the collected listeners from their own children: the grandchild
    // goes to l1 and is not added to the invoker's list.
    inv->UpdateListener(true);
    EXPECT_EQ(l1->Listeners, (std::vector<RTResizeInvoker::ABSMBListener*>{grand}));

    inv->ListneresMethod = RTResizeInvoker::EListneresMethod::SAME_TRANSFORM;
    inv->UpdateListener(false);
    EXPECT_EQ(inv->Listeners, (std::vector<RTResizeInvoker::ABSMBListener*>{same}));
    // It is the only listener on this node, so leaving itself out gives an empty list. A listener
    // that held itself would report to itself again and again.
    same->ListneresMethod = RTResizeInvoker::EListneresMethod::SAME_TRANSFORM;
    same->UpdateListener(false);
    EXPECT_TRUE(same->Listeners.empty());
}

} // namespace
