/*
 * Counts a winning streak in two places: the stage in memory, which the game plays with, and the
 * stored one, which survives a restart. TakeLevelStartPrizes zeroes only the stored stage, and
 * LevelWon writes it back from memory one higher, so a win must follow in the same run to keep the
 * streak.
 */
#include "economy/RoyalBlastFeature.h"

#include <algorithm>
#include <string>

#include "level/GameData.h"
#include "services/Analytics.h"

namespace Velbo {

RoyalBlastFeature& RoyalBlastFeature::Instance() {
    static RoyalBlastFeature instance;
    return instance;
}

void RoyalBlastFeature::Init() {
    Instance().Reset();
}

RoyalBlastFeature::RoyalBlastFeature(Velbo::Storage::PreferenceStore& store) : _store(&store) {
    Reset();
}

void RoyalBlastFeature::Reset() {
    _stored_stage = std::make_unique<Velbo::Storage::StoredIntData>(KEY_STAGE, 0, *_store);
    IsOpen = false;
    // A damaged or foreign value must not hand out more than the last stage's boosts.
    _local_stage = std::clamp(_stored_stage->Value, 0, MAX_STAGE);
}

bool RoyalBlastFeature::OpensAt(int openedLevel) {
    return openedLevel > Settings::OpenRoyalBlastAfterWinLvl;
}

void RoyalBlastFeature::MainSceneStarted(int openedLevel) {
    // An opened level of 1 or less leaves IsOpen as it was.
    if (openedLevel > 1) IsOpen = OpensAt(openedLevel);
}

void RoyalBlastFeature::LevelStartAndGotPrizes() {
    // Memory keeps its stage, so a level started at 2 stores 0 and a win stores 3.
    _stored_stage->SetValue(0);
}

void RoyalBlastFeature::LevelLose() {
    _local_stage = 0;
}

bool RoyalBlastFeature::LevelWon() {
    if (!IsOpen) return false;
    if (_local_stage >= MAX_STAGE) {
        // The level start may have stored 0, so the top stage must be written again although it
        // did not rise.
        _stored_stage->SetValue(_local_stage);
        return false;
    }
    ++_local_stage;
    _stored_stage->SetValue(_local_stage);
    return true;
}

bool RoyalBlastFeature::LevelWonAt(int openedLevel) {
    if (OpensAt(openedLevel)) IsOpen = true;
    return LevelWon();
}

std::vector<EGoods> RoyalBlastFeature::StagePrizes(int stage) {
    std::vector<EGoods> out;
    for (int pair = 0; pair < std::clamp(stage, 0, MAX_STAGE); ++pair) {
        out.push_back(EGoods::SU_BST_ROCKET);
        out.push_back(EGoods::SU_BST_BOMB);
    }
    return out;
}

std::vector<EGoods> RoyalBlastFeature::TakeLevelStartPrizes() {
    if (!IsOpen || _local_stage <= 0) return {};
    LevelStartAndGotPrizes();
    Analytics::CrashLog("start with rb stage " + std::to_string(_local_stage));
    return StagePrizes(_local_stage);
}

} // namespace Velbo
