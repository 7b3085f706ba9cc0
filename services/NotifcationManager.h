#pragma once
// Local reminder notifications. This build schedules none: Init records its start on the
// persistent services object; a desktop back end takes over behind this class without touching
// the game.
namespace Core {
class Node;
}

namespace Velbo {

class NotifcationManager {
  public:
    static NotifcationManager& Instance();

    void Init(Core::Node* go);
    bool Started() const { return _started; }

    void Reset() { *this = NotifcationManager(); }

  private:
    bool _started = false;
};

} // namespace Velbo
