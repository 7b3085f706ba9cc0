// Entering the map: the play button coming alive, the stars of a win landing in the star chest,
// and the winning streak's marker, popup and play button in their order.
#include <algorithm>
#include <string>
#include <vector>

#include "core/widgets/Graphic.h"
#include "flow/map/MBPlayButton.h"
#include "flow/map/tests/MapFixture.h"

namespace Velbo::MapTest {
namespace {

using EState = MBStartGame::EState;

class MapEnter : public MapFixture {
  protected:
    // Adds each star's active flag as 0 or 1, so the sum is the number of star nodes switched on
    // at this moment.
    int StarsShown() const {
        int n = 0;
        for (Core::Node* s : map->StarsAnimation->Stars)
            n += s->activeSelf();
        return n;
    }
    // Frames until the play button leaves its rest size, or -1 within the limit.
    int FramesUntilSquash(int limit) {
        // The size is read before a frame is run, so a button already off its rest size answers 0
        // and costs no frame. A result of -1 means all `limit` readings found it at rest.
        for (int f = 0; f < limit; ++f) {
            if (!PlayAtRest()) return f;
            Frames(1);
        }
        return -1;
    }
};

TEST_F(MapEnter, WithoutStarsThePlayButtonComesAliveAfterOneSecond) {
    // From boot, after a loss or back from the settings: no stars from the game.
    Enter(0);
    EXPECT_TRUE(map->IsActive());
    EXPECT_TRUE(map->CanClickedPlay()) << "play may be pressed at once";
    EXPECT_EQ(map->BtnText->text, "Level 1");
    const int squash = FramesUntilSquash(2 * FPS);
    // One second from the enter flow's start, give or take the frame the flow resumes in.
    EXPECT_GE(squash, FPS - 2);
    // With FPS at 60 the accepted window is 58 to 62 frames.
    EXPECT_LE(squash, FPS + 2);
    // Two more seconds let the squash run out, so the checks below see the final clip count and
    // the button back at exactly its rest size.
    Seconds(2.f);
    EXPECT_EQ(Count("CanPlay"), 1);
    EXPECT_TRUE(PlayAtRest());
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_EQ(starChest.ReachedValue(), 0);
    EXPECT_EQ(map->PlayButton->Text->node()->localPosition.y, map->PlayButton->LabelRest().y);
}

TEST_F(MapEnter, PlayPressedInTheFirstSecondKeepsTheButtonStill) {
    Enter(0);
    Frames(10);
    Tap(map->PlayButton->Btn);
    ASSERT_TRUE(StartGameOpen());
    EXPECT_EQ(popups->StartGame->Title->text, "Level 1");
    // The tap came 10 frames in and took 2 more, so 120 further readings reach well past the
    // one-second mark at which the button would otherwise move.
    EXPECT_EQ(FramesUntilSquash(2 * FPS), -1) << "the button came alive under the pre-level popup";
    EXPECT_EQ(Count("CanPlay"), 0);
}

TEST_F(MapEnter, ThreeStarsAddThreeToTheStarChestOnePerLanding) {
    // The starts cover an empty chest, a partly filled one and one that reaches its goal of 30
    // before the third star lands.
    for (const int before : {0, 5, 28}) {
        SCOPED_TRACE("stars before " + std::to_string(before));
        records.StarsReached.SetValue(before);
        Enter(3);
        EXPECT_EQ(map->StarChestButton->TxtProgress->text, std::to_string(before) + "/30");
        EXPECT_FALSE(map->CanClickedPlay()) << "play is held while the stars fly";
        // Seeded with the value right after entry, so the loop only has to append changes. Two
        // stars counted in the same frame would leave a gap in the list and fail the comparison.
        std::vector<int> seen{starChest.ReachedValue()};
        std::vector<std::string> texts{map->StarChestButton->TxtProgress->text};
        int maxShown = 0;
        for (int f = 0; f < 4 * FPS; ++f) {
            maxShown = std::max(maxShown, StarsShown());
            Frames(1);
            if (starChest.ReachedValue() != seen.back()) {
                seen.push_back(starChest.ReachedValue());
                texts.push_back(map->StarChestButton->TxtProgress->text);
            }
        }
        std::vector<int> want;
        std::vector<std::string> wantTexts;
        // Builds the expected steps, with i = 0 as the starting value. From 28 they are 28, 29 and
        // 30; the third star gives min(30, 31) = 30 again and is skipped, since `seen` records
        // changes only.
        for (int i = 0; i <= 3; ++i) {
            const int v = std::min(30, before + i);
            if (!want.empty() && want.back() == v) continue;
            want.push_back(v);
            wantTexts.push_back(std::to_string(v) + "/30");
        }
        EXPECT_EQ(seen, want);
        EXPECT_EQ(texts, wantTexts);
        EXPECT_EQ(maxShown, 3);
        EXPECT_EQ(StarsShown(), 0);
        // The sound plays for each landing, even for the star that no longer raises a full chest.
        EXPECT_EQ(Count("StarHit"), 3);
        // Only the start of 28 expects shaking, as 28 + 3 = 31 reaches 30; the others end at 3 and
        // 8.
        EXPECT_EQ(map->StarChestButton->IsShaking(), before + 3 >= 30);
        EXPECT_TRUE(map->CanClickedPlay());
        // Hides the map so that the next round's Enter activates it afresh. The sound log is
        // emptied because Count runs over the whole log.
        map->node()->SetActive(false);
        sounds.clear();
    }
}

TEST_F(MapEnter, NewStreakStageShowsMarkerThenPopupThenPlay) {
    records.OpenedLevel.SetValue(60);
    streak.IsOpen = true;
    // Wins are added until the streak stands at stage 2, so the stage shown before this win is 1.
    while (streak.Stage() < 2)
        streak.LevelWon();
    Enter(3, true);
    EXPECT_EQ(map->PlayButton->ShownRbStage(), 1) << "the previous stage first";
    // The popup opens once the three stars have landed, from the previous stage.
    for (int f = 0; f < 5 * FPS && streakFrom.empty(); ++f)
        Frames(1);
    // Comparing the whole list checks both that the popup was asked for just once and that it was
    // given stage 1.
    ASSERT_EQ(streakFrom, std::vector<int>{1});
    // The chest starts at 0 in a fresh store, so 3 means every star had landed by then.
    EXPECT_EQ(starsAtStreakPopup, 3);
    EXPECT_EQ(map->PlayButton->ShownRbStage(), 1);
    Tap(map->PlayButton->Btn);
    EXPECT_FALSE(StartGameOpen()) << "play pressed under the streak popup";
    // Lets the waiting streakPopup task finish, which hands control back to the map's flow.
    streakOpen = false;
    // The play button's animation shows the new marker; only then may play be pressed.
    int frames = 0;
    for (; frames < 3 * FPS && !map->CanClickedPlay(); ++frames) {
        if (map->PlayButton->ShownRbStage() == 1) {
            EXPECT_FALSE(map->CanClickedPlay());
        }
        Frames(1);
    }
    EXPECT_TRUE(map->CanClickedPlay());
    EXPECT_EQ(map->PlayButton->ShownRbStage(), 2);
    EXPECT_TRUE(PlayAtRest());
    // At 60 frames a second this asks for more than 90 frames between the popup's closing and play
    // being accepted.
    EXPECT_GT(frames, static_cast<int>(1.5f * FPS)) << "play came back before the label shake ended";
    Tap(map->PlayButton->Btn);
    EXPECT_TRUE(StartGameOpen());
}

TEST_F(MapEnter, WinWithoutNewStagePlayPressableDuringTheButtonAnimation) {
    Enter(3);
    for (int f = 0; f < 4 * FPS && !map->CanClickedPlay(); ++f)
        Frames(1);
    ASSERT_TRUE(map->CanClickedPlay());
    // Play is already accepted here, so being off the rest size five frames later shows that the
    // animation does not block the tap.
    Frames(5);
    EXPECT_FALSE(PlayAtRest()) << "the button should be squashing now";
    Tap(map->PlayButton->Btn);
    EXPECT_TRUE(StartGameOpen());
    EXPECT_TRUE(streakFrom.empty());
}

TEST_F(MapEnter, LeavingMidFlightEndsTheFlowsAndTheNextEntryStartsClean) {
    Enter(3);
    Frames(50); // two stars out, none landed
    ASSERT_GT(StarsShown(), 0);
    map->AfterExit();
    map->node()->SetActive(false);
    EXPECT_FALSE(map->IsActive());
    // Kept as the baseline, so the later check is about stars added after leaving and not about an
    // assumed total.
    const int landed = starChest.ReachedValue();
    Enter(0);
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_EQ(map->StarsAnimation->InAnim(), 0);
    EXPECT_TRUE(PlayAtRest());
    // Gives any star still tied to the old flight time to land and change the chest.
    Seconds(3.f);
    EXPECT_EQ(starChest.ReachedValue(), landed) << "no star of the left flight lands later";
    EXPECT_TRUE(map->CanClickedPlay());
    Tap(map->PlayButton->Btn);
    EXPECT_TRUE(StartGameOpen());
}

TEST_F(MapEnter, StreakMarkerFollowsTheStage) {
    struct Case {
        // A closed streak expects marker 0 whatever its stage, as in the first case with stage 2.
        bool open;
        int stage;
        int shown;
    };
    for (const Case& c : {Case{false, 2, 0}, Case{true, 0, 0}, Case{true, 1, 1}, Case{true, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.open) + " stage " + std::to_string(c.stage));
        RoyalBlastFeature rb(store);
        // Open while the wins are added; the case's own open flag is set only after the stage is
        // reached.
        rb.IsOpen = true;
        while (rb.Stage() < c.stage)
            rb.LevelWon();
        rb.IsOpen = c.open;
        map->Streak = &rb;
        Enter(0);
        Frames(2);
        EXPECT_EQ(map->PlayButton->ShownRbStage(), c.shown);
        map->node()->SetActive(false);
        // The map holds a plain pointer, so it must go back to the fixture's streak before `rb`
        // goes out of scope.
        map->Streak = &streak;
        // Every case builds its streak on the same store, and the loop above can only raise a
        // stage. Without this reset, the case wanting stage 0 could start from the 2 left by the
        // one before it.
        store.SetInt(RoyalBlastFeature::KEY_STAGE, 0);
    }
}

} // namespace
} // namespace Velbo::MapTest
