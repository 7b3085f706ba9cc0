/*
 * Adds to the stored star count and holds it between an empty and a full chest.
 */
#include "economy/StarsReachedFeature.h"

#include <algorithm>
#include <cstdint>

#include "storage/VBStorage.h"

namespace Velbo {

StarsReachedFeature& StarsReachedFeature::Instance() {
    static StarsReachedFeature instance(VBStorage::Instance().StarsReached);
    return instance;
}

void StarsReachedFeature::UpdateReched(int count) {
    // Summed in 64 bits, so a large count cannot overflow before the clamp.
    const int64_t sum = static_cast<int64_t>(_stars->Value) + count;
    _stars->SetValue(static_cast<int>(std::clamp<int64_t>(sum, 0, SHOULD_REACHED)));
}

} // namespace Velbo
