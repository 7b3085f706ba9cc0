/*
 * Runs the map screen: fills it from the player's records, plays the entry show and turns button
 * presses into flows that wait for popups and animations. Init wires the callbacks; BeforeEnter
 * fills the screen, makes it active a frame later and starts enterFlow; AfterExit makes it
 * inactive. The flows are tasks spread over many frames, and they share _canClickedPlay, which is
 * down while play must not be pressed. Gifts are credited first and shown afterwards, with
 * GiveGifts waiting until the animation flags are clear.
 */
#include "flow/map/MBMap.h"

#include <algorithm>
#include <charconv>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "economy/LevelReachedFeature.h"
#include "economy/RoyalBlastFeature.h"
#include "economy/StarsReachedFeature.h"
#include "flow/MBPopups.h"
#include "flow/MBStartGame.h"
#include "flow/displays/MBCoinsAnim.h"
#include "flow/displays/MBGoodAnimations.h"
#include "flow/displays/MBWallet.h"
#include "flow/main/MainFlow.h"
#include "flow/map/MBChestButton.h"
#include "flow/map/MBDailyBonusBtn.h"
#include "flow/map/MBFlag.h"
#include "flow/map/MBMapPath.h"
#include "flow/map/MBPlayButton.h"
#include "flow/map/MBStarsAnimation.h"
#include "level/DataCenter.h"
#include "services/Analytics.h"
#include "storage/VBStorage.h"

