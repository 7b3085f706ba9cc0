#pragma once
// The level chest: ready once the opened level reaches NextLevel(); collecting moves the mark to
// the next multiple of SHOULD_REACHED_EVERY strictly above the opened level, so levels skipped
// past a mark give one chest, not several. Progress is the game record's "nxtlvlrchd" against
// "opn_lvl". Main thread only.
#include "storage/StoredIntData.h"
#include "storage/VBStorage.h"

namespace Velbo {

class LevelReachedFeature {
  public:
    static constexpr int SHOULD_REACHED_EVERY = VBStorage::DEFAULT_NEXT_LEVEL_REACHED;

    // Over VBStorage::Instance(), created on first use.
    static LevelReachedFeature& Instance();
    LevelReachedFeature(Velbo::Storage::StoredIntData& openedLevel,
                        Velbo::Storage::StoredIntData& nextLevelReached)
        : _opened(&openedLevel), _next(&nextLevelReached) {}
    explicit LevelReachedFeature(VBStorage& record)
        : LevelReachedFeature(record.OpenedLevel, record.NextLevelReached) {}

    int NextLevel() const { return _next->Value; }
    bool isReached() const { return _opened->Value >= _next->Value; }
    void Collected() { _next->SetValue(SHOULD_REACHED_EVERY * (_opened->Value / SHOULD_REACHED_EVERY + 1)); }

  private:
    Velbo::Storage::StoredIntData* _opened;
    Velbo::Storage::StoredIntData* _next;
};

} // namespace Velbo
