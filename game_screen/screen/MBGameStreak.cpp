// The winning streak at the start of a level: the banner slides in with the stage's free rockets
// and bombs, each flies onto a random brick (one every 0.2 s) and takes its place, the banner goes.
#include <utility>
#include <vector>

#include "board/EZSortingEnum.h"
#include "board/ItemSortHelper.h"
#include "board/items/BoosterItems.h"
#include "core/Node.h"
#include "core/RandomHelper.h"
#include "economy/RoyalBlastFeature.h"
#include "game_screen/cells/SceneVisualPool.h"
#include "game_screen/effects/MBGameEffects.h"
#include "game_screen/hud/MBRoyalBlastPillow.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/sound/MBSFX.h"
#include "services/VBAnalytics.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

namespace {

// Shorter than FLIGHT_SECONDS, so flights overlap: with starts at 0, 0.2 and 0.4 s and the first
// landing at about 0.5 s, up to three boosters are in the air at once.
constexpr float FLIGHT_GAP = 0.2f;
constexpr float FLIGHT_SECONDS = 0.5f;
constexpr float FLIGHT_HEIGHT = 1.f;

void play(MBSFX* sfx, std::string_view clip) {
    if (sfx) sfx->Play(clip);
}

} // namespace

// Each brick used is erased from the caller's list, so what remains on return is still free for
// other uses. The list is held by reference across the waits and must outlive the task.
Core::Task MBGame::streakBoosters(std::vector<int>& bricks) {
    RoyalBlastFeature& rb = RoyalBlastFeature::Instance();
    MBRoyalBlastPillow* pillow = _scene.RoyalBlastPillow;
    const int stage = rb.Stage();
    if (!rb.IsOpen || stage <= 0 || !pillow) co_return;
    // The stage was read into a local before this call, so the banner and the number of prizes
    // below both follow that earlier value.
    rb.LevelStartAndGotPrizes();
    VBAnalytics::Instance().CrashLog("start with rb stage " + std::to_string(stage));
    play(_scene.Sfx, "RoyalBlastIn");
    co_await pillow->PlayIn(stage);

    std::vector<std::pair<Core::Node*, EGoods>> prizes;
    auto pair = [&](const MBRoyalBlastPillow::PairPrizes& p) {
        prizes.emplace_back(p.Rocket, EGoods::SU_BST_ROCKET);
        prizes.emplace_back(p.Bomb, EGoods::SU_BST_BOMB);
    };
    pair(pillow->GOPrizesA);
    // Each pair adds a rocket and a bomb: stage 1 gives two prizes, stage 2 four, stage 3 or
    // higher six.
    if (stage > 1) pair(pillow->GOPrizesB);
    if (stage > 2) pair(pillow->GOPrizesC);
    // The shuffle and the brick picks draw from the level's own random source, so adding, dropping
    // or reordering a draw here changes the board that a given seed produces.
    Core::RandomSource& random = _session.GameRandom();
    Core::RandomHelper::shuffleList(prizes, random);

    _startInserRBBst = 0;
    // More prizes than bricks: the rest stay on the banner.
    for (const auto& [icon, kind] : prizes) {
        if (bricks.empty()) break;
        const size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(bricks.size())));
        const int idx = bricks[pick];
        bricks.erase(bricks.begin() + static_cast<std::ptrdiff_t>(pick));
        // Counted before the task starts, because a flight that gets no booster reaches its
        // decrement without ever waiting.
        ++_startInserRBBst;
        StartTask(streakFlight(icon, kind, idx));
        co_await Core::Seconds{FLIGHT_GAP};
    }
    // The loop ends while the last flight may still be in the air; the banner leaves only after
    // every one has finished.
    co_await Core::Until{[this] { return _startInserRBBst == 0; }};
    co_await pillow->PlayOut();
}

Core::Task MBGame::streakFlight(Core::Node* icon, EGoods kind, int idx) {
    play(_scene.Sfx, "WhooshAir");
    const int x = idx % BOARD_WIDTH, y = idx / BOARD_WIDTH;
    // From the icon, in the cells' space, to the cell's corner where items rest.
    Core::Vector3 from{static_cast<float>(x), static_cast<float>(y), 0.f};
    if (icon) {
        if (_scene.CellsContainer) from = _scene.CellsContainer->InverseTransformPoint(icon->position());
        icon->SetActive(false);
    }
    GPItemsProvider& provider = _session.Provider();
    ItemPtr booster;
    // Copied from the concrete rocket or bomb before the move into booster empties that pointer.
    VisualRef visual;
    if (kind == EGoods::SU_BST_ROCKET) {
        auto rocket = provider.ProvideRocket(x, y);
        if (rocket) visual = rocket->MBUI;
        booster = std::move(rocket);
    } else {
        auto bomb = provider.ProvideBomb(x, y);
        if (bomb) visual = bomb->MBUI;
        booster = std::move(bomb);
    }
    // With no booster the brick stays as it was, and only the counter below changes.
    if (booster) {
        booster->SetSorting(ToInt(EZSortingEnum::ON_BOARD_ANIM_ALPHA_1)); // over everything on the board
        const Core::Vector3 to{x * CELL_WORLD_SIZE, y * CELL_WORLD_SIZE, 0.f};
        auto jump = Animators::Jump(from, to, FLIGHT_HEIGHT, 1, FLIGHT_SECONDS);
        while (jump->Step()) {
            booster->SetPosition({jump->Current().x, jump->Current().y});
            co_await Core::NextFrame{};
        }
        booster->SetPosition({to.x, to.y});
        // The brick stays on the board until the landing, and is released here only if nothing
        // else has done so meanwhile.
        if (const ItemPtr& old = _boardItems.GetAtL1Index(idx); old && !old->IsReleased()) old->Release();
        booster->SetSorting(ItemSortHelper::GetSortInBoardForCell(y));
        _boardItems.ReplaceL1(idx, booster);
        if (_scene.Effects) {
            if (Core::Node* n = SceneVisualPool::NodeOf(visual)) _scene.Effects->PlayBoostedCreated(n);
        }
        play(_scene.Sfx, "BoostCreate");
    }
    // Every path must get here, or streakBoosters would wait forever.
    --_startInserRBBst;
}

} // namespace Velbo
