#pragma once
// The level map, the home screen between levels. It has no level choice: its play button always
// plays the opened level. After it is shown it runs the stars of a win into the star chest, the
// winning streak's popup and the play button coming alive; its buttons open the pre-level popup,
// the two chests and the daily bonus, and the gifts they give fly to the wallet and the counters.
// Everything it runs is a frame task of this component, ended when the screen is left.
//
// The feature popups (chest, daily bonus, streak) are reached through the Run* hooks, each running
// its popup from showing to hiding; a hook left empty stands for a popup that closes at once.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Task.h"
#include "economy/Gifts.h"
#include "flow/map/MapSounds.h"
#include "ui/screens/Transitions.h"

namespace Core {
class Node;
class Text;
} // namespace Core

namespace Velbo {

class DailyBonusFeature;
class LevelReachedFeature;
class MBCoinsAnim;
class MBDailyBonusBtn;
class MBGoodAnimations;
class MBLevelReachedBtn;
class MBMapPath;
class MBPlayButton;
class MBPopups;
class MBStarChestButton;
class MBStarsAnimation;
class MBWallet;
class RoyalBlastFeature;
class StarsReachedFeature;
struct MapData;

namespace Storage {
class StoredIntData;
}

class MBMap : public MBTransitioner {
  public:
    using Gift = Gifts::Gift;

    MBPlayButton* PlayButton = nullptr;
    Core::Text* BtnText = nullptr;
    MBWallet* Wallet = nullptr;
    MBStarChestButton* StarChestButton = nullptr;
    MBLevelReachedBtn* LevelReachedBtn = nullptr;
    MBDailyBonusBtn* DailyBonusBtn = nullptr;
    MBCoinsAnim* CoinsAnim = nullptr;
    MBGoodAnimations* GoodAnimations = nullptr;
    MBStarsAnimation* StarsAnimation = nullptr;
    MBMapPath* Path = nullptr;
    Core::Node* _TEST_PANEL = nullptr;
    Core::Text* _TEST_InpLvl = nullptr;
    // The popups the map opens; null: MBPopups::Instance (the main scene builds them after the map).
    MBPopups* Popups = nullptr;
    MBPopups* PopupsInUse() const;

    // The access code of the test panel: eight keys, each "1" or "2"; empty: the panel stays shut.
    std::string PASS;
    static constexpr std::string_view TEST_PANEL_CODE_SETTING = "map_test_panel_code";
    static constexpr size_t TEST_PANEL_CODE_LENGTH = 8;
    static bool IsTestPanelCode(std::string_view code);

    // What the map reads and changes; null: the player's (DataCenter, VBStorage, the features).
    MapData* Data = nullptr;
    Velbo::Storage::StoredIntData* OpenedLevel = nullptr;
    RoyalBlastFeature* Streak = nullptr;
    StarsReachedFeature* Stars = nullptr;
    LevelReachedFeature* LevelChest = nullptr;
    // How many levels the path shows for an opened level; empty: just up to the opened one.
    std::function<int(int opened)> LevelCount;
    // Hands a gift to the player; empty: Gifts::GiveGift.
    std::function<void(const Gift&)> GiveGift;
    // Draws a chest's gifts; empty: Gifts::GenerateStarsReachedGifts.
    std::function<std::vector<Gift>()> ChestGifts;
    // Asks the main flow to play the opened level; empty: MainFlow::Instance.
    std::function<void()> AskPlayGame;
    // Crash-report breadcrumbs; empty: the analytics crash log.
    std::function<void(std::string_view)> Breadcrumb;
    MapSoundFunc Sounds;

    // The feature popups (see above). The chest popup shows gifts; the daily bonus fills in the
    // gifts collected (none when nothing was collected); the streak popup shows fromStage + 1.
    std::function<Core::Task(std::vector<Gift> gifts, bool starChest)> RunChestPopup;
    std::function<Core::Task(std::vector<Gift>* collected)> RunDailyBonusPopup;
    std::function<Core::Task(int fromStage)> RunStreakPopup;

    // Binds the buttons and hides the test panel; the scene builder and the main flow call it.
    void Init();
    Core::Task BeforeEnter() override;
    void AfterExit() override;
    // Enter or Space presses the play button while nothing covers the map.
    void Update() override;

    // The buttons.
    void PlayClicked();
    void StarChestClicked();
    void LevelReachedClicked();
    void DailyBonusClicked();
    // The test panel's two hidden keys ('1' or '2'), and its button.
    void TestKey(char key);
    void TestSetLevel();

    bool IsActive() const { return _isActive; }
    bool CanClickedPlay() const { return _canClickedPlay; }
    bool InAnimCoins() const { return _in_animCoins; }
    int InAnimGifts() const { return _in_animGifts; }
    const std::string& CurrentPath() const { return _current_path; }

    // Hands out gifts in order and waits for their animations (the chest and daily-bonus flows).
    Core::Task GiveGifts(std::vector<Gift> gifts);

  private:
    Core::Task enterFlow();
    Core::Task playFlow();
    Core::Task chestFlow(bool stars);
    Core::Task dailyBonusFlow();
    Core::Task coinsAnim(int count);
    Core::Task goodAnim(Gifts::EGift kind);
    void leave(std::string_view crumb) const;
    void play(std::string_view clip) const { PlayMapSound(Sounds, clip); }
    bool startGameOpen() const;
    bool popupOpen() const;
    bool _testPanelOpen() const;

    MapData& data() const;
    Velbo::Storage::StoredIntData& opened() const;
    RoyalBlastFeature& streak() const;
    StarsReachedFeature& stars() const;
    LevelReachedFeature& levelChest() const;

    bool _isActive = false;
    bool _canClickedPlay = true;
    bool _in_animCoins = false;
    int _in_animGifts = 0;
    std::string _current_path;
};

} // namespace Velbo
