/*
 * Keeps the node tree linked in both directions and works out world values on each call by walking
 * up the parents, so no cached transform can go stale. Changes to links or active flags compare
 * the activity in the hierarchy before and after, and only a real flip sends RefreshTree down the
 * subtree. Components run their callbacks from there and may change the tree, so links and
 * ownership are settled before callbacks start.
 */
#include "core/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Engine.h"
#include "core/SceneVersion.h"

namespace Core {

// 2D affine transform in x, y plus an independent scale and offset in z.
struct Node::Affine {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f; // linear part, column vectors (a, c) and (b, d)
    float tx = 0.f, ty = 0.f;
    float sz = 1.f, tz = 0.f;

    // Scales first, then rotates, then offsets. With rotation 90, scale (2, 1) and position (5,
    // 0), the point (1, 0) grows to (2, 0), turns to (0, 2) and lands on (5, 2).
    static Affine Local(const Node& n) {
        const float r = n.localRotation * PI / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        Affine m;
        m.a = cs * n.localScale.x;
        m.b = -sn * n.localScale.y;
        m.c = sn * n.localScale.x;
        m.d = cs * n.localScale.y;
        m.tx = n.localPosition.x;
        m.ty = n.localPosition.y;
        m.sz = n.localScale.z;
        m.tz = n.localPosition.z;
        return m;
    }
    // The product applies o first and this transform second, so a parent stands on the left of its
    // child.
    Affine operator*(const Affine& o) const {
        Affine m;
        m.a = a * o.a + b * o.c;
        m.b = a * o.b + b * o.d;
        m.c = c * o.a + d * o.c;
        m.d = c * o.b + d * o.d;
        m.tx = a * o.tx + b * o.ty + tx;
        m.ty = c * o.tx + d * o.ty + ty;
        m.sz = sz * o.sz;
        m.tz = sz * o.tz + tz;
        return m;
    }
    Vector3 Apply(Vector3 v) const { return {a * v.x + b * v.y + tx, c * v.x + d * v.y + ty, sz * v.z + tz}; }
    // A degenerate (zero-scale) transform undoes only its offset.
    Vector3 ApplyInverse(Vector3 v) const {
        const float x = v.x - tx, y = v.y - ty, z = v.z - tz;
        const float det = a * d - b * c;
        Vector3 out{x, y, z};
        // Scales of 1e-7 on both axes give a determinant near 1e-14 and count as degenerate. z has
        // its own test, so a flat z does not spoil x and y.
        if (std::fabs(det) > 1e-12f) {
            out.x = (d * x - b * y) / det;
            out.y = (-c * x + a * y) / det;
        }
        if (std::fabs(sz) > 1e-12f) out.z = z / sz;
        return out;
    }
};

Node::Node(std::string name) : _name(std::move(name)) {}

// The flag set first makes activeInHierarchy() false for the whole subtree, which is what lets
// RefreshTree report the deactivation while all links still stand.
Node::~Node() {
    // Everything below goes inactive first: OnDisable and the end of tasks, parents before children.
    _destroying = true;
    detail::SceneChanged();
    RefreshTree();
    // Walks by index and reads the size again each time, so a callback that adds a component
    // cannot invalidate the loop.
    for (size_t i = 0; i < _components.size(); ++i)
        _components[i]->Destroying();
    // Each child leaves the list before it dies, so callbacks run by its destructor never meet a
    // half-destroyed entry. The newest goes first.
    while (!_owned.empty()) {
        std::unique_ptr<Node> n = std::move(_owned.back());
        _owned.pop_back();
        n.reset();
    }
    // SetParent removes the child from _children, which is what ends this loop. A child whose own
    // flag is set becomes active again here and is refreshed.
    while (!_children.empty())
        _children.back()->SetParent(nullptr);
    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        _parent = nullptr;
    }
    if (_engine) _engine->RemoveRoot(this);
    while (!_components.empty()) {
        std::unique_ptr<Component> c = std::move(_components.back());
        _components.pop_back();
        c.reset();
    }
    detail::SceneChanged(); // callbacks above may have walked in between
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_active || n->_destroying) return false;
    return true;
}

