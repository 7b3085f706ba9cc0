/*
 * Runs what follows the end of a level. WonFlow books the win, has MagicTimeShooting turn leftover
 * moves into rockets and fire them, plays the fireworks and opens the won popup. LostFlow repeats
 * a paid offer of more moves until it is bought or refused. Both record their stage in _state. The
 * mtShooting tasks share _rockets and _mtShootingCounter with MagicTimeShooting, which waits for
 * the counter to return to zero before it fires.
 */
#include "game_screen/flows/LevelEndFlows.h"

#include <algorithm>

#include "board/items/BoosterItems.h"
#include "board/items/ColoredBrick.h"
#include "core/Component.h"
#include "core/Node.h"
#include "core/SubTasks.h"
#include "core/Time.h"
#include "core/audio/AudioBackend.h"
#include "economy/EconomyManager.h"
#include "game_screen/cells/SceneVisualPool.h"
#include "game_screen/effects/MBExtraMoveToBoard.h"
#include "game_screen/effects/MBGameEffects.h"
#include "game_screen/flows/LevelEndSeams.h"
#include "game_screen/flows/MBMagicTimeFireworks.h"
#include "gameplay/GameMove.h"
#include "gameplay/GamePlay.h"
#include "gameplay/LevelSession.h"
#include "gameplay/presentation/IGameSounds.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

namespace {

void play(IGameSounds* sounds, std::string_view clip) {
    if (sounds) sounds->Play(clip);
}

// Scales a visual from its present scale to `to` over `seconds`, one step a frame.
Core::Task scaleVisual(VisualRef visual, float from, float to, float seconds,
                       Velbo::UI::Animation::EaseFunc ease) {
    auto anim = Animators::AnimateNumber(from, to, seconds, std::move(ease));
    while (anim->Step()) {
        // A visual freed on the way is left alone, but the task still runs its full time.
        if (visual && !visual->IsFreed()) visual->SetScale({anim->Current(), anim->Current()});
        co_await Core::NextFrame{};
    }
}

} // namespace

// The price grows by one step with each purchase: one step with none bought, three steps with two
// bought. LostFlow raises the count only after a payment.
int LevelEndFlows::PlayOnPrice() const {
    const int bought = _host.Session ? _host.Session->Data().MoreMovesCount : 0;
    return bought * PLAY_ON_PRICE_STEP + PLAY_ON_PRICE_STEP;
}

void LevelEndFlows::bookWin() {
    // The host books the progress (retries, opened level, streak) and reports the win.
    GameData& data = _host.Session->Data();
    // Added before BookWin, so the host books a score that already includes the leftover moves.
    data.Score += data.MovesLeft * SCORE_PER_MOVE_LEFT;
    if (_host.BookWin) _host.BookWin();
    play(_host.Sounds, "LevelWon");
}

Core::Task LevelEndFlows::WonFlow() {
    // Booked ahead of the animations, so the win already counts if they are cut short.
    bookWin();
    _state = EState::MAGIC_TIME;
    GameData& data = _host.Session->Data();
    // With no moves to spend there is no magic time, so the win sound is given its length instead.
    // With the sound muted there is nothing to wait for.
    if (data.MovesLeft == 0) {
        const bool muted = _host.SoundMuted && _host.SoundMuted();
        if (!muted) co_await Core::Seconds{Core::Audio::ClipLength("LevelWon")};
    } else {
        co_await MagicTimeShooting();
    }

    _state = EState::FIREWORKS;
    if (MBMagicTimeFireworks* fw = _host.Fireworks) {
        // Switching the node off first makes the activation a fresh one even if it was left
        // active.
        fw->node()->SetActive(false);
        fw->node()->SetActive(true);
        co_await Core::Until{[fw] { return fw->State == MBMagicTimeFireworks::EState::FINISH; }};
        fw->node()->SetActive(false);
    }
    _state = EState::WON;
    if (_host.WonPopup) _host.WonPopup->Show(3, data.Score);
}

Core::Task LevelEndFlows::MagicTimeShooting() {
    BoardItems& board = *_host.Board;
    std::vector<int> bricks;
    for (int i = 0; i < board.L1Length(); ++i) {
        const ItemPtr& item = board.GetAtL1Index(i);
        if (item && BoardItems::isColoredBrick(item->ItemType)) bricks.push_back(i);
    }
    int moves = _host.Session->Data().MovesLeft;
    _mtShootingCounter = 0;
    _rockets.clear();
    Core::RandomSource& random = _host.Session->GameRandom();
    // Ends when either side runs out: 5 moves and 3 bricks make 3 rockets. Erasing each picked
    // brick keeps two sparks from aiming at the same cell.
    while (moves > 0 && !bricks.empty()) {
        // Read each time: the window may have been resized since the last spark.
        const Core::Vector3 from = _host.MovesText ? _host.MovesText->position() : Core::Vector3{};
        --moves;
        _host.Moves->MagicTimeMove(moves);
        const size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(bricks.size())));
        // Shots overlap: the next one leaves after MT_SHOT_GAP, whether or not this one has
        // landed.
        _host.Tasks->StartTask(mtShooting(bricks[pick], from));
        bricks.erase(bricks.begin() + static_cast<std::ptrdiff_t>(pick));
        co_await Core::Seconds{MT_SHOT_GAP};
    }
    // The rockets are fired together, so each spark must have landed and filled _rockets first.
    co_await Core::Until{[this] { return _mtShootingCounter == 0; }};
    co_await Core::Seconds{MT_BEFORE_FIRE};
    Core::SubTasks fired; // the rockets' flights, stopped with this task
    co_await _host.Rules->fireRockets(_rockets, fired);

    // The board's own animations settle; a board that never settles must not hold the win.
    Core::Task settle = _host.Rules->waitAnimationOnBoard();
    float waited = 0.f;
    while (!settle.IsDone()) {
        if (waited > MT_BOARD_TIMEOUT) {
            if (_host.Bug) _host.Bug("mt_time");
            co_return;
        }
        settle.Step();
        if (settle.IsDone()) break;
        co_await Core::NextFrame{};
        waited += Core::Time::deltaTime();
    }
    co_await fired.AllEnded();
}

