// Tap and match resolution: the group of a tapped brick, the hits on what surrounds it, bubbles,
// clearing the group or gathering it into a booster.
#include <algorithm>
#include <array>
#include <cmath>

#include "board/ItemSortHelper.h"
#include "board/items/BigItems.h"
#include "board/items/ColoredBrick.h"
#include "board/items/MultiHitItem.h"
#include "core/Time.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GameMove.h"
#include "gameplay/GroupFill.h"
#include "gameplay/LevelSession.h"
#include "gameplay/RulesAreas.h"
#include "gameplay/presentation/IGameEffects.h"
#include "gameplay/presentation/IGameSounds.h"
#include "gameplay/timelines/GatheringMove.h"

namespace Velbo {

namespace {

bool isBig9(EItem k) {
    return KindInRange(k, EItem::BIG_9_HIT_1, EItem::BIG_9_HIT_4);
}
bool isBig4Clrs(EItem k) {
    return KindInRange(k, EItem::BIG_4_CLRS_1, EItem::BIG_4_CLRS_4);
}
bool isSandcastle(EItem k) {
    return KindInRange(k, EItem::SANDCASTLE_1, EItem::SANDCASTLE_4);
}

// Centre of a 2 x 2 item: one cell right of and above its position.
Core::Vector2 bigCentre(const ABSItem& item, float s) {
    return item.GetPosition() + Core::Vector2{s, s};
}

// Kinds a group's neighbour reports: the full walk lists them.
const uint64_t REPORTED = [] {
    uint64_t r = 0;
    for (int k = 0; k < EITEM_COUNT; ++k) {
        const EItem e = static_cast<EItem>(k);
        if (ReactsToMatch(e) || e == EItem::BUBBLE_MAKER) r |= BoardItems::KindBit(e);
    }
    return r;
}();

} // namespace

// A brick on its way to the tapped cell. Its move is stepped by the gathering, one step per frame
// (the first within the tap), rather than by a task of its own: no frame per brick.
struct TapRules::GatheredBrick {
    GatheredBrick(ItemPtr brick, Core::Vector2 from, Core::Vector2 destination, float duration)
        : item(std::move(brick)), move(from, destination, duration) {}
    // One frame of its move; answers whether it is still on its way. A brick released on the way
    // stops where it is.
    bool Step(float dt) {
        if (!moving) return false;
        if (!move.Advance(dt) || item->IsReleased()) {
            moving = false;
            return false;
        }
        item->SetPosition(move.Position());
        return true;
    }

    ItemPtr item;
    GatheringMove move;
    bool moving = true;
};

// A list of gathered bricks taken from the spares, handed back emptied (its storage kept) when the
// gathering ends or is stopped.
class TapRules::GatheringList {
  public:
    explicit GatheringList(TapRules& rules) : _rules(rules) {
        if (!_rules._spareGatherings.empty()) {
            _list = std::move(_rules._spareGatherings.back());
            _rules._spareGatherings.pop_back();
        }
    }
    GatheringList(const GatheringList&) = delete;
    GatheringList& operator=(const GatheringList&) = delete;
    ~GatheringList() {
        _list.clear();
        _rules._spareGatherings.push_back(std::move(_list));
    }
    std::vector<GatheredBrick>& operator*() { return _list; }

