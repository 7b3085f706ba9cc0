/*
 * Runs a booster use as two cooperating tasks. Clicked checks the gates and starts useFlow, which
 * sees to the stock, starts innerFlow and waits while _innerBstFlow is set. innerFlow waits for
 * BoostClick to fill _clickedAt, has accepted() judge the target, then runs the hammer, row,
 * column or shuffle steps. Hits go through reportCell first and reportFalling last. The looks,
 * sounds, banner and layout are optional, and a use still reaches the rules without them.
 */
#include "game_screen/flows/BoosterFlows.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "core/Animator.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "economy/Gifts.h"
#include "economy/Good.h"
#include "economy/IAP.h"
#include "game_screen/hud/MBBoost.h"
#include "game_screen/hud/MBBoostActive.h"
#include "game_screen/layout/MBGameLayout.h"
#include "gameplay/GamePlay.h"
#include "gameplay/presentation/IGameSounds.h"
#include "services/VBAnalytics.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

namespace {

constexpr int W = BOARD_WIDTH;

// The banner is keyed by gift and the stock by good, so this mapping and GoodOf must be kept in
// step when a kind is added.
Gifts::EGift giftOf(BoosterFlows::EKind kind) {
    switch (kind) {
    case BoosterFlows::EKind::HAMMER:
        return Gifts::EGift::BST_HAMMER;
    case BoosterFlows::EKind::ROW:
        return Gifts::EGift::BST_ROW;
    case BoosterFlows::EKind::COL:
        return Gifts::EGift::BST_COL;
    case BoosterFlows::EKind::SHUFFLE:
        return Gifts::EGift::BST_SHFFLE;
    }
    return Gifts::EGift::BST_HAMMER;
}

// The half puts the point in the middle of the cell: cell (2, 0) gives 2.5 and 0.5 times
// CELL_WORLD_SIZE.
Core::Vector3 cellMid(int x, int y) {
    return {(static_cast<float>(x) + 0.5f) * CELL_WORLD_SIZE,
            (static_cast<float>(y) + 0.5f) * CELL_WORLD_SIZE, 0.f};
}

// The cell a sweep's position is over: rounded to the nearest, halves to even.
int sweptCell(float position) {
    // A position of 2.6 cells gives 3, so a cell counts as reached about half a cell before its
    // near edge.
    return static_cast<int>(std::nearbyint(position / CELL_WORLD_SIZE));
}

void show(Core::Node* n, bool on) {
    if (n) n->SetActive(on);
}

// Switching off only clears the loop flag, so particles already in the air can finish. Callers
// then use waitStars before hiding the node that carries them.
void stars(Core::ParticleSystem* ps, bool looping) {
    if (!ps) return;
    ps->loop = looping;
    if (looping && !ps->IsPlaying()) ps->Play();
}

Core::Task waitStars(Core::ParticleSystem* ps) {
    if (ps) co_await Core::While{[ps] { return ps->IsPlaying(); }};
}

// A null node still takes the full time and calls `each`, so a sweep hits the board even without
// its looks. `each` is held by reference across frames, so the task must be awaited in the same
// expression that creates it, while the temporary function is still alive.
Core::Task moveNode(Core::Node* n, Core::Vector3 from, Core::Vector3 to, float seconds,
                    Velbo::UI::Animation::EaseFunc ease,
                    const std::function<void(Core::Vector3)>& each = {}) {
    auto move = Animators::AnimateVecotor(from, to, seconds, std::move(ease));
    while (move->Step()) {
        if (n) n->localPosition = move->Current();
        if (each) each(move->Current());
        co_await Core::NextFrame{};
    }
}

} // namespace

void MBGameBoostsAnims::AddHammerStates(Core::Animator& animator) {
    animator.AddState("hammer_idle", 0.f);
    animator.AddState("hammer_hit", 0.25f, "hammer_after_hit");
    animator.AddState("hammer_after_hit", 0.15f, "hammer_hit_finish");
    animator.AddState("hammer_hit_finish", 0.3f);
}

BoosterFlows::BoosterFlows(Host host) : _host(std::move(host)) {}

