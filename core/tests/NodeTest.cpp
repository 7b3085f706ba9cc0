/*
 * Exercises the node tree: how transforms compose through parents, when components get their
 * callbacks, and who destroys whom. Most activation tests attach a Probe, which writes its
 * callbacks to a shared Log, and then compare the joined log, so the order of callbacks is checked
 * along with their number. Nodes are plain locals or fixture members here, which makes scope and
 * declaration order part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/tests/Probes.h"

using CoreTest::Log;
using CoreTest::Probe;

namespace {

void ExpectNear(Core::Vector3 a, Core::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// One parent and child pair. childWorld is childLocal scaled, then rotated in degrees about z,
// then moved by the parent's position.
struct TransformCase {
    const char* name;
    Core::Vector3 parentPos, parentScale;
    float parentRot;
    Core::Vector3 childLocal;
    Core::Vector3 childWorld;
};

} // namespace

class WorldPosition : public ::testing::TestWithParam<TransformCase> {};

// The same numbers are used in both directions: local to world through position() and
// TransformPoint(), then back through InverseTransformPoint() and SetPosition().
TEST_P(WorldPosition, ComposesThroughTheParentAndInverts) {
    const TransformCase& c = GetParam();
    Core::Node parent("p"), child("c");
    child.SetParent(&parent);
    parent.localPosition = c.parentPos;
    parent.localScale = c.parentScale;
    parent.localRotation = c.parentRot;
    child.localPosition = c.childLocal;
    ExpectNear(child.position(), c.childWorld, "position");
    ExpectNear(parent.TransformPoint(c.childLocal), c.childWorld, "TransformPoint");
    ExpectNear(parent.InverseTransformPoint(c.childWorld), c.childLocal, "InverseTransformPoint");
    // Cleared first, so that the value checked below can only come from SetPosition().
    child.localPosition = {};
    child.SetPosition(c.childWorld);
    ExpectNear(child.localPosition, c.childLocal, "SetPosition");
}

// The order of steps shows in non_uniform_then_rotate: (1,1,1) scaled is (2,1,3), and turned by 90
// degrees (-1,2,3). Rotating first would give (-2,1,3). The case names become test name suffixes,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldPosition,
    ::testing::Values(TransformCase{"identity", {}, {1, 1, 1}, 0, {1, 2, 3}, {1, 2, 3}},
                      TransformCase{"translate", {2, 1, -1}, {1, 1, 1}, 0, {1, 0, 1}, {3, 1, 0}},
                      TransformCase{"rotate_scale", {2, 1, 0}, {2, 2, 1}, 90, {1, 0, 0}, {2, 3, 0}},
                      TransformCase{
                          "non_uniform_then_rotate", {0, 0, 0}, {2, 1, 3}, 90, {1, 1, 1}, {-1, 2, 3}},
                      TransformCase{"negative_rotation", {0, 0, 0}, {1, 1, 1}, -90, {0, 1, 0}, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<TransformCase>& i) { return std::string(i.param.name); });

TEST(NodeTransform, GrandparentsComposeAndReparentingCanKeepTheWorldPosition) {
    Core::Node a("a"), b("b"), c("c"), other("other");
    b.SetParent(&a);
    c.SetParent(&b);
    a.localPosition = {10, 0, 0};
    a.localRotation = 90;
    b.localPosition = {1, 0, 0}; // world (10, 1)
    b.localScale = {2, 2, 1};
    c.localPosition = {1, 0, 0}; // b's x axis points along world y, scaled by 2: (10, 3)
    ExpectNear(c.position(), {10, 3, 0}, "grandchild");
    EXPECT_FLOAT_EQ(c.rotation(), 90.f);
    ExpectNear(c.lossyScale(), {2, 2, 1}, "lossyScale");
    other.localPosition = {5, 5, 0};
    // With true the local position is recomputed: (10,3) - (5,5) = (5,-2). Without it, as in the
    // detach below, the local value stays and the world position moves.
    c.SetParent(&other, true);
    ExpectNear(c.position(), {10, 3, 0}, "kept world position");
    ExpectNear(c.localPosition, {5, -2, 0}, "new local");
    c.SetParent(nullptr);
    ExpectNear(c.position(), {5, -2, 0}, "local kept by default");
}

// Going from world to local has to undo the parent's scale, which has no inverse when it is zero.
TEST(NodeTransform, AZeroScaleParentDoesNotProduceNaN) {
    Core::Node p("p"), c("c");
    c.SetParent(&p);
    p.localScale = {0, 0, 0};
    p.localPosition = {1, 1, 1};
    c.SetPosition({3, 4, 5});
    EXPECT_FALSE(std::isnan(c.localPosition.x) || std::isnan(c.localPosition.y) ||
                 std::isnan(c.localPosition.z));
}

class Activation : public ::testing::Test {
  protected:
    // Declared before the nodes, so it is destroyed after them and is still there for the
    // callbacks that probes log while their node is destroyed.
    Log log;
    Core::Node root{"root"};
    Core::Node child{"child"};
};

TEST_F(Activation, AwakeOnceThenEnableAndDisableFollowTheHierarchy) {
    child.SetParent(&root);
    root.SetActive(false);
    child.AddComponent<Probe>(log, "c");
    EXPECT_EQ(log.Joined(), "") << "no Awake while the parent is inactive";
    root.SetActive(true);
    child.SetActive(false);
    child.SetActive(true);
    root.SetActive(false);
    child.SetActive(false); // already inactive in the hierarchy: nothing to tell
    // The child's own flag is still off, so this brings no OnEnable; the last one in the log comes
    // from the next line.
    root.SetActive(true);
    child.SetActive(true);
    EXPECT_EQ(log.Joined(), "c.Awake c.OnEnable c.OnDisable c.OnEnable c.OnDisable c.OnEnable");
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(Activation, ADisabledComponentIsAwokenButNeverEnabledByItsNode) {
    auto* p = child.AddComponent<Probe>(log, "c");
    // Gives the one OnDisable in the log. The node's off and on afterwards adds nothing, since the
    // component's own flag stays false.
    p->SetEnabled(false);
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_EQ(log.Joined(), "c.Awake c.OnEnable c.OnDisable");
    EXPECT_FALSE(p->isActiveAndEnabled());
}

// The child is never switched off itself. Moving it under an inactive parent and out again is
// enough to send OnDisable and OnEnable.
TEST_F(Activation, ReparentingUnderAnInactiveNodeDisables) {
    auto* p = child.AddComponent<Probe>(log, "c");
    root.SetActive(false);
    child.SetParent(&root);
    EXPECT_FALSE(p->isActiveAndEnabled());
    child.SetParent(nullptr);
    EXPECT_EQ(log.Joined(), "c.Awake c.OnEnable c.OnDisable c.OnEnable");
}

TEST_F(Activation, CallbacksMayChangeTheHierarchyTheyAreCalledFrom) {
    // OnDisable of the parent's component destroys a sibling subtree that is being walked.
    auto doomed = std::make_unique<Core::Node>("doomed");
    doomed->SetParent(&root);
    child.SetParent(&root);
    doomed->AddComponent<Probe>(log, "d");
    child.AddComponent<Probe>(log, "c");
    struct Killer : Core::Component {
        // Points at the test's unique_ptr itself, so reset() both deletes the node and leaves the
        // owner empty; nothing is deleted twice when the test ends.
        std::unique_ptr<Core::Node>* target;
        explicit Killer(std::unique_ptr<Core::Node>* t) : target(t) {}
        void OnDisable() override { target->reset(); }
    };
    root.AddComponent<Killer>(&doomed);
    log.lines.clear();
    root.SetActive(false);
    // The root's own component runs before the walk reaches the children, and the walk must
    // survive losing one: c is still told after d is gone. Destroying an active node sends
    // OnDisable before OnDestroy.
    EXPECT_EQ(log.Joined(), "d.OnDisable d.OnDestroy c.OnDisable");
    EXPECT_EQ(root.children().size(), 1u);
}

TEST(NodeHierarchy, ANodeCannotBecomeItsOwnAncestor) {
    Core::Node a("a"), b("b"), c("c");
    b.SetParent(&a);
    c.SetParent(&b);
    // Both calls would close a loop in the tree, so they must leave the node's parent as it was.
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(c.IsDescendantOf(&a));
    EXPECT_FALSE(a.IsDescendantOf(&a));
}

TEST(NodeHierarchy, DestroyingANodeDestroysWhatItOwnsAndOrphansTheRest) {
    Log log;
    Core::Node elsewhere("elsewhere");
    Core::Node kept("kept");
    Core::Node* movedAway = nullptr;
    {
        Core::Node parent("parent");
        Core::Node* owned = parent.CreateChild("owned");
        owned->AddComponent<Probe>(log, "owned");
        movedAway = parent.CreateChild("moved");
        movedAway->AddComponent<Probe>(log, "moved");
        // Reparenting changes the place in the tree but not the owner: parent created this node,
        // so it still dies with parent although it hangs under elsewhere.
        movedAway->SetParent(&elsewhere);
        // Only attached, not created by parent, so it must outlive parent and end up without one.
        kept.SetParent(&parent);
        kept.localPosition = {1, 2, 0};
        EXPECT_EQ(parent.children().size(), 2u);
        EXPECT_EQ(parent.Find("owned"), owned);
    }
    // Owned nodes are destroyed in reverse order of creation, but the first is disabled before any
    // is destroyed.
    EXPECT_EQ(log.Joined(), "owned.Awake owned.OnEnable moved.Awake moved.OnEnable owned.OnDisable "
                            "moved.OnDisable moved.OnDestroy "
                            "owned.OnDestroy");
    EXPECT_TRUE(elsewhere.children().empty());
    EXPECT_EQ(kept.parent(), nullptr);
    EXPECT_TRUE(kept.activeInHierarchy());
    ExpectNear(kept.localPosition, {1, 2, 0}, "orphan keeps its local transform");
}

TEST(NodeHierarchy, FindAndComponentLookups) {
    struct Base : Core::Component {};
    struct Derived : Base {};
    struct Other : Core::Component {};
    Core::Node root("root");
    Core::Node* a = root.CreateChild("a");
    Core::Node* b = a->CreateChild("b");
    Core::Node* hidden = root.CreateChild("hidden");
    // Find() follows child names separated by slashes, starting below the node it is called on.
    EXPECT_EQ(root.Find("a/b"), b);
    EXPECT_EQ(root.Find("a/x"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
    auto* d = b->AddComponent<Derived>();
    b->AddComponent<Base>();
    auto* h = hidden->AddComponent<Other>();
    hidden->SetActive(false);
    // A lookup by base type also matches derived components, and the one added first wins.
    EXPECT_EQ(b->GetComponent<Base>(), d);
    EXPECT_EQ(b->GetComponents<Base>().size(), 2u);
    EXPECT_EQ(b->GetComponent<Other>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Derived>(), d);
    // Searches below a node skip inactive ones unless asked for with true.
    EXPECT_EQ(root.GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Other>(true), h);
    std::vector<Base*> all;
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(d->node(), b);
}
