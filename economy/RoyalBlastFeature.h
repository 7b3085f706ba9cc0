#pragma once
// The winning streak. Past level 49 every win raises the stage by one up to MAX_STAGE; a level
// started at stage s begins with s rockets and s bombs for free; a loss or a retry breaks it.
// The stage in memory (Stage()) is what the game shows and uses. The stored stage ("core_rb_stg")
// is set to 0 when a level starts with its free boosts and written again only when it is won,
// so closing the app during such a level loses the streak. Main thread only.
#include <memory>
#include <vector>

#include "level/Goods.h"
#include "storage/PreferenceStore.h"
#include "storage/StoredIntData.h"

namespace Velbo {

class RoyalBlastFeature {
  public:
    static constexpr int MAX_STAGE = 3;
    static constexpr const char* KEY_STAGE = "core_rb_stg";

    // Over the default preference store, created on first use.
    static RoyalBlastFeature& Instance();
    // Start-up: reads the stored stage again, closes the streak for now.
    static void Init();

    explicit RoyalBlastFeature(
        Velbo::Storage::PreferenceStore& store = Velbo::Storage::PreferenceStore::Default());
    RoyalBlastFeature(const RoyalBlastFeature&) = delete;
    RoyalBlastFeature& operator=(const RoyalBlastFeature&) = delete;

    // Re-reads the stored stage into memory; the streak is closed until the flow opens it.
    void Reset();

    int Stage() const { return _local_stage; }
    int StoredStage() const { return _stored_stage->Value; }
    bool IsOpen = false;

    // Whether a player whose opened level is `openedLevel` has the streak open.
    static bool OpensAt(int openedLevel);
    // Main scene start: opens the streak for a player already past the threshold.
    void MainSceneStarted(int openedLevel);

    // The level starts with its free boosts: the stored stage drops to 0 until the level is won.
    void LevelStartAndGotPrizes();
    // The streak breaks (loss or retry); nothing stored until the next win.
    void LevelLose();
    // Counts a win; true when a new stage was reached. Closed: false. At MAX_STAGE the stage is
    // stored again and nothing new is reached.
    bool LevelWon();
    // The won flow after the opened level was raised: opens the streak past the threshold, then
    // LevelWon(). Its answer goes to the map as MapData::NewRoyalBlastStage.
    bool LevelWonAt(int openedLevel);

    // The free boosts of a stage in banner order: a rocket and a bomb for each of the pairs A,
    // B, C that the stage reaches. Unshuffled; the game screen shuffles them.
    static std::vector<EGoods> StagePrizes(int stage);
    // Level start: when open at a stage above 0, stores 0, leaves "start with rb stage <s>" in the
    // crash log and answers that stage's free boosts; otherwise answers none and changes nothing.
    std::vector<EGoods> TakeLevelStartPrizes();

  private:
    std::unique_ptr<Velbo::Storage::StoredIntData> _stored_stage;
    Velbo::Storage::PreferenceStore* _store;
    int _local_stage = 0;
};

} // namespace Velbo
