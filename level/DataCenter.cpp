#include "level/DataCenter.h"

namespace Velbo {

DataCenter& DataCenter::Instance() {
    // One per thread: the game has one thread, and parallel headless plays each get their own.
    thread_local DataCenter instance;
    return instance;
}

} // namespace Velbo
