#include "level/DataCenter.h"

namespace Velbo {

DataCenter& DataCenter::Instance() {
    static DataCenter instance;
    return instance;
}

} // namespace Velbo
