/*
 * Fills the pre-level popup and handles its boost choice. Bind must come first, as it ties each
 * slot to its good and button; SetData must precede Play, which writes the level number out. The
 * map behind Chosen() is the lasting record of the choice, and the ticks are redrawn from it on
 * each Play. Tapping a slot with no stock leads through buyBoost to the shared purchase flow in
 * MBPopups and back to IDLE.
 */
#include "flow/MBStartGame.h"

#include <algorithm>
#include <string>

#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "economy/Good.h"
#include "economy/VBGoodsManager.h"
#include "flow/MBBuyGoodPopup.h"
#include "flow/MBPopups.h"
#include "game_screen/hud/MBGoalsAssets.h"
#include "level/DataCenter.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

void MBStartBoost::SetEGood(IAP::EGoods egood, VBGoodsManager& goods) {
    EGood = egood;
    // A null result is allowed: the slot then counts as having no stock.
    Good = goods.Find(IAP::GoodKey(egood));
}

void MBStartBoost::UpdateCount() {
    if (!Count) return;
    const int stock = Good ? Good->Count() : 0;
    Count->text = stock <= 0 ? "+" : std::to_string(stock);
}

void MBStartBoost::SetChecked(bool checked) {
    _isChekced = checked;
    if (VImage) VImage->SetActive(checked);
    if (Count && Count->node()) Count->node()->SetActive(!checked);
}

void MBStartGame::Bind(MBPopups& popups) {
    Popups = &popups;
    const std::pair<MBStartBoost*, IAP::EGoods> slots[] = {
        {RocketBoost, IAP::EGoods::SU_BST_ROCKET},
        {BombBoost, IAP::EGoods::SU_BST_BOMB},
        {ColorballBoost, IAP::EGoods::SU_BST_COLORFULL},
    };
    for (auto [boost, eg] : slots) {
        if (!boost) continue;
        boost->SetEGood(eg, popups.GoodsManager());
        // The slot pointer is captured by value, because the loop variable is gone when the tap
        // comes.
        if (boost->STBstBUtton) boost->STBstBUtton->onClick = [this, boost] { BoostClicked(*boost); };
    }
    ResetBlocker();
}

void MBStartGame::SetData(int lvl_idx, EPopupType ePopupType) {
    _lvl_idx = lvl_idx;
    _ePopupType = ePopupType;
}

std::map<IAP::EGoods, bool>& MBStartGame::Chosen() {
    return SUBoost ? *SUBoost : DataCenter::Instance().CurrentMapData.SUBoost;
}

std::vector<MBStartBoost*> MBStartGame::boosts() const {
    std::vector<MBStartBoost*> out;
    for (MBStartBoost* b : {RocketBoost, BombBoost, ColorballBoost})
        if (b) out.push_back(b);
    return out;
}

// Brings one slot in line with both the saved choice and the stock. A missing entry and a false
// one both mean unticked.
void MBStartGame::refreshBoost(MBStartBoost& boost) {
    auto& chosen = Chosen();
    auto it = chosen.find(boost.EGood);
    if (it == chosen.end() || !it->second) {
        boost.SetChecked(false);
    } else if (boost.Good && boost.Good->Has()) {
        boost.SetChecked(true);
    } else {
        // Used up since it was chosen: the game must never receive a boost the player lacks.
        boost.SetChecked(false);
        chosen.erase(it);
    }
    boost.UpdateCount();
}

void MBStartGame::OnDisable() {
    MBPopup::OnDisable();
    // ON_SHOP spans the wait in buyBoost, so the offer is hidden only if this popup opened it.
    if (State == EState::ON_SHOP && Popups && Popups->BuyGoodPopup && Popups->BuyGoodPopup->node())
        Popups->BuyGoodPopup->node()->SetActive(false);
}

