#pragma once
// The chest popup of the star chest and the level chest. The prizes are drawn and handed out by
// the owner (the map's chest flows); the popup shows them: "Open" opens the chest and the gifts
// bounce out to their slots, then "Collect" (or five seconds without it) ends PlayEnter.
#include <vector>

#include "core/Math.h"
#include "core/Task.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "economy/Gifts.h"
#include "ui/popups/MBPopup.h"

namespace Core {
class ParticleSystem;
}

namespace Velbo {

// One prize slot: its picture and "X<count>".
class MBChestBonusGift : public Core::Component {
  public:
    Core::UIImage* Img = nullptr;
    Core::Text* Text = nullptr;
};

enum class ChestBonusState : int { ENTER = 0, SHOULD_OPEN = 1, OPEN = 2, SHOULD_COLLECT = 3, COLLECTED = 4 };

// Which chest the popup opens: the one filled by stars, or the one of levels reached.
enum class ChestKind : int { STARS = 0, LEVELS = 1 };

class MBChestBonus : public Velbo::UI::MBPopup<ChestBonusState> {
  public:
    static constexpr float GIFT_FLY_SECONDS = 0.5f;
    static constexpr float GIFT_GAP_SECONDS = 0.2f;
    static constexpr float COLLECT_WAIT_SECONDS = 5.f;

    std::vector<MBChestBonusGift*> Gifts;
    std::vector<Core::Vector3> GiftsPos; // each slot's resting place, recorded by Bind()
    Core::Button* PlayButton = nullptr;
    Core::Text* PlayButtonText = nullptr;
    Core::Node* OpenImage = nullptr;
    Core::Node* CloseImage = nullptr;
    Core::ParticleSystem* OpenBurst = nullptr; // plays as the chest opens
    Core::Text* Title = nullptr;               // the heading naming the chest

    // The heading's text of each chest.
    static const char* TitleOf(ChestKind kind) {
        return kind == ChestKind::STARS ? "Star Chest" : "Level Chest";
    }

    // Records the slots' resting places; called once the popup is built.
    void Bind();
    // Frame task: runs the whole popup to its end (COLLECTED, or five seconds after the gifts
    // settled). Gifts beyond the slots are not shown.
    Core::Task PlayEnter(std::vector<Gifts::Gift> a_gifts, ChestKind kind = ChestKind::STARS);
    // The only button: opens in SHOULD_OPEN, collects in SHOULD_COLLECT.
    void ButtonClicked();
    // The button acts (and the keyboard may press it) while it waits to open or to collect.
    bool InIdle() const override { return State == EState::SHOULD_OPEN || State == EState::SHOULD_COLLECT; }
    // Slots still moving.
    int GiftsInAnim() const { return _gInAnim; }

  protected:
    // There is no way out before the gifts are shown: the back key presses the button.
    void BackKey() override { ButtonClicked(); }

  private:
    Core::Task _giftOut(MBChestBonusGift* slot, Core::Vector3 rest);
    Core::Task _pulseButton();

    int _gInAnim = 0;
};

} // namespace Velbo