EGoods BoosterFlows::GoodOf(EKind kind) {
    switch (kind) {
    case EKind::HAMMER:
        return EGoods::BST_HAMMER;
    case EKind::ROW:
        return EGoods::BST_ROW;
    case EKind::COL:
        return EGoods::BST_COL;
    case EKind::SHUFFLE:
        return EGoods::BST_SHFFLE;
    }
    return EGoods::BST_HAMMER;
}

// Called only after innerFlow has accepted the target, with useFlow having seen stock before that.
// An unknown good is neither taken nor reported.
void BoosterFlows::useGood(EGoods kind) {
    Good* good = IAP::GetGood(kind);
    if (!good) return;
    good->TryTake();
    VBAnalytics::Instance().GameBstUsed(good->AnalyticsName);
}

void BoosterFlows::play(const char* clip) {
    if (_host.Sounds) _host.Sounds->Play(clip);
}

// The loop number serves both as the EKind value and as the index into Buttons, so the two orders
// must agree.
void BoosterFlows::updateCounts() {
    for (int k = 0; k < 4; ++k)
        if (MBBoost* b = _host.Buttons[static_cast<size_t>(k)])
            if (const Good* good = IAP::GetGood(GoodOf(static_cast<EKind>(k)))) b->UpdateCount(*good);
}

// A flag left set from an earlier level would matter here: with inBoostFlow still true, Clicked
// would ignore each tap.
void BoosterFlows::BeforeEnter() {
    inBoostFlow = false;
    _innerBstFlow = false;
    _waiting = false;
    _clickedAt.reset();
    if (_host.Banner) _host.Banner->DisappearAll();
    updateCounts();
    if (MBGameBoostsAnims* a = _host.Anims) {
        show(a->ColBst, false);
        show(a->Hammer, false);
        show(a->RowBst, false);
    }
}

void BoosterFlows::Clicked(EKind kind) {
    // An empty InputOpen counts as open. A tap that fails here or at the gate below is dropped
    // without any sign to the player.
    if (inBoostFlow || !_host.Rules || (_host.InputOpen && !_host.InputOpen())) return;
    const bool gate = kind == EKind::SHUFFLE ? _host.Rules->CanDoShuffle() : _host.Rules->CanDoGameBoost();
    if (!gate) return;
    _host.Tasks->StartTask(useFlow(kind));
}

// Only stores the target; innerFlow picks it up on its own wait. A later touch overwrites an
// earlier one.
void BoosterFlows::BoostClick(int cell_x, int cell_y) {
    _clickedAt = Core::Vector2Int{cell_x, cell_y};
}

bool BoosterFlows::accepted(EKind kind, int x, int y) const {
    const GamePlay& rules = *_host.Rules;
    switch (kind) {
    case EKind::HAMMER:
        return rules.CanDoHammerOnSpecificCell(x, y);
    case EKind::ROW:
        return rules.CanDoRowBstOnSpecificRow(x, y);
    case EKind::COL:
        return rules.CanDoColBstOnSpecificCol(x, y);
    case EKind::SHUFFLE:
        return (x >= 0 && x < W) || (y >= 0 && y < W);
    }
    return false;
}

// The rules hear first, so a listener is called after the hit has been handed to them. Cells hit
// by one sweep carry the same id.
void BoosterFlows::reportCell(int x, int y, int id) {
    _host.Rules->ReportGameBoostOnCell(x, y, id);
    if (OnReportCell) OnReportCell(x, y, id);
}

// Takes the first and last column, both included: the hammer passes (x, x) and the row train (0, W
// - 1). It comes after the hits, so nothing is asked to fall while a sweep is still reporting.
void BoosterFlows::reportFalling(int x0, int x1) {
    _host.Rules->ReportGameBoostDoFalling(x0, x1);
    if (OnReportFalling) OnReportFalling(x0, x1);
}