Core::Task MBStartGame::Play() {
    DidSpendCoins = false;
    // A purchase cut short leaves them hidden.
    if (PopupContainer) PopupContainer->SetActive(true);
    if (TouchBlocker) TouchBlocker->SetActive(true);
    ResetBlocker();
    State = EState::ENTER;
    for (MBStartBoost* b : boosts())
        refreshBoost(*b);
    const int stage = StreakStage ? StreakStage() : 0;
    // Only the current stage's crown shows: stage 2 lights RBCrowns[1], and stage 0 hides them
    // all.
    for (std::size_t i = 0; i < RBCrowns.size(); ++i)
        if (RBCrowns[i]) RBCrowns[i]->SetActive(stage > 0 && stage == static_cast<int>(i) + 1);
    // The same range test as for the crowns: a stage beyond the list lights none, so the goals row
    // moves up.
    showGoals(stage > 0 && stage <= static_cast<int>(RBCrowns.size()));
    if (Title) Title->text = "Level " + std::to_string(_lvl_idx);
    if (GoBtnText) GoBtnText->text = _ePopupType == EPopupType::MAP ? "Play On" : "Try Again";
    co_await Velbo::UI::StandardEntrance(TouchBlockerBlack, PopupContainer);
    State = EState::IDLE;
}

void MBStartGame::showGoals(bool crownShown) {
    const std::vector<Goal> goals = LevelGoals ? LevelGoals(_lvl_idx) : std::vector<Goal>{};
    // Goals beyond the number of slots are not shown.
    const std::size_t shown = std::min(goals.size(), Goals.size());
    if (GoalsRow) {
        GoalsRow->SetActive(shown > 0);
        const float y = crownShown ? GoalsY : GoalsYWithoutCrown;
        GoalsRow->localPosition.y = y;
        if (auto* rt = GoalsRow->GetComponent<Core::RectTransform>()) rt->anchoredPosition.y = y;
    }
    for (std::size_t i = 0; i < Goals.size(); ++i) {
        const GoalSlot& slot = Goals[i];
        if (!slot.Icon) continue;
        Core::Node* n = slot.Icon->node();
        n->SetActive(i < shown);
        if (i >= shown) continue;
        slot.Icon->sprite = MBGoalsAssets::GetAssets(goals[i].GoalType);
        if (slot.Count) slot.Count->text = std::to_string(goals[i].Count);
        // Centres the icons on x = 0: at a spacing of 84, three sit at -84, 0 and 84, two at -42
        // and 42. The check above ensures shown is at least 1, so the unsigned subtraction cannot
        // wrap.
        const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * GoalSpacing;
        n->localPosition.x = x;
        if (auto* rt = n->GetComponent<Core::RectTransform>()) rt->anchoredPosition.x = x;
    }
}

void MBStartGame::BoostClicked(MBStartBoost& boost) {
    // Taps during the entrance or a purchase are dropped, so two purchases cannot overlap.
    if (State != EState::IDLE) return;
    Click();
    auto& chosen = Chosen();
    if (boost.IsChecked()) {
        // Unticking removes the entry instead of storing false.
        chosen.erase(boost.EGood);
        boost.SetChecked(false);
    } else if (boost.Good && boost.Good->Has()) {
        chosen[boost.EGood] = true;
        boost.SetChecked(true);
    } else {
        StartTask(buyBoost(&boost));
    }
}

// Holds the slot by pointer across the whole purchase, so the slot must outlive the task.
Core::Task MBStartGame::buyBoost(MBStartBoost* boost) {
    if (PopupContainer) PopupContainer->SetActive(false);
    if (TouchBlocker) TouchBlocker->SetActive(false);
    State = EState::ON_SHOP;
    if (Popups) co_await Popups->BuyGoodFlow(boost->EGood);
    // Stock decides the tick, not DidGoodBought, so the slot is ticked whenever the good is owned
    // once the flow returns.
    if (boost->Good && boost->Good->Has()) {
        Chosen()[boost->EGood] = true;
        boost->SetChecked(true);
        boost->UpdateCount();
    }
    DidSpendCoins = Popups && Popups->DidGoodBought;
    State = EState::ON_SHOP_FINISH;
    if (PopupContainer) PopupContainer->SetActive(true);
    if (TouchBlocker) TouchBlocker->SetActive(true);
    // ON_SHOP_FINISH stays for one frame, with DidSpendCoins already set, so an owner polling
    // State can notice the purchase ending before IDLE returns.
    co_await Core::NextFrame{};
    State = EState::IDLE;
}

} // namespace Velbo
