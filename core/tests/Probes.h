#pragma once
// Test helpers: a component that logs its life cycle, and a RAII counter for coroutine locals.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Node.h"

namespace CoreTest {

struct Log {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    std::string Joined() const {
        std::string out;
        for (const auto& l : lines)
            out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

class Probe : public Core::Component {
  public:
    Probe(Log& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    void Awake() override { _log.Add(_tag + ".Awake"); }
    void Start() override { _log.Add(_tag + ".Start"); }
    void OnEnable() override { _log.Add(_tag + ".OnEnable"); }
    void OnDisable() override { _log.Add(_tag + ".OnDisable"); }
    void Update() override {
        if (logUpdates) _log.Add(_tag + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (logUpdates) _log.Add(_tag + ".Late");
    }
    void OnDestroy() override { _log.Add(_tag + ".OnDestroy"); }

    bool logUpdates = false;
    std::function<void()> onUpdate;

  private:
    Log& _log;
    std::string _tag;
};

// Counts live instances; a coroutine holding one shows whether its frame was destroyed.
struct Alive {
    explicit Alive(int& n) : count(n) { ++count; }
    Alive(const Alive&) = delete;
    ~Alive() { --count; }
    int& count;
};

} // namespace CoreTest