// Under an inactive parent only the flag changes: activity is false before and after, so no
// refresh runs until the parent is activated.
void Node::SetActive(bool active) {
    if (_active == active) return;
    const bool before = activeInHierarchy();
    _active = active;
    detail::SceneChanged();
    if (before != activeInHierarchy()) RefreshTree();
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    if (!ancestor) return false;
    for (const Node* n = _parent; n; n = n->_parent)
        if (n == ancestor) return true;
    return false;
}

// Passing the current parent returns early and does not move the node to the end of its siblings.
void Node::SetParent(Node* parent, bool keepWorldPosition) {
    if (parent == _parent) return;
    // A cycle would keep every walk up the parents from ending.
    if (parent == this || (parent && parent->IsDescendantOf(this))) {
        std::fprintf(stderr, "SetParent: node \"%s\" cannot be placed under itself or its own child \"%s\"\n",
                     _name.c_str(), parent->_name.c_str());
        return;
    }
    // Both values must be read while the old parent is still linked.
    const Vector3 world = keepWorldPosition ? position() : Vector3{};
    const bool before = activeInHierarchy();
    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    detail::SceneChanged();
    // Needs the new parent in place, since the world point is converted through it, and comes
    // before the refresh so callbacks see the final position. Local rotation and scale stay as
    // they were.
    if (keepWorldPosition) SetPosition(world);
    if (before != activeInHierarchy()) RefreshTree();
}

Node* Node::CreateChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    // Owned before it is linked, because SetParent may run code that looks at this node.
    _owned.push_back(std::move(child));
    raw->SetParent(this);
    return raw;
}

// Each part of the path goes one level down: "a/b" takes the first child "a", then its first child
// "b". There is no backtracking, so a "b" under a second "a" is not found.
Node* Node::Find(const std::string& path) const {
    const Node* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Node* next = nullptr;
        for (const Node* ch : at->_children)
            if (ch->_name == part) {
                next = ch;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at == this ? nullptr : const_cast<Node*>(at);
}

Node::Affine Node::WorldMatrix() const {
    Affine m = Affine::Local(*this);
    for (const Node* p = _parent; p; p = p->_parent)
        m = Affine::Local(*p) * m;
    return m;
}

// Only the parents' transforms matter, not this node's own scale or rotation: under a parent at x
// 10 with scale 2, local x 3 is world x 16.
Vector3 Node::position() const {
    return _parent ? _parent->WorldMatrix().Apply(localPosition) : localPosition;
}

void Node::SetPosition(Vector3 world) {
    localPosition = _parent ? _parent->WorldMatrix().ApplyInverse(world) : world;
}

// The sum is not wrapped: 270 under 180 gives 450.
float Node::rotation() const {
    float r = 0.f;
    for (const Node* n = this; n; n = n->_parent)
        r += n->localRotation;
    return r;
}

Vector3 Node::lossyScale() const {
    Vector3 s{1.f, 1.f, 1.f};
    for (const Node* n = this; n; n = n->_parent)
        s = {s.x * n->localScale.x, s.y * n->localScale.y, s.z * n->localScale.z};
    return s;
}

Vector3 Node::TransformPoint(Vector3 local) const {
    return WorldMatrix().Apply(local);
}
Vector3 Node::InverseTransformPoint(Vector3 world) const {
    return WorldMatrix().ApplyInverse(world);
}

void Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_node = this;
    _components.push_back(std::move(c));
    detail::SceneChanged();
    // Comes last, so a callback run from here already finds its node and can look up the component
    // on it.
    raw->Refresh();
}

void Node::RefreshTree() {
    // Callbacks may add, remove or destroy anything: walk snapshots and skip what died.
    std::vector<std::pair<Component*, std::weak_ptr<char>>> comps;
    // The weak tokens expire with their objects and do not keep them alive. Once both snapshots
    // are taken the loops use locals only, so they no longer depend on this node's lists.
    comps.reserve(_components.size());
    for (auto& c : _components)
        comps.emplace_back(c.get(), c->_token);
    std::vector<std::pair<Node*, std::weak_ptr<char>>> kids;
    kids.reserve(_children.size());
    for (Node* ch : _children)
        kids.emplace_back(ch, ch->_token);
    for (auto& [c, alive] : comps)
        if (!alive.expired()) c->Refresh();
    for (auto& [ch, alive] : kids)
        if (!alive.expired()) ch->RefreshTree();
}

} // namespace Core
