/*
 * Keeps one session object and runs the test-mode callback only on the change from off to on,
 * after the flag is set.
 */
#include "storage/CurrentSessionData.h"

namespace Velbo::Data {

CurrentSessionData& CurrentSessionData::instance() {
    static CurrentSessionData data;
    return data;
}

void CurrentSessionData::setInTestMode(bool value) {
    const bool entering = value && !IsInTestMode;
    IsInTestMode = value;
    if (entering && OnEnterTestMode) OnEnterTestMode();
}

} // namespace Velbo::Data
