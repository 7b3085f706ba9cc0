#pragma once
// A level in play for the rules' tests: a board written as text, the real frame loop at 1/60 s,
// headless visuals, recorded presentation, goals with counting slots and a move counter.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/testing/BoardText.h"
#include "board/testing/TestBoardEnv.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "gameplay/GameMove.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "gameplay/testing/GamePlayProbe.h"
#include "gameplay/testing/RecordingGamePresentation.h"

namespace Velbo::Testing {

using Probe = GamePlayProbe;

// A goals bar slot that only keeps its value.
struct TestGoalSlot final : IGoalSlot {
    int value = 0;
    int GoalValue() const override { return value; }
    void SetGoalValue(int v) override { value = v; }
};

// The component the rules' frame tasks run on.
class TestScreen final : public Core::Component {};

struct LevelSpec {
    std::string board;
    std::vector<Goal> goals;
    int moves = 20;
    ActiveClrs colors = [] {
        ActiveClrs c;
        c.RED = c.YELLOW = c.BLUE = c.GREEN = true;
        return c;
    }();
};

class GamePlayFixture : public ::testing::Test {
  protected:
    // Declared so that the screen node (and with it every frame task) goes first, then the rules,
    // then the board, then what the items need.
    Core::Engine engine;
    LevelSession session{1234};
    TestBoardEnv env;
    RecordingGamePresentation pres;
    BoardItems board;
    GoalsGame goals;
    GameMove moves;
    GamePlay gp;
    std::map<EGOAL, std::unique_ptr<TestGoalSlot>> slots;
    std::vector<int> shownMoves;
    std::unique_ptr<Core::Node> screenNode;
    TestScreen* screen = nullptr;

    void SetUp() override {
        env.Env.GameRandom = &session.GameRandom();
        screenNode = std::make_unique<Core::Node>("game");
        screen = screenNode->AddComponent<TestScreen>();
        engine.AddRoot(screenNode.get());
        session.Provider().SetItemFactory(&env.Factory);
        session.SetBugReport(env.Bug);
        board.SetBugReport(env.Bug);
        gp.SetPresentation(&pres, &pres, &pres);
    }

    void TearDown() override { screenNode.reset(); }

    // Builds the level and starts play. The board text must parse.
    void Start(const LevelSpec& levelSpec) {
        auto& data = session.Data();
        Level level;
        level.ActiveColors = levelSpec.colors;
        level.Moves = static_cast<uint8_t>(levelSpec.moves);
        level.Goals = levelSpec.goals;
        data.Level = level;
        data.Score = 0;

        const auto parsed = ParseBoard(levelSpec.board, env.Factory, board);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        session.Provider().Init(data.Level->ActiveColors);
        std::map<EGOAL, IGoalSlot*> ui;
        for (const Goal& g : data.Level->Goals) {
            auto& slot = slots[g.GoalType];
            slot = std::make_unique<TestGoalSlot>();
            slot->value = g.Count;
            ui[g.GoalType] = slot.get();
        }
        goals.Init(session, screen, ui, data.Level->Goals);
        moves.Init(session, [this](int m) { shownMoves.push_back(m); });
        gp.Init(session, screen, board, goals, moves);
        gp.StartPlayBoard();
    }
    void Start(std::string_view text) {
        LevelSpec levelSpec;
        levelSpec.board = std::string(text);
        Start(levelSpec);
    }

    void Frames(int n) { engine.RunFrames(n); }
    // Runs frames until the board is quiet, at most limit frames; answers the frames run.
    int Settle(int limit = 600) {
        int n = 0;
        do {
            engine.RunFrame();
            env.Presentation.FinishAnimations();
            ++n;
        } while (n < limit && !gp.IsQuiet());
        return n;
    }
    bool anyColumnMarked() {
        for (bool b : Probe::MarkedColumns(gp))
            if (b) return true;
        return false;
    }

    // A tap in the input step of the next frame, as the screen delivers it; runs that frame.
    void TapFrame(int x, int y) {
        engine.SetInputHook([this, x, y] { gp.BoardTouchedAt(x, y); });
        engine.RunFrame();
        engine.SetInputHook({});
    }

    // A tap now would be heard: a tap off the board is refused for being off the board, not for
    // work under way (and changes nothing either way).
    bool TapsHeard() { return gp.Tap(-1, -1).Refused != ERefusal::LOCKED; }

    std::string Text() const { return FormatBoard(board); }
    int Score() const { return session.Data().Score; }
    int MovesLeft() const { return session.Data().MovesLeft; }
    const ItemPtr& At(int x, int y) const { return board.GetAtL1Index(y * BOARD_WIDTH + x); }
    EItem KindAt(int x, int y) const {
        const ItemPtr& p = At(x, y);
        return p ? p->ItemType : EItem::NO_CELL;
    }
    int FallingCount() const { return gp.FallingCount(); }

    // Every visual in use belongs to an item on the board or falling: an item taken off the board
    // was released, and none was released twice.
    void ExpectEveryRemovedItemReleased() {
        int expected = 0;
        auto count = [&](const ItemPtr& p) {
            if (!p || p->IsReleased() || p->ItemType == EItem::NO_CELL) return;
            const EItem k = p->ItemType;
            // The four parts of a 2 x 2 item share one visual.
            if (BoardItems::IsBigItem(k) && k != EItem::BIG_9_HIT_1 && k != EItem::BIG_4_CLRS_1 &&
                k != EItem::SANDCASTLE_1)
                return;
            expected += 1;
            if (auto* brick = dynamic_cast<ColoredBrick*>(p.get()); brick && brick->HasGlow()) expected += 1;
        };
        for (int i = 0; i < board.L1Length(); ++i)
            count(board.GetAtL1Index(i));
        for (int i = 0; i < board.L2Length(); ++i)
            count(board.GetAtL2Index(i));
        for (const auto& list : Probe::FallingLists(gp))
            for (const auto& p : list)
                count(p);
        int occupied = 0;
        for (int k = 0; k < EVISUAL_KIND_COUNT; ++k)
            occupied += env.Pool.OccupiedCount(static_cast<EVisualKind>(k));
        EXPECT_EQ(occupied, expected) << "visuals in use do not match the items on the board:\n" << Text();
        for (const auto& bug : env.Bugs)
            EXPECT_NE(bug, "cell_release_2") << "an item was released twice";
    }
};

} // namespace Velbo::Testing
