#pragma once
// The daily bonus popup: eight day cards, the claim button while the bonus is ready, the time to
// the next one while it is not. Claiming (the claim button, and also closing while ready) counts the
// collection through DailyBonusFeature and leaves the day's gifts in GiftsCollected; handing them
// out is the owner's (the map's daily bonus flow), which reads State.
#include <optional>
#include <vector>

#include "core/Task.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"
#include "economy/Gifts.h"
#include "ui/popups/MBPopup.h"

namespace Velbo {

class DailyBonusFeature;

// One day of the cycle.
class MBDailyCard : public Core::Component {
  public:
    static constexpr int SORTING = 133;
    static constexpr int SORTING_ON_TOP = 134; // today's card while it can be claimed
    // The title's size: "Day N" and "Today!" at TITLE_SIZE; the longer "Tomorrow" smaller, to
    // keep clear of the card's rounded edges.
    static constexpr float TITLE_SIZE = 22.f;
    static constexpr float LONG_TITLE_SIZE = 18.f;

    Core::UIImage* Background = nullptr;
    Core::UIImage* Img = nullptr;
    Core::Text* Count = nullptr;
    Core::UIImage* Img2 = nullptr; // null or hidden when the day has one gift (isOnlyOne)
    Core::Text* Count2 = nullptr;
    Core::Node* Check = nullptr;
    Core::Node* Ray = nullptr;
    Core::Node* Ray2 = nullptr;
    Core::Text* Title = nullptr;
    Core::Canvas* CardCanvas = nullptr;

    enum class Look { COLLECTED, TODAY, TOMORROW, REGULAR };

    // Day `day` (1-based) with its gifts.
    void Fill(int day, const std::vector<Gifts::Gift>& gifts);
    void Show(Look look, bool onTop);
    int Day() const { return _day; }
    bool isOnlyOne() const { return _isOnlyOne; }
    Look Shown() const { return _look; }

  private:
    int _day = 1;
    bool _isOnlyOne = true;
    Look _look = Look::REGULAR;
};

enum class DailyBonusState : int { ENTER = 0, XClicked = 1, IDLE = 2, CollectedBonus = 3 };

class MBDailyBonusPopup : public Velbo::UI::MBPopup<DailyBonusState> {
  public:
    std::vector<MBDailyCard*> Cards; // one per day of the cycle
    Core::Node* ClaimButton = nullptr;
    Core::Node* ClaimBacking = nullptr;
    Core::Node* NextTime = nullptr;
    Core::Text* TimeText = nullptr;
    // The rule; DailyBonusFeature::Instance() unless a test gives its own.
    DailyBonusFeature* Feature = nullptr;

    // The gifts of the day just claimed, or none.
    std::optional<std::vector<Gifts::Gift>> GiftsCollected;

    // Fills each card with its day's gifts; called once the popup is built.
    void FillCards();
    // Frame task: lays the cards out, starts the countdown when waiting, plays the entrance; ends
    // in IDLE.
    Core::Task PlayEnter();
    // The claim button: claims and closes.
    void CollectedBonus();
    // The close button and the back key: closing while ready claims as well.
    void XClicked();

  protected:
    void BackKey() override { XClicked(); }

  private:
    DailyBonusFeature& feature() const;
    void _updateState(bool can_collect);
    void _claim();
    Core::Task _countdown();

    Core::TaskHandle _timer;
};

} // namespace Velbo
