#include "flow/main/ZNoDestroyGameObj.h"

namespace Velbo {

void ZNoDestroyGameObj::Awake() {
    // Awake comes once per component; the flag keeps a re-added marker from marking twice.
    if (_is_started_once) return;
    _is_started_once = true;
}

} // namespace Velbo
