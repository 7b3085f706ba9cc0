#pragma once
// Data of this run only; nothing is persisted. While IsInTestMode is true analytics sends
// nothing. Entering test mode also runs OnEnterTestMode, which the app sets to clear the
// popups and switch to the test scene (those live above this layer).
#include <functional>

namespace Velbo::Data {

class CurrentSessionData {
  public:
    static CurrentSessionData& instance();

    bool IsInTestMode = false;
    std::function<void()> OnEnterTestMode;

    // Sets the flag; turning it on runs OnEnterTestMode when set.
    void setInTestMode(bool value);
};

} // namespace Velbo::Data
