#pragma once
// A scene object: name, active flag, place in the hierarchy, local transform and components.
//
// Ownership: a Node owns its components. It does not own its children: whoever creates a node owns it
// (a unique_ptr, a member, a visual pool), so pools can keep their visuals while they hang under a
// board node. CreateChild() is the exception: it makes a child that this node owns and destroys with
// itself (even if it was moved under another parent since). Destroying a node first deactivates its
// subtree (OnDisable, tasks end), then gives its components OnDestroy, destroys the children it owns,
// leaves the other children parentless (they keep their local transform) and leaves its parent and
// the engine's roots. No pointer in the hierarchy dangles after a node is destroyed.
//
// Transform: localPosition / localScale / localRotation (degrees about z, counter-clockwise) relative
// to the parent; world values are computed on demand through the parents' transforms.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace Core {

class Engine;

class Node {
  public:
    explicit Node(std::string name = {});
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetActive(bool active);
    bool activeSelf() const { return _active; }
    // Active itself and every parent up to the top is active; false while being destroyed.
    bool activeInHierarchy() const;

    // Moves this node under parent (null: no parent), last among its children. The local transform is
    // kept unless keepWorldPosition, which keeps the world position instead. Making a node its own
    // ancestor is refused with a message.
    void SetParent(Node* parent, bool keepWorldPosition = false);
    Node* parent() const { return _parent; }
    const std::vector<Node*>& children() const { return _children; }
    // A new child owned by this node.
    Node* CreateChild(std::string name = {});
    // True when ancestor is a parent, grandparent, ... of this node (not the node itself).
    bool IsDescendantOf(const Node* ancestor) const;
    // The first child with this name, or a path of names "a/b/c"; null if none.
    Node* Find(const std::string& path) const;

    Vector3 localPosition;
    Vector3 localScale{1.f, 1.f, 1.f};
    float localRotation = 0.f;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    // World rotation in degrees (sum of the rotations up the hierarchy).
    float rotation() const;
    // World scale ignoring rotation (product of the scales up the hierarchy).
    Vector3 lossyScale() const;
    // A point in this node's local space to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Creates the component; Awake and OnEnable run at once if the node is active in the hierarchy.
    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Core::Component");
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The first component of type T (or derived from it), or null.
    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this node first; inactive nodes are searched only if includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Node* ch : _children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Node* ch : _children)
            ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // The engine that has this node as a root, if any.
    Engine* engine() const { return _engine; }

  private:
    friend class Engine;
    struct Affine;
    Affine WorldMatrix() const;
    void Attach(std::unique_ptr<Component> c);
    // Re-checks every component below this node after its activity may have changed.
    void RefreshTree();

    std::string _name;
    bool _active = true;
    bool _destroying = false;
    Node* _parent = nullptr;
    std::vector<Node*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<Node>> _owned;
    Engine* _engine = nullptr;
    std::shared_ptr<char> _token = std::make_shared<char>();
};

} // namespace Core