  private:
    TapRules& _rules;
    std::vector<GatheredBrick> _list;
};

TapRules::TapRules(RulesCore& core)
    : _c(core), _matchColorFloodfillReuse(WIDTH * WIDTH), _bubbleMakerReuse(WIDTH * WIDTH) {}

TapRules::~TapRules() = default;

void TapRules::Reserve(int cells) {
    if (cells <= _matchColorFloodfillReuse.Capacity()) return;
    _matchColorFloodfillReuse = Core::ReuseList<int>(cells);
    _bubbleMakerReuse = Core::ReuseList<int>(cells);
}

// ---- Tap

bool TapRules::TapCell(int x, int y) {
    const int index = y * WIDTH + x;
    const ItemPtr item = _c.board->GetAtL1Index(index);
    const EItem kind = item->ItemType;
    bool acted = false;
    bool checkObstacles = false;
    if (BoardItems::isColoredBrick(kind)) {
        checkObstacles = true;
        MatchColorFloodfillResult group = _matchColorFloodfill(index);
        const int size = static_cast<int>(group.Matchs.size());
        if (size >= MIN_FOR_MATCH) {
            _c.obstacles->TurnStarted();
            _c.moves->MoveMade();
            _c.obstacles->MoveMade();
            acted = true;

            const std::vector<int>* l2 = group.MatchEffectL2Items ? &*group.MatchEffectL2Items : nullptr;
            const bool effectSound =
                HitAroundGroup(kind, group.MatchEffectItems, l2, group.Matchs, group.BubbleMaker);
            _c.session->Data().Score += size;

            const ECOLOR clr = BoardItems::EItemToEColor(kind);
            if (size < MATCH_FOR_ROCKET) {
                for (const int cell : group.Matchs) {
                    // The board's reference keeps it until the cell is cleared below.
                    const ItemPtr& brick = _c.board->GetAtL1Index(cell);
                    if (!brick) continue;
                    if (!_c.status->CountForGoal(brick)) brick->Release();
                    const Core::Vector2 centre = _c.CellCentre(cell);
                    _c.Effects().PlayBricksExplosion(centre, clr);
                    _c.Effects().PlayBricksHited(centre);
                    _c.board->InsertL1(cell, nullptr);
                    _c.falling->MarkColumnOf(cell);
                }
                if (!effectSound) _c.Sounds().PlayRandom(SfxGroups::Match);
            } else {
                // The whole group counts now, before the gathering has played.
                _c.status->CountForGoal(kind, size);
                const EItem boost = size < MATCH_FOR_BOMB        ? EItem::ROCKET
                                    : size < MATCH_FOR_COLORBALL ? EItem::BOMB
                                                                 : BoardItems::EColorBallToEItem(clr);
                _c.StartTask(GatherIntoBooster(x, y, item, std::move(group.Matchs), boost));
            }
        }
    } else if (BoardItems::isBoost(kind)) {
        checkObstacles = true;
        _c.obstacles->TurnStarted();
        _c.boosters->BoosterTapped(x, y, index);
        _c.moves->MoveMade();
        _c.obstacles->MoveMade();
        acted = true;
    }

    if (checkObstacles) {
        _c.obstacles->openclose_check();
        _c.obstacles->onoff_check();
        _c.obstacles->spread_check();
    }
    if (_c.moves->IsNoMoreMoves()) _c.StartTask(_c.status->NoMovesLeft());
    return acted;
}

// ---- Group of a tapped brick

TapRules::MatchColorFloodfillResult TapRules::_matchColorFloodfill(int seed) {
    MatchColorFloodfillResult result;
    const BoardItems& board = *_c.board;
    if (!board.GetAtL1Index(seed)) return result;
    const int length = board.L1Length();
    constexpr int MAX_CELLS = 256;
    if (length > MAX_CELLS) return _matchColorFloodfillGeneral(seed);
    const EItem kind = board.KindAtL1(seed);
    const int width = WIDTH;

    // Most taps touch nothing but other bricks: those are answered from the board's cell masks
    // without a kind read per step. A group next to anything that reacts takes the full walk.
    if (length <= BOARD_CELLS && width == BOARD_WIDTH) {
        const CellMask wrapped = board.MaskL2(EItem::WRAP_JELLY);
        std::array<int, GroupFill::OUT_CELLS> order;
        const GroupFill fill = GroupFill::Walk(board.MaskL1(kind) & ~wrapped, seed, order.data());
        const CellMask around = Spread(fill.Group) & ~fill.Group;
        if ((around & (board.MaskL1Of(REPORTED) | wrapped)) == 0) {
            result.Matchs.assign(order.begin(), order.begin() + fill.Length);
            return result;
        }
    }

    // The shared fill written out for the tap, which runs it on every brick tapped: the kinds read
    // from the board's flat arrays, the visited cells a byte each on the stack (a byte store is
    // seen by the next read at once, where a bit set chains every test on the last write), the
    // queue (which is the group, in order) too.
    const std::span<const EItem> l1 = board.KindsL1();
    const int l2Length = board.L2Length();
    std::array<uint8_t, MAX_CELLS> seen{};
    std::array<int, MAX_CELLS> queue;
    int tail = 0;
    queue[static_cast<size_t>(tail++)] = seed;
    seen[static_cast<size_t>(seed)] = 1;
    for (int head = 0; head < tail; ++head) {
        const int cell = queue[static_cast<size_t>(head)];
        const int x = cell % width;
        // Right, left, up, down: the order of _directions.
        const int around[4] = {x == width - 1 ? -1 : cell + 1, x == 0 ? -1 : cell - 1, cell + width,
                               cell < width ? -1 : cell - width};
        for (const int n : around) {
            if (n < 0 || n >= length || seen[static_cast<size_t>(n)]) continue;
            seen[static_cast<size_t>(n)] = 1;
            if (n < l2Length && board.KindAtL2(n) == EItem::WRAP_JELLY) {
                if (!result.MatchEffectL2Items) result.MatchEffectL2Items.emplace();
                result.MatchEffectL2Items->push_back(n);
                continue;
            }
            const EItem k = l1[static_cast<size_t>(n)];
            if (k == kind) {
                queue[static_cast<size_t>(tail++)] = n;
            } else if (ReactsToMatch(k)) {
                result.MatchEffectItems.push_back(n);
            } else if (k == EItem::BUBBLE_MAKER) {
                result.BubbleMaker.push_back(n);
            }
        }
    }
    result.Matchs.assign(queue.begin(), queue.begin() + tail);
    return result;
}

TapRules::MatchColorFloodfillResult TapRules::_matchColorFloodfillGeneral(int seed) {
    MatchColorFloodfillResult result;
    _matchColorFloodfillReuse.Reset();
    _bubbleMakerReuse.Reset();
    const ItemPtr& tapped = _c.board->GetAtL1Index(seed);
    if (!tapped) return result;
    const EItem kind = tapped->ItemType;
    const int l2Length = _c.board->L2Length();

    _c.FloodFill(_matchColorFloodfillReuse, seed, [&](int n) {
        if (n < l2Length) {
            const ItemPtr& over = _c.board->GetAtL2Index(n);
            if (over && over->ItemType == EItem::WRAP_JELLY) {
                if (!result.MatchEffectL2Items) result.MatchEffectL2Items.emplace();
                result.MatchEffectL2Items->push_back(n);
                return false;
            }
        }
        const ItemPtr& it = _c.board->GetAtL1Index(n);
        if (!it) return false;
        const EItem k = it->ItemType;
        if (k == kind) return true;
        if (ReactsToMatch(k)) {
            result.MatchEffectItems.push_back(n);
        } else if (k == EItem::BUBBLE_MAKER) {
            _bubbleMakerReuse.Add(n);
        }
        return false;
    });

    result.Matchs = _matchColorFloodfillReuse.ToArray();
    result.BubbleMaker = _bubbleMakerReuse.ToArray();
    return result;
}

// ---- Hitting the surroundings

bool TapRules::HitAroundGroup(EItem itemType, std::span<const int> MatchEffectItemsL1,
                              const std::vector<int>* MatchEffectItemsL2, std::span<const int> matchs,
                              std::span<const int> bubbleMaker) {
    bool sound = false;
    for (const int cell : MatchEffectItemsL1) {
        const ItemPtr item = _c.board->GetAtL1Index(cell); // kept alive across its removal
        if (!item) continue;
        IMatchEffected* effected = item->AsMatchEffected();
        if (!effected) continue;
        const EffectResult r = effected->MatchExploded(itemType, cell);
        sound = ApplyHit(item, cell, r, EBoardLayer::LAYER1);
    }
    if (MatchEffectItemsL2) {
        for (const int cell : *MatchEffectItemsL2) {
            const ItemPtr jelly = _c.board->GetAtL2Index(cell);
            if (!jelly || jelly->ItemType != EItem::WRAP_JELLY) continue;
            IMatchEffected* effected = jelly->AsMatchEffected();
            if (!effected) continue;
            const EffectResult r = effected->MatchExploded(itemType, cell);
            sound = ApplyHit(jelly, cell, r, EBoardLayer::LAYER2);
        }
    }
    BeforeClearingCell(matchs);
    for (const int cell : bubbleMaker)
        _c.obstacles->BubbleMakerHit(cell);
    return sound;
}

bool TapRules::ApplyHit(const ItemPtr& item, int idx, EffectResult effect_result, EBoardLayer layer) {
    if (!effect_result.hit && !effect_result.destroyed) return false;
    if (!effect_result.destroyed) {
        const bool sound = PlayHitEffect(item, idx);
        _c.status->CountForGoal(item);
        return sound;
    }

    if (layer == EBoardLayer::LAYER1) BeforeClearingCell(idx);
    const bool sound = PlayDestroyedEffect(item, idx);
    const EItem kind = item->ItemType;
    if (!_c.status->CountForGoal(item) && kind != EItem::MULTI_HIT) item->Release();

    if (BoardItems::IsBigItem(kind)) {
        RemoveBigItem(idx, kind);
    } else if (kind == EItem::MULTI_HIT) {
        auto* multi = static_cast<MultiHitItem*>(item.get());
        const auto shared = multi->SharedData;
        for (const int cell : shared->Connected) {
            const ItemPtr part = _c.board->GetAt(layer, cell);
            auto* partMulti =
                part && part->ItemType == EItem::MULTI_HIT ? static_cast<MultiHitItem*>(part.get()) : nullptr;
            if (!partMulti || partMulti->SharedData != shared) continue;
            if (!part->IsReleased()) part->Release();
            _c.board->Insert(layer, cell, nullptr);
            _c.falling->MarkColumnOf(cell);
        }
    } else {
        _c.board->Insert(layer, idx, nullptr);
        _c.falling->MarkColumnOf(idx);
    }
    return sound;
}

bool TapRules::PlayHitEffect(const ItemPtr& item, int) {
    const EItem k = item->ItemType;
    if (isBig9(k)) {
        for (const Core::Vector2 p : static_cast<BigHit9Item&>(*item).LastHitedPos)
            PlayBig9GoalFrom(p);
        _c.Sounds().PlayRandom(SfxGroups::CansHit);
        return true;
    }
    if (isBig4Clrs(k)) {
        _c.Effects().PlayMagicStandHit(bigCentre(*item, CellWorldSize));
        _c.Sounds().Play(SfxClips::MagicStandHit);
        _c.Sounds().Play(SfxClips::BulbExploded);
        return true;
    }
    if (k == EItem::HIT_AND_RESCUE) {
        _c.Sounds().PlayRandom(SfxGroups::Parrot);
        return true;
    }
    return false;
}

bool TapRules::PlayDestroyedEffect(const ItemPtr& item, int idx) {
    const EItem k = item->ItemType;
    const Core::Vector2 centre = _c.CellCentre(idx);
    if (KindInRange(k, EItem::BALOON, EItem::BALOON_GREEN)) {
        _c.Effects().PlayBalloonExploded(centre);
        _c.Sounds().Play(SfxClips::BalloonPop);
        return true;
    }
    if (k == EItem::BOX) {
        _c.Effects().PlayBigWoodExploded(centre);
        _c.Sounds().Play(SfxClips::WhoodBoxBig);
        return true;
    }
    if (KindInRange(k, EItem::BOX_RED, EItem::BOX_GREEN)) {
        _c.Effects().PlayBigWoodExploded(centre, BoardItems::EItemToEColor(k));
        _c.Sounds().Play(SfxClips::WhoodBoxBig);
        return true;
    }
    if (isBig9(k)) {
        for (const Core::Vector2 p : static_cast<BigHit9Item&>(*item).LastHitedPos)
            PlayBig9GoalFrom(p);
        _c.Effects().PlayCansStandExploded(bigCentre(*item, CellWorldSize));
        _c.Sounds().Play(SfxClips::CansExploded);
        return true;
    }
    if (isBig4Clrs(k)) {
        _c.Effects().PlayMagicStandExploded(bigCentre(*item, CellWorldSize));
        _c.Sounds().Play(SfxClips::MagicStandExploded);
        _c.Sounds().Play(SfxClips::BulbExploded);
        return true;
    }
    if (isSandcastle(k)) {
        _c.Effects().PlaySandcastleExploded(bigCentre(*item, CellWorldSize));
        _c.Sounds().Play(SfxClips::CastleSandExploded);
        return true;
    }
    switch (k) {
    case EItem::BOX_METAL:
        _c.Effects().PlayBricksHited(centre);
        _c.Effects().PlayMetalBoxExploded(centre);
        _c.Sounds().Play(SfxClips::MetalBoxExploded);
        return true;
    case EItem::TWO_HITS:
        _c.Effects().PlayBulbExploded(centre);
        _c.Sounds().Play(SfxClips::BulbExploded);
        return true;
    case EItem::THREE_HITS:
        // Its sound does not stand in for the match sound.
        _c.Effects().PlayCoconutExploded(item->GetPosition() + Core::Vector2{0.5f * CellWorldSize, 0.f});
        _c.Sounds().Play(SfxClips::CoconutExploded);
        return false;
    case EItem::SPREAD:
        _c.Effects().PlaySpeardExplded(centre);
        _c.Sounds().Play(SfxClips::SpreadExploded);
        return true;
    case EItem::WRAP_JELLY:
        _c.Effects().PlayWrapJellyExploded(centre);
        _c.Sounds().Play(SfxClips::JelyWarpExploded);
        return true;
    case EItem::STRONG_FISH:
        _c.Effects().PlayStrongFishExplded(centre);
        _c.Sounds().Play(SfxClips::StrongFish);
        return true;
    case EItem::ON_OFF:
        _c.Effects().PlayOnOffExploded(centre);
        _c.Sounds().Play(SfxClips::OnOffOff);
        return true;
    case EItem::FALIING_AFTER_HITTING:
        _c.Effects().PlayFAHExploded(centre);
        _c.Sounds().Play(SfxClips::FallingAfterHitExploded);
        return true;
    case EItem::OPEN_CLOSE:
        _c.Effects().PlayOpenClodeExploded(centre);
        _c.Sounds().Play(SfxClips::OpenCloseExploded);
        return true;
    default:
        return false;
    }
}

void TapRules::PlayBig9GoalFrom(Core::Vector2 from) {
    _c.Effects().PlayBig9Goal(from);
}

// ---- Bubbles and jelly

void TapRules::BeforeClearingCell(int idx) {
    // Only layer 2 changes below: the board's reference stays good.
    const ItemPtr& item = _c.board->GetAtL1Index(idx);
    if (item) BeforeClearingItem(item, idx);
}

void TapRules::BeforeClearingCell(std::span<const int> idxs) {
    // With no spread item on the board and no bubble over it, nothing here can act: a whole group
    // need not be looked at cell by cell.
    const BoardItems& board = *_c.board;
    if (board.CountL1(EItem::SPREAD) == 0 && board.L2Length() <= MASK_CELLS &&
        board.MaskL2(EItem::BUBBLE) == 0)
        return;
    for (const int idx : idxs)
        BeforeClearingCell(idx);
}

void TapRules::BeforeClearingItem(const ItemPtr& item, int idx) {
    if (item->ItemType == EItem::SPREAD) _c.obstacles->SpreadItemCleared();
    if (_c.board->KindAtL2(idx) != EItem::BUBBLE || !BoardItems::isReleaseBubble(item->ItemType)) return;
    PopBubble(_c.board->GetAtL2Index(idx), idx);
}

void TapRules::PopBubble(const ItemPtr& bubble, int idx) {
    const ItemPtr popped = bubble; // the board's reference goes below
    if (!_c.status->CountForGoal(popped)) popped->Release();
    _c.Effects().PlayBubbles(_c.CellCentre(idx));
    _c.Sounds().Play(SfxClips::Bubble);
    _c.board->InsertL2(idx, nullptr);
}

// A bubble whose brick fell away from under it, over a cell that is never refilled, could never
// pop again, and the makers blow only the bubbles the goal still needs: a blast reaching such a
// cell pops it. Over a cell that refills, the bubble waits for the brick that will come.
void TapRules::PopStrandedBubble(int idx) {
    const ItemPtr& bubble = _c.board->GetAtL2Index(idx);
    if (!bubble || bubble->ItemType != EItem::BUBBLE || _c.board->GetAtL1Index(idx)) return;
    if (_c.obstacles->EmptyCellWillFill(idx)) return;
    PopBubble(bubble, idx);
}

// ---- 2 x 2 items

void TapRules::RemoveBigItem(int idx, EItem eitem) {
    using D = Direction;
    int base = -1;
    if (isBig9(eitem))
        base = ToInt(EItem::BIG_9_HIT_1);
    else if (isBig4Clrs(eitem))
        base = ToInt(EItem::BIG_4_CLRS_1);
    else if (isSandcastle(eitem))
        base = ToInt(EItem::SANDCASTLE_1);
    if (base < 0) {
        _c.ReportBug("_removeBig9Hit but worng item type");
        return;
    }
    static constexpr std::array<std::array<D, 3>, 4> others = {{
        {D::RIGHT, D::UP, D::RIGHTUP},         // part 1, lower-left
        {D::LEFT, D::LEFTUP, D::UP},           // part 2, lower-right
        {D::BOTTOM, D::RIGHTBOTTOM, D::RIGHT}, // part 3, upper-left
        {D::LEFTBOTTOM, D::BOTTOM, D::LEFT},   // part 4, upper-right
    }};
    const int part = ToInt(eitem) - base;
    for (const D d : others[static_cast<size_t>(part)]) {
        const int cell = Core::MatrixHelper::GetIndexAtDirection(WIDTH, idx, d);
        if (cell == Core::MatrixHelper::INVALID_IDX || cell >= _c.board->L1Length()) continue;
        _c.board->InsertL1(cell, nullptr);
        _c.falling->MarkColumnOf(cell);
    }
    _c.board->InsertL1(idx, nullptr);
    _c.falling->MarkColumnOf(idx);
}

// ---- Gathering a group into a booster

Core::Task TapRules::GatherIntoBooster(int clickedX, int clickedY, ItemPtr ItemClicked,
                                       std::vector<int> match_result, EItem boost) {
    LockToken hints = _c.PauseHints();
    LockToken touch = _c.LockTouch();
    LockToken winLose = _c.LockWinLose();
    LockToken falling = _c.LockFalling();

    _c.Sounds().Play(SfxClips::WhooshIn);
    // Every item of a brick kind is a ColoredBrick (the factory makes no other).
    static_cast<ColoredBrick&>(*ItemClicked).AddGlow();
    ItemClicked->SetSorting(ItemSortHelper::GATHERED);
    const Core::Vector2 destination = ItemClicked->GetPosition();

    GatheringList list(*this);
    std::vector<GatheredBrick>& gathered = *list;
    gathered.reserve(match_result.size());
    // Each brick takes its first step as it leaves its cell (inside the tap), the others one per
    // frame, side by side until the last has ended.
    const float firstDt = Core::Time::deltaTime();
    bool running = false;
    for (size_t i = 1; i < match_result.size(); ++i) {
        const int cell = match_result[i];
        ItemPtr brick = _c.board->GetAtL1Index(cell);
        if (!brick) continue;
        brick->SetSorting(ItemSortHelper::GATHERED);
        static_cast<ColoredBrick&>(*brick).AddGlow();
        const Core::Vector2 from = brick->GetPosition();
        _c.board->InsertL1(cell, nullptr);
        _c.falling->MarkColumnOf(cell);
        running |= gathered.emplace_back(std::move(brick), from, destination, 0.3f).Step(firstDt);
    }
    while (running) {
        co_await Core::NextFrame{};
        running = false;
        const float dt = Core::Time::deltaTime();
        for (GatheredBrick& g : gathered)
            running |= g.Step(dt);
    }

    _c.Sounds().Play(SfxClips::BoostCreate);
    for (const GatheredBrick& g : gathered) {
        if (!g.item->IsReleased()) g.item->Release();
    }

    // Something may have destroyed the tapped brick meanwhile; then no booster is made.
    int found = -1;
    const int clickedIdx = clickedY * WIDTH + clickedX;
    if (_c.board->GetAtL1Index(clickedIdx) == ItemClicked) {
        found = clickedIdx;
    } else {
        for (int row = 0; row <= clickedY; ++row) {
            const int cell = row * WIDTH + clickedX;
            if (_c.board->GetAtL1Index(cell) == ItemClicked) {
                found = cell;
                break;
            }
        }
    }
    if (found >= 0 && !ItemClicked->IsReleased()) {
        ItemClicked->Release();
        const int cx = found % WIDTH;
        const int cy = found / WIDTH;
        ItemPtr booster;
        if (boost == EItem::BOMB) {
            booster = _c.Provider().ProvideBomb(cx, cy);
        } else if (BoardItems::isColoredBall(boost)) {
            booster = _c.Provider().ProvideColorBall(cx, cy, BoardItems::EItemToEColor(boost));
        } else {
            booster = _c.Provider().ProvideRocket(cx, cy);
        }
        _c.board->InsertL1(found, booster);
        if (booster) _c.Effects().PlayBoostedCreated(*booster);
    }

    falling.Release();
    touch.Release();
    hints.Release();
    winLose.Release();
}

} // namespace Velbo
