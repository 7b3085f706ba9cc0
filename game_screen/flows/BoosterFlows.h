#pragma once
// The in-game boosters on the game screen: hammer, row train, column donut and shuffle.
//
// A tap on a booster button with stock starts its use: the banner explains it and darkens the
// screen, the next touch chooses the target (a touch off the board or the back key cancels), the
// booster's animation plays over the board and reports to the rules what it hits, as it hits it.
// The good is taken only once the rules accept the target, so a refused or cancelled use costs
// nothing. With no stock the buy seam runs first and the use follows a purchase at once.
#include <array>
#include <functional>
#include <optional>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Task.h"
#include "level/Goods.h"

namespace Core {
class Animator;
class Node;
class ParticleSystem;
} // namespace Core

namespace Velbo {

class GamePlay;
class IGameSounds;
class MBBoost;
class MBBoostActive;
class MBGameLayout;

// The boosters' looks over the board, in board-local cell units.
class MBGameBoostsAnims : public Core::Component {
  public:
    Core::Node* Hammer = nullptr;
    Core::Animator* HammerAnimator = nullptr; // "hammer_hit" -> "hammer_after_hit" -> "hammer_hit_finish"
    Core::ParticleSystem* HammerPS = nullptr;
    Core::ParticleSystem* HammerPSStars = nullptr;
    Core::Node* RowBst = nullptr;
    Core::ParticleSystem* RowBstPSStars = nullptr;
    Core::Node* ColBst = nullptr;
    Core::ParticleSystem* ColBstPSStars = nullptr;

    // The hammer's swing: raised, the blow (when the cell is hit), the follow-through.
    static void AddHammerStates(Core::Animator& animator);
};

class BoosterFlows {
  public:
    enum class EKind { HAMMER = 0, ROW = 1, COL = 2, SHUFFLE = 3 };

    static constexpr float HAMMER_IN = 1.f;
    static constexpr float HAMMER_OUT = 0.5f;
    static constexpr float SWEEP = 1.5f;
    static constexpr float REFUSED_WAIT = 0.5f;
    static constexpr float SWING_DEGREES = 35.f;

    struct Host {
        Core::Component* Tasks = nullptr;
        GamePlay* Rules = nullptr;
        MBGameBoostsAnims* Anims = nullptr;
        MBBoostActive* Banner = nullptr;
        std::array<MBBoost*, 4> Buttons{}; // in EKind order
        IGameSounds* Sounds = nullptr;
        const MBGameLayout* Layout = nullptr; // the screen's distances beyond the board
        // Buttons act only while this holds (the level is playing, nothing else has the input).
        std::function<bool()> InputOpen;
        // The buy popup for a good, run to its end; sets `bought`. Empty: nothing can be bought yet.
        std::function<Core::Task(EGoods, bool& bought)> BuyGoodFlow;
    };

    explicit BoosterFlows(Host host);

    static EGoods GoodOf(EKind kind);

    // A level starts: no use under way, banner hidden, counts shown, the looks put away.
    void BeforeEnter();
    // A booster button was tapped.
    void Clicked(EKind kind);
    // The target of the use waiting for one: a board cell, or (-1, -1) to cancel.
    void BoostClick(int cell_x, int cell_y);

    bool InBoostFlow() const { return inBoostFlow; }
    bool WaitingForTarget() const { return _waiting; }

    // Every report made to the rules, as it is made (logs and tests).
    std::function<void(int x, int y, int id)> OnReportCell;
    std::function<void(int x0, int x1)> OnReportFalling;

  private:
    Core::Task useFlow(EKind kind);
    Core::Task innerFlow(EKind kind);
    Core::Task hammer(int x, int y);
    Core::Task rowBooster(int y);
    Core::Task colBooster(int x);
    bool accepted(EKind kind, int x, int y) const;
    void reportCell(int x, int y, int id);
    void reportFalling(int x0, int x1);
    void updateCounts();
    // Takes one of the good and reports its use.
    void useGood(EGoods kind);
    void play(const char* clip);

    Host _host;
    bool inBoostFlow = false;
    bool _innerBstFlow = false;
    bool _waiting = false;
    std::optional<Core::Vector2Int> _clickedAt;
};

} // namespace Velbo