Core::Task BoosterFlows::useFlow(EKind kind) {
    inBoostFlow = true;
    Good* good = IAP::GetGood(GoodOf(kind));
    // The popup's `bought` only refreshes the shown counts. Whether the use goes on is decided by
    // asking the stock again below, so a popup closed without buying ends the flow there.
    if ((!good || !good->Has()) && _host.BuyGoodFlow) {
        bool bought = false;
        co_await _host.BuyGoodFlow(GoodOf(kind), bought);
        if (bought) updateCounts();
    }
    if (good && good->Has()) {
        // innerFlow is a task of its own so that this flow can end as soon as _innerBstFlow drops,
        // while the last stars are still fading. It relies on innerFlow having set the flag before
        // the wait first tests it.
        _host.Tasks->StartTask(innerFlow(kind));
        co_await Core::While{[this] { return _innerBstFlow; }};
    }
    if (good && _host.Buttons[static_cast<size_t>(kind)])
        _host.Buttons[static_cast<size_t>(kind)]->UpdateCount(*good);
    inBoostFlow = false;
}

Core::Task BoosterFlows::innerFlow(EKind kind) {
    _innerBstFlow = true;
    if (_host.Banner) co_await _host.Banner->PlayEnter(giftOf(kind));
    // Drops a touch made while the banner was still coming in; only one made from here on counts
    // as the target.
    _clickedAt.reset();
    _waiting = true;
    co_await Core::Until{[this] { return _clickedAt.has_value(); }};
    _waiting = false;
    if (_host.Banner) _host.Banner->DisappearAll();
    // Copied out, so a later BoostClick cannot move the target while the animation runs.
    const int x = _clickedAt->x, y = _clickedAt->y;
    if (!accepted(kind, x, y)) {
        // Cancelled or refused: nothing is taken.
        co_await Core::Seconds{REFUSED_WAIT};
        // Each way out of this flow has to clear the flag, or useFlow would wait for ever and keep
        // the boosters locked.
        _innerBstFlow = false;
        co_return;
    }
    switch (kind) {
    case EKind::HAMMER:
        co_await hammer(x, y);
        break;
    case EKind::ROW:
        co_await rowBooster(y);
        break;
    case EKind::COL:
        co_await colBooster(x);
        break;
    // The other kinds clear _innerBstFlow inside their own steps. Shuffle has no such method, so
    // it does so here, once the rules have finished shuffling.
    case EKind::SHUFFLE: {
        play("BstShuflle");
        useGood(EGoods::BST_SHFFLE);
        co_await _host.Rules->DoShuffleBoost();
        _innerBstFlow = false;
        break;
    }
    }
}

// Flies the hammer up from below the board, swings it, reports the hit at the moment of the blow,
// and flies it back out. The cell is reported before the falling, so the column has its gap when
// it is told to fall.
Core::Task BoosterFlows::hammer(int x, int y) {
    useGood(EGoods::BST_HAMMER);
    MBGameBoostsAnims* a = _host.Anims;
    Core::Node* h = a ? a->Hammer : nullptr;
    Core::Animator* anim = a ? a->HammerAnimator : nullptr;
    show(h, true);
    if (a) stars(a->HammerPSStars, true);
    if (anim) anim->Rebind();
    // One cell beyond the space under the board: with 3 cells there the hammer starts and ends at
    // y = -4, and without a layout at -1.
    const float bottom = -((_host.Layout ? _host.Layout->CellUnderBoard : 0.f) + 1.f);
    const Core::Vector3 hit = cellMid(x, y);
    co_await moveNode(h, {hit.x, bottom, 0.f}, hit, HAMMER_IN, Animators::easeOutBack);

    if (anim) {
        // The swing follows the animator: raised back, then brought down on the cell.
        anim->Play("hammer_hit");
        // Testing for the finish state as well ends the loop even if one long frame carries the
        // animator past hammer_after_hit.
        while (!anim->IsInState("hammer_after_hit") && !anim->IsInState("hammer_hit_finish")) {
            // The angle goes from 0 to -SWING_DEGREES as the state plays, so halfway it is -17.5.
            // Leaving the loop snaps it to +35, which is the blow.
            if (h) h->localRotation = -SWING_DEGREES * anim->normalizedTime();
            co_await Core::NextFrame{};
        }
        if (h) h->localRotation = SWING_DEGREES;
    }
    play("BstHammer");
    reportCell(x, y, _host.Rules->bsts_generateId());
    reportFalling(x, x);
    if (a && a->HammerPS) {
        if (a->HammerPS->node()) a->HammerPS->node()->localPosition = hit;
        a->HammerPS->Play();
    }
    // Waits for both the hit particles and the follow-through. A missing particle system or
    // animator counts as finished, so the wait cannot hang on it.
    co_await Core::Until{[a, anim] {
        return (!a || !a->HammerPS || !a->HammerPS->IsPlaying()) &&
               (!anim || anim->IsInState("hammer_hit_finish"));
    }};
    if (h) h->localRotation = 0.f;
    const Core::Vector3 from = h ? h->localPosition : hit;
    co_await moveNode(h, from, {hit.x, bottom, 0.f}, HAMMER_OUT, Animators::easeInBack);

    // Cleared before the stars fade, so the player gets the input back without waiting for them.
    _innerBstFlow = false;
    if (a) {
        stars(a->HammerPSStars, false);
        co_await waitStars(a->HammerPSStars);
    }
    show(h, false);
}