namespace Velbo {

MapData& MBMap::data() const {
    return Data ? *Data : DataCenter::Instance().CurrentMapData;
}
Velbo::Storage::StoredIntData& MBMap::opened() const {
    return OpenedLevel ? *OpenedLevel : VBStorage::Instance().OpenedLevel;
}
RoyalBlastFeature& MBMap::streak() const {
    return Streak ? *Streak : RoyalBlastFeature::Instance();
}
StarsReachedFeature& MBMap::stars() const {
    return Stars ? *Stars : StarsReachedFeature::Instance();
}
LevelReachedFeature& MBMap::levelChest() const {
    return LevelChest ? *LevelChest : LevelReachedFeature::Instance();
}

void MBMap::leave(std::string_view crumb) const {
    if (Breadcrumb)
        Breadcrumb(crumb);
    else
        Analytics::CrashLog(crumb);
}

MBPopups* MBMap::PopupsInUse() const {
    return Popups ? Popups : MBPopups::Instance;
}

bool MBMap::startGameOpen() const {
    const MBPopups* p = PopupsInUse();
    return p && p->StartGame && p->StartGame->node()->activeSelf();
}

void MBMap::Init() {
    if (PlayButton && PlayButton->Btn) PlayButton->Btn->onClick = [this] { PlayClicked(); };
    if (StarChestButton && StarChestButton->Btn)
        StarChestButton->Btn->onClick = [this] { StarChestClicked(); };
    if (LevelReachedBtn && LevelReachedBtn->Btn)
        LevelReachedBtn->Btn->onClick = [this] { LevelReachedClicked(); };
    if (DailyBonusBtn && DailyBonusBtn->Button)
        DailyBonusBtn->Button->onClick = [this] { DailyBonusClicked(); };
    // The condition is worked out at each call, so the path stops scrolling as soon as a popup or
    // the test panel opens.
    if (Path) Path->CanScroll = [this] { return _isActive && !popupOpen() && !_testPanelOpen(); };
    if (_TEST_PANEL) _TEST_PANEL->SetActive(false);
}

Core::Task MBMap::BeforeEnter() {
    // An animation cut off with the map never reaches the line that lowers its flag, and the next
    // GiveGifts would then wait forever.
    _in_animCoins = false;
    _in_animGifts = 0;
    _current_path.clear();
    if (DailyBonusBtn) DailyBonusBtn->BeforeEnter();
    // A chest flow cut short by leaving the map had it hidden.
    if (PlayButton) PlayButton->node()->SetActive(true);
    const int level = opened().Value;
    if (BtnText) BtnText->text = "Level " + std::to_string(level);
    if (Wallet) Wallet->SyncToCurrent();
    if (StarChestButton) StarChestButton->SyncProgress();
    if (LevelReachedBtn) LevelReachedBtn->SyncProgress();
    if (Path) {
        Path->SetLevels(LevelCount ? LevelCount(level) : level, level);
        Path->CenterOn(level);
    }
    if (Path && Path->Flag) Path->Flag->Play();
    // On entry after AfterExit the map is still inactive during this frame, so clicks and keys on
    // play are refused until the next one.
    co_await Core::NextFrame{};
    _isActive = true;
    StartTask(enterFlow());
}

void MBMap::Update() {
    const Core::Engine* engine = Core::Engine::Current();
    // While a popup or the test panel is open, Enter and Space must not press the play button
    // behind it.
    if (!engine || !_isActive || popupOpen() || _testPanelOpen()) return;
    const Core::Input& in = engine->input();
    if (in.keyPressed(Core::NavKey::Enter) || in.keyPressed(Core::NavKey::Space)) PlayClicked();
}

void MBMap::AfterExit() {
    _isActive = false;
}

// Shows what the last game brought: stars first, then a new streak stage, then the play button.
// Play opens at once when there are no stars, after the star flight when there is no new stage,
// and otherwise only at the very end.
Core::Task MBMap::enterFlow() {
    int newStage = 0;
    RoyalBlastFeature& rb = streak();
    if (PlayButton) {
        if (!rb.IsOpen) {
            PlayButton->UpdateRbStage(0);
        } else if (data().NewRoyalBlastStage) {
            // The button first shows the stage before the new one, and PlayActive gets the new one
            // later: at stage 3 it shows 2 and newStage is 3. A newStage of 0 means there is
            // nothing new to show.
            PlayButton->UpdateRbStage(std::max(0, rb.Stage() - 1));
            newStage = rb.Stage();
        } else {
            PlayButton->UpdateRbStage(rb.Stage());
        }
    }
    const int starsFromGame = data().StarsFromGame;
    if (starsFromGame <= 0) {
        _canClickedPlay = true;
        co_await Core::Seconds{1.f};
        // The player pressed play meanwhile: the popup is over the button.
        if (startGameOpen() || !PlayButton) co_return;
        co_await PlayButton->PlayActive(true, newStage);
        co_return;
    }
    _canClickedPlay = false;
    // The lock set above holds during the flight, so the start popup cannot open over it.
    if (StarsAnimation) co_await StarsAnimation->RunAnim(starsFromGame);
    if (newStage == 0) {
        _canClickedPlay = true;
        if (PlayButton) co_await PlayButton->PlayActive(true, 0);
        co_return;
    }
    // The popup is given the stage before the new one, so 2 when newStage is 3.
    if (RunStreakPopup) co_await RunStreakPopup(newStage - 1);
    if (PlayButton) co_await PlayButton->PlayActive(true, newStage);
    _canClickedPlay = true;
}

void MBMap::PlayClicked() {
    // The crumb is left even for a press that is then refused.
    leave("_playClicked");
    if (!_canClickedPlay || !_isActive) return;
    // Lowered before the flow starts, so a second press cannot open the popup flow twice.
    _canClickedPlay = false;
    StartTask(playFlow());
}

// Opens the start popup and then reads its State once a frame until the player plays or closes it.
Core::Task MBMap::playFlow() {
    leave("_playClickedFlow");
    play("Click");
    MBPopups* popups = PopupsInUse();
    MBStartGame* popup = popups ? popups->StartGame : nullptr;
    if (!popup) {
        // With no popup to wait for, the lock has to be released here or the play button would
        // stay dead.
        _canClickedPlay = true;
        co_return;
    }
    popup->SetData(opened().Value, MBStartGame::EPopupType::MAP);
    play("PopupIn");
    popup->node()->SetActive(true);
    popup->StartTask(popup->Play());
    using S = MBStartGame::EState;
    for (;;) {
        if (popup->State == S::PLAY_CLICKED) {
            popup->node()->SetActive(false);
            leave("MapAskPlayGame");
            if (AskPlayGame)
                AskPlayGame();
            else if (MainFlow::Instance)
                MainFlow::Instance->MapAskPlayGame();
            // The play lock is left down on purpose of this path: the map is being left, and
            // enterFlow raises it on the next visit.
            _isActive = false;
            co_return;
        }
        if (popup->State == S::XClicked) {
            popup->node()->SetActive(false);
            _canClickedPlay = true;
            co_return;
        }
        // Finishing in the shop does not end the flow; the wallet is brought up to date and the
        // popup is watched further.
        if (popup->State == S::ON_SHOP_FINISH && popup->DidSpendCoins && Wallet) Wallet->SyncToCurrent();
        co_await Core::NextFrame{};
    }
}

void MBMap::StarChestClicked() {
    StartTask(chestFlow(true));
}

void MBMap::LevelReachedClicked() {
    StartTask(chestFlow(false));
}

// Locks play, shows the chest popup, empties the chest and hands out the gifts. A press on a chest
// that is not full yet does nothing. Emptying and crediting both come after the popup, so a flow
// cut off while it is open leaves the chest full.
Core::Task MBMap::chestFlow(bool starChest) {
    if (!(starChest ? stars().isReached() : levelChest().isReached())) co_return;
    _canClickedPlay = false;
    if (PlayButton) PlayButton->node()->SetActive(false);
    std::vector<Gift> gifts = ChestGifts ? ChestGifts() : Gifts::GenerateStarsReachedGifts();
    if (RunChestPopup) co_await RunChestPopup(gifts, starChest);
    if (PlayButton) PlayButton->node()->SetActive(true);
    if (starChest) {
        // Cleared before SyncProgress, which reads the feature again and would otherwise show the
        // chest as still ready.
        stars().Clear();
        if (StarChestButton) StarChestButton->SyncProgress();
    } else {
        levelChest().Collected();
        if (LevelReachedBtn) LevelReachedBtn->SyncProgress();
    }
    co_await GiveGifts(std::move(gifts));
    _canClickedPlay = true;
    if (PlayButton) co_await PlayButton->PlayActive(true, 0);
}

void MBMap::DailyBonusClicked() {
    StartTask(dailyBonusFlow());
}

Core::Task MBMap::dailyBonusFlow() {
    play("PopupIn");
    std::vector<Gift> collected;
    // The popup writes into collected, which lives in this task and so lasts for as long as the
    // popup is awaited.
    if (RunDailyBonusPopup) co_await RunDailyBonusPopup(&collected);
    // Nothing was collected, and play has not been locked yet, so there is nothing to undo.
    if (collected.empty()) co_return;
    _canClickedPlay = false;
    co_await GiveGifts(std::move(collected));
    _canClickedPlay = true;
    if (PlayButton) co_await PlayButton->PlayActive(true, 0);
}

// Credits each gift before starting its animation, so leaving the map during the show loses only
// the show.
Core::Task MBMap::GiveGifts(std::vector<Gift> gifts) {
    for (const Gift& g : gifts) {
        if (GiveGift)
            GiveGift(g);
        else
            Gifts::GiveGift(g);
        if (g.EGift == Gifts::EGift::COINS_PACK)
            StartTask(coinsAnim(g.Count));
        else
            StartTask(goodAnim(g.EGift));
    }
    // Each animation raises its flag or count before its first wait, which is how this condition
    // sees it. With no gifts and nothing else in flight it holds at once.
    const Core::Until settled{[this] { return !_in_animCoins && _in_animGifts == 0; }};
    co_await settled;
}

Core::Task MBMap::coinsAnim(int count) {
    // The coins are already credited; a second flight would only repeat the show.
    if (_in_animCoins) co_return;
    _in_animCoins = true;
    if (CoinsAnim) {
        CoinsAnim->node()->SetActive(true);
        co_await CoinsAnim->RunAnim(count);
    }
    // The wallet catches up only after the flight, though the coins were credited before it.
    if (Wallet) Wallet->SyncToCurrent();
    if (CoinsAnim) CoinsAnim->node()->SetActive(false);
    _in_animCoins = false;
}

Core::Task MBMap::goodAnim(Gifts::EGift kind) {
    // Counts the animations already under way, to space out the starts: three gifts begun together
    // wait 0, 0.2 and 0.4 seconds.
    const int k = _in_animGifts;
    ++_in_animGifts;
    co_await Core::Seconds{static_cast<float>(k) * 0.2f};
    // A kind that is already flying is not started twice, but the count below still has to go down
    // or GiveGifts would never finish.
    if (GoodAnimations && !GoodAnimations->IsInAnim(kind)) {
        GoodAnimations->StartTask(GoodAnimations->AnimateGift(kind));
        MBGoodAnimations* anims = GoodAnimations;
        const Core::While flying{[anims, kind] { return anims->IsInAnim(kind); }};
        co_await flying;
    }
    --_in_animGifts;
}

bool MBMap::popupOpen() const {
    const MBPopups* popups = PopupsInUse();
    if (!popups) return false;
    // Each popup hangs under the popups' node on a root of its own, active only while shown.
    for (const Core::Node* p : popups->node()->children())
        if (p->activeSelf()) return true;
    return false;
}

bool MBMap::_testPanelOpen() const {
    return _TEST_PANEL && _TEST_PANEL->activeSelf();
}

bool MBMap::IsTestPanelCode(std::string_view code) {
    return code.size() == TEST_PANEL_CODE_LENGTH &&
           std::all_of(code.begin(), code.end(), [](char c) { return c == '1' || c == '2'; });
}

void MBMap::TestKey(char key) {
    _current_path.push_back(key);
    if (!PASS.empty() && _current_path == PASS && _TEST_PANEL) {
        const bool show = !_TEST_PANEL->activeSelf();
        // The field is filled with the opened level only when the panel is about to show, not when
        // it is hidden.
        if (show && _TEST_InpLvl) _TEST_InpLvl->text = std::to_string(opened().Value);
        _TEST_PANEL->SetActive(show);
    }
    if (_current_path.size() > PASS.size()) _current_path.clear();
}

void MBMap::TestSetLevel() {
    if (!_TEST_InpLvl) return;
    const std::string& s = _TEST_InpLvl->text;
    int level = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), level);
    // A level below 1 has no board: the opened level stays.
    if (ec != std::errc{} || end != s.data() + s.size() || level < 1) return;
    // Stored first; the lines below then repeat the part of BeforeEnter that depends on the level,
    // without leaving the map.
    opened().SetValue(level);
    if (BtnText) BtnText->text = "Level " + std::to_string(level);
    if (LevelReachedBtn) LevelReachedBtn->SyncProgress();
    if (Path) {
        Path->SetLevels(LevelCount ? LevelCount(level) : level, level);
        Path->CenterOn(level);
    }
}

} // namespace Velbo
