#pragma once
// A button of the boosters bar: the booster's stock, or "+" when there is none to use (a tap then
// offers to buy).
#include <functional>

#include "core/Component.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"

namespace Velbo {

class Good;

class MBBoost : public Core::Component {
  public:
    Core::Button* Btn = nullptr;
    Core::Text* TxtCount = nullptr;
    std::function<void()> OnBoostClicked;

    void Awake() override;
    void Start() override;
    void UpdateCount(const Good& good);
    void SetEnable(bool enable) { _enable = enable; }
    bool Enabled() const { return _enable; }

  private:
    bool _enable = false;
};

} // namespace Velbo
