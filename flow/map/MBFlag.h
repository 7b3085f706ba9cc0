#pragma once
// A flag on the map that swings and settles: each swing goes to the other side, Recoil times as
// wide as the one before, without end until Stop. The angle shows as the node's rotation.
#include "core/Component.h"
#include "core/Task.h"

namespace Velbo {

class MBFlag : public Core::Component {
  public:
    float MoveTime = 0.6f;   // seconds of one swing
    float StartFrom = -35.f; // degrees
    float Recoil = 0.9f;

    void Play();
    void Stop();
    bool IsSwinging() const { return !_playCorutine.IsDone(); }

  private:
    Core::Task swing();
    Core::TaskHandle _playCorutine;
};

} // namespace Velbo