Core::Task LevelEndFlows::mtShooting(int index, Core::Vector3 from) {
    ++_mtShootingCounter;
    // Cells are stored row by row: index 2 * BOARD_WIDTH + 3 is x = 3, y = 2.
    const int x = index % BOARD_WIDTH, y = index / BOARD_WIDTH;
    const Core::Vector3 cellLocal{(static_cast<float>(x) + 0.5f) * CELL_WORLD_SIZE,
                                  (static_cast<float>(y) + 0.5f) * CELL_WORLD_SIZE, 0.f};
    const Core::Vector3 to = _host.BoardNode ? _host.BoardNode->TransformPoint(cellLocal) : cellLocal;
    MBExtraMoveToBoard* fx = _host.Effects ? _host.Effects->ProvideMBExtraMoveToBoard() : nullptr;
    // The lambda captures by reference and is itself a coroutine, so it has to be awaited inside
    // mtShooting, where the lambda and the locals it uses stay alive.
    auto arrive = [&]() -> Core::Task {
        BoardItems& board = *_host.Board;
        // Looked up again on landing, because the brick may have been released or replaced while
        // the spark was flying.
        const ItemPtr item = board.GetAtL1Index(index);
        if (item && !item->IsReleased() && BoardItems::isColoredBrick(item->ItemType)) {
            // The cell is emptied before the shrink starts, so during that quarter second the
            // board no longer finds the brick there. Release waits until the shrink is over.
            board.InsertL1(index, nullptr);
            if (auto brick = std::dynamic_pointer_cast<ColoredBrick>(item)) {
                const float s = brick->MBUI ? brick->MBUI->GetScale().x : 1.f;
                co_await scaleVisual(brick->MBUI, s, 0.25f, 0.25f, nullptr);
            }
            item->Release();
            std::shared_ptr<RocketItem> rocket = _host.Session->Provider().ProvideRocket(x, y);
            if (_host.Effects && rocket) {
                if (Core::Node* n = SceneVisualPool::NodeOf(rocket->MBUI))
                    _host.Effects->PlayBoostedCreated(n);
            }
            play(_host.Sounds, "BoostCreate");
            if (rocket) {
                // Set to zero before it goes on the board, so it never shows at full size ahead of
                // its growth. The growth is a separate task, and the counter drops without waiting
                // for it.
                if (rocket->MBUI) rocket->MBUI->SetScale({0.f, 0.f});
                _rockets.push_back(rocket);
                board.ReplaceL1(index, rocket);
                _host.Tasks->StartTask(scaleVisual(rocket->MBUI, 0.f, 1.f, 0.4f, Animators::easeOutBack));
            }
        }
        // A cell emptied meanwhile still counts down, so the magic time never waits for ever.
        --_mtShootingCounter;
    };
    // With no effect to fly, the brick is converted at once, which also brings the counter back
    // down.
    if (!fx) {
        co_await arrive();
        co_return;
    }
    // arrive() is the one place that lowers the counter, so the routine has to report ARRIVED
    // exactly once for the magic time to go on.
    auto routine = fx->PlayEffect(from, to);
    while (routine.Step()) {
        if (routine.State() == MBExtraMoveToBoard::EAnimState::ARRIVED)
            co_await arrive();
        else
            co_await WaitFor(fx->AnimationObj);
    }
}

Core::Task LevelEndFlows::LostFlow() {
    for (;;) {
        const int mm_cost = PlayOnPrice();
        _state = EState::LOST_OFFER;
        ILevelLosePopup* popup = _host.LosePopup;
        // With nothing to show the offer, the level counts as given up.
        if (!popup) {
            _state = EState::GAVE_UP;
            co_return;
        }
        popup->SetData(mm_cost);
        play(_host.Sounds, "PopupIn");
        popup->Show();
        co_await Core::Until{[popup] {
            const auto s = popup->GetState();
            return s == ILevelLosePopup::State::QUIT || s == ILevelLosePopup::State::CONTINUE_CLICKED;
        }};
        const bool quit = popup->GetState() == ILevelLosePopup::State::QUIT;
        popup->Hide();
        if (quit) {
            play(_host.Sounds, "LevelFailed");
            _state = EState::GAVE_UP;
            co_return;
        }
        // The count and the moves change only once the coins are taken, so a failed payment leaves
        // the price as it was for the next round. _state is set before PlayOn, so the host already
        // sees CONTINUED.
        if (EconomyManager::Instance().TryTakeCoins(mm_cost)) {
            _host.Session->Data().MoreMovesCount += 1;
            (void)_host.Rules->BuyMoves(PLAY_ON_MOVES);
            _state = EState::CONTINUED;
            if (_host.PlayOn) _host.PlayOn();
            co_return;
        }
        // Not enough coins: nothing taken, the same offer again.
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo
