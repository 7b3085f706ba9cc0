#pragma once
// Whether the network can be reached. No probe runs in this build: init records its start on the
// persistent component and the connection reads as unknown (not connected) until a probe back end
// answers. The services that post over the network check IsConnected() first.
#include <functional>

namespace Core {
class Component;
}

namespace Velbo {

class ConnectionManager {
  public:
    static ConnectionManager& Instance();

    void init(Core::Component* target);
    bool Started() const { return _started; }
    // True once a probe has answered that the network is there.
    bool IsConnected() const { return Probe ? Probe() : false; }

    // A probe back end; empty reads as not connected.
    std::function<bool()> Probe;

    void Reset() { *this = ConnectionManager(); }

  private:
    bool _started = false;
};

} // namespace Velbo
