#pragma once
// The star chest: stars won in levels gather up to SHOULD_REACHED, when the chest is ready;
// collecting it empties it. Stars beyond the top are not kept. Progress is the game record's
// "strrchd". Main thread only.
#include "storage/StoredIntData.h"

namespace Velbo {

class StarsReachedFeature {
  public:
    static constexpr int SHOULD_REACHED = 30;

    // Over VBStorage::Instance().StarsReached, created on first use.
    static StarsReachedFeature& Instance();
    explicit StarsReachedFeature(Velbo::Storage::StoredIntData& starsReached) : _stars(&starsReached) {}

    // Adds `count` stars, keeping at most SHOULD_REACHED (and never below 0).
    void UpdateReched(int count);
    bool isReached() const { return _stars->Value >= SHOULD_REACHED; }
    int ReachedValue() const { return _stars->Value; }
    void Clear() { _stars->SetValue(0); }

  private:
    Velbo::Storage::StoredIntData* _stars;
};

} // namespace Velbo
