#pragma once
// A behaviour attached to a Node. The node owns its components (Node::AddComponent) and destroys them
// with itself; components are never copied or moved.
//
// Life cycle, as a caller may rely on it:
// - Awake(): once, the first time the node is active in the hierarchy (even if this is disabled).
// - OnEnable() / OnDisable(): each time isActiveAndEnabled() turns true / false, through SetEnabled,
//   Node::SetActive, Node::SetParent or the node's destruction. Awake comes before the first OnEnable.
// - Start(): once, in the update phase before the first Update(), if active and enabled then.
// - Update(): every frame in the update phase; LateUpdate(): every frame in the late phase (particles,
//   audio flags) once Start has run; both only while active and enabled and under one of the engine's
//   roots.
// - OnDestroy(): when the node destroys the component, if Awake was called.
// - Tasks: StartTask runs the first section at once and ties the task to this component. After
//   OnDisable every task of the component is destroyed (locals destroyed); so are they on
//   StopAllTasks() and on destruction. A component that is not active and enabled starts no task.
// - node() is null inside the constructor: reach the node from Awake on.
#include <memory>
#include <vector>

#include "core/Task.h"

namespace Core {

class Node;
struct TaskRecord;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    Node* node() const { return _node; }
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the first section of task now; the task then belongs to this component. Answers an invalid
    // handle (and drops the task unrun) when the component is not active and enabled or no engine is
    // current on this thread.
    TaskHandle StartTask(Task task);
    void StopAllTasks();
    // Tasks of this component that have not ended.
    int RunningTaskCount() const;

  private:
    friend class Node;
    friend class Engine;
    // Brings Awake / OnEnable / OnDisable in line with the node's and this component's state.
    void Refresh();
    void Destroying();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false; // OnEnable was called last (not OnDisable)
    bool _started = false;
    bool _destroying = false;
    std::vector<std::weak_ptr<TaskRecord>> _tasks;
    // Frame walks hold weak references to this token to skip components destroyed mid-walk.
    std::shared_ptr<char> _token = std::make_shared<char>();
};

} // namespace Core
