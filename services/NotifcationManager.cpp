/*
 * Builds the shared instance on first use; Init does no more than set its started flag.
 */
#include "services/NotifcationManager.h"

namespace Velbo {

NotifcationManager& NotifcationManager::Instance() {
    static NotifcationManager instance;
    return instance;
}

void NotifcationManager::Init(Core::Node*) {
    _started = true;
}

} // namespace Velbo