Core::Task BoosterFlows::rowBooster(int y) {
    useGood(EGoods::BST_ROW);
    MBGameBoostsAnims* a = _host.Anims;
    Core::Node* train = a ? a->RowBst : nullptr;
    const float y0 = cellMid(0, y).y;
    const float left = _host.Layout ? _host.Layout->CellLeftToBoard : 0.f;
    const float right = _host.Layout ? _host.Layout->CellRightBoard : 0.f;
    // Both ends lie one cell beyond the space beside the board: with 2 cells on the left the train
    // starts at x = -3.
    const Core::Vector3 start{-(left + 1.f), y0, 0.f}, end{right + static_cast<float>(W) + 1.f, y0, 0.f};
    if (train) train->localPosition = start;
    show(train, true);
    play("BstTrain");
    if (a) stars(a->RowBstPSStars, true);

    int last = -1;
    const int id = _host.Rules->bsts_generateId();
    // Each column is reported once, when the train reaches it: a second report of a swept cell
    // would let an obstacle take two hits from one sweep.
    co_await moveNode(train, start, end, SWEEP, nullptr, [&](Core::Vector3 p) {
        // A fast frame can skip cells, so the inner loop fills the gap: with last = 2 and the
        // train now over 5, columns 3, 4 and 5 are reported. Positions before the board give c <=
        // -1 and return, and those past it are dropped by the k < W test.
        const int c = sweptCell(p.x);
        if (c <= last) return;
        for (int k = last + 1; k <= c; ++k)
            if (k >= 0 && k < W) reportCell(k, y, id);
        last = c;
    });
    reportFalling(0, W - 1);
    _innerBstFlow = false;
    if (a) {
        stars(a->RowBstPSStars, false);
        co_await waitStars(a->RowBstPSStars);
    }
    show(train, false);
}

Core::Task BoosterFlows::colBooster(int x) {
    play("BstCol");
    useGood(EGoods::BST_COL);
    MBGameBoostsAnims* a = _host.Anims;
    Core::Node* donut = a ? a->ColBst : nullptr;
    const float x0 = cellMid(x, 0).x;
    const float above = _host.Layout ? _host.Layout->CellAboveBoard : 0.f;
    const float under = _host.Layout ? _host.Layout->CellUnderBoard : 0.f;
    const Core::Vector3 start{x0, above + static_cast<float>(W) + 1.f, 0.f}, end{x0, -(under + 1.f), 0.f};
    if (donut) donut->localPosition = start;
    show(donut, true);
    if (a) stars(a->ColBstPSStars, true);

    // Starts above the top row, since this sweep counts down. With last = 5 and the donut now over
    // row 3, rows 4 and 3 are reported; rows outside the board are filtered out in the loop.
    int last = W + 1;
    const int id = _host.Rules->bsts_generateId();
    // Top down, each row once (as the row train).
    co_await moveNode(donut, start, end, SWEEP, nullptr, [&](Core::Vector3 p) {
        const int r = sweptCell(p.y);
        if (r >= last) return;
        for (int k = last - 1; k >= r; --k)
            if (k >= 0 && k < W) reportCell(x, k, id);
        last = r;
    });
    reportFalling(x, x);
    _innerBstFlow = false;
    if (a) {
        stars(a->ColBstPSStars, false);
        co_await waitStars(a->ColBstPSStars);
    }
    show(donut, false);
}

} // namespace Velbo
