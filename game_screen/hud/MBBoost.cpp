#include "game_screen/hud/MBBoost.h"

#include <string>

#include "economy/Good.h"

namespace Velbo {

void MBBoost::Awake() {
    _enable = true;
}

// The scene builder sets Btn after adding the component: hook it up before the first frame.
void MBBoost::Start() {
    if (Btn)
        Btn->onClick = [this] {
            if (_enable && OnBoostClicked) OnBoostClicked();
        };
}

void MBBoost::UpdateCount(const Good& good) {
    if (TxtCount) TxtCount->text = good.Count() > 0 ? std::to_string(good.Count()) : "+";
}

} // namespace Velbo
