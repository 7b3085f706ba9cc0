/*
 * Creates the process-wide instance on first use, and init marks it as started.
 */
#include "services/ConnectionManager.h"

namespace Velbo {

ConnectionManager& ConnectionManager::Instance() {
    static ConnectionManager instance;
    return instance;
}

void ConnectionManager::init(Core::Component*) {
    _started = true;
}

} // namespace Velbo
