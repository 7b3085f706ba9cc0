#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/layout/MBGameLayout.h"
#include "ui/fit/RTListeners.h"
#include "ui/fit/RTResizeInvoker.h"

namespace {

struct ScreenCase {
    const char* name;
    int w, h;
    float left, right, above, under;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutDistances : public ::testing::TestWithParam<ScreenCase> {
  protected:
    Core::Engine engine;
};

TEST_P(LayoutDistances, MeasureTheScreenBeyondEachSideOfTheBoard) {
    const ScreenCase& c = GetParam();
    Velbo::GameScreenLayout screen(&engine, c.w, c.h);
    const Velbo::MBGameLayout& l = screen.Layout();
    EXPECT_EQ(Velbo::MBGameLayout::Instance(), &l);
    EXPECT_NEAR(l.CellLeftToBoard, c.left, 1e-4f);
    EXPECT_NEAR(l.CellRightBoard, c.right, 1e-4f);
    EXPECT_NEAR(l.CellAboveBoard, c.above, 1e-4f);
    EXPECT_NEAR(l.CellUnderBoard, c.under, 1e-4f);
    // The whole board is on screen.
    EXPECT_GE(l.CellLeftToBoard, 0.f);
    EXPECT_GE(l.CellRightBoard, 0.f);
    EXPECT_GE(l.CellAboveBoard, 0.f);
    EXPECT_GE(l.CellUnderBoard, 0.f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutDistances,
    ::testing::Values(
        // Camera half height 10: a 9:16 screen is 11.25 x 20 world units; the width limits the
        // board (scale 10.85 / 9) and the board sits in the middle between the bars.
        ScreenCase{"portrait_540x960", 540, 960, 0.165899f, 0.165899f, 4.186344f, 3.403517f},
        ScreenCase{"portrait_1080x1920_same_shape", 1080, 1920, 0.165899f, 0.165899f, 4.186344f, 3.403517f},
        // 3:4: the height between the bars limits it.
        ScreenCase{"wide_600x800", 600, 800, 1.754781f, 1.754781f, 4.364410f, 3.315006f},
        ScreenCase{"tall_720x1600", 720, 1600, 0.209302f, 0.209302f, 6.360171f, 5.570062f}),
    [](const ::testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.name); });

TEST(GameLayout, FitsTheBoardFrameIntoTheReportedSize) {
    // Reported sizes straight into Resize: the width limits at 10 x 20, the height at 10 x 12.
    Core::Engine engine;
    Velbo::GameScreenLayout screen(&engine);
    Velbo::MBGameLayout& l = screen.Layout();
    struct Case {
        float w, h, scale, pos, topH, bottomH;
    };
    for (const Case& c : {Case{10.f, 20.f, 1.0666667f, -4.8f, 3.355526f, 2.5166445f},
                          Case{10.f, 12.f, 0.6364255f, -2.8639148f, 3.355526f, 2.5166445f}}) {
        l.Resize(c.w, c.h);
        EXPECT_NEAR(l.BoardContainer->localScale.x, c.scale, 1e-5f);
        EXPECT_NEAR(l.BoardContainer->localScale.y, c.scale, 1e-5f);
        EXPECT_NEAR(l.BoardContainer->localScale.z, c.scale, 1e-5f);
        EXPECT_NEAR(l.BoardContainer->localPosition.x, c.pos, 1e-5f);
        EXPECT_NEAR(l.BoardContainer->localPosition.y, c.pos, 1e-5f);
        // Top bar centred in its band at the top, bottom bar in its band at the bottom, the
        // middle area between them.
        EXPECT_NEAR(l.Top->localPosition.y, (c.h - c.topH) / 2.f, 1e-4f);
        EXPECT_NEAR(l.Bottom->localPosition.y, -c.h / 2.f + c.bottomH / 2.f, 1e-4f);
        EXPECT_NEAR(l.Mid->localPosition.y, (c.bottomH - c.topH) / 2.f, 1e-4f);
        EXPECT_NEAR(l.MidRect.Size({c.w, c.h}).y, c.h - c.topH - c.bottomH, 1e-4f);
        EXPECT_NEAR(l.BGRect.Min({c.w, c.h}).y, -c.h / 2.f + 0.2f * c.bottomH, 1e-4f);
        EXPECT_FLOAT_EQ(l.TopBG->localScale.x, c.w);
        EXPECT_FLOAT_EQ(l.TopBG->localScale.z, 0.f);
        // The board frame's world centre is the middle area's centre.
        const Core::Vector3 centre = l.Board->TransformPoint({4.5f, 4.5f, 0.f});
        EXPECT_NEAR(centre.x, l.Mid->position().x, 1e-4f);
        EXPECT_NEAR(centre.y, l.Mid->position().y, 1e-4f);
    }
}

TEST(GameLayout, CentringTheBoardMovesTheDistances) {
    Core::Engine engine;
    Velbo::GameScreenLayout screen(&engine);
    const Velbo::MBGameLayout& l = screen.Layout();
    const float left = l.CellLeftToBoard, right = l.CellRightBoard;
    const float above = l.CellAboveBoard, under = l.CellUnderBoard;
    // Two empty columns on the left, one empty row at the top: the frame moves -1 cell in x and
    // +0.5 cell in y.
    screen.CentreBoard([](int x, int y) { return x >= 2 && y <= 7; });
    EXPECT_NEAR(screen.Board().localPosition.x, -1.f, 1e-6f);
    EXPECT_NEAR(screen.Board().localPosition.y, 0.5f, 1e-6f);
    EXPECT_NEAR(l.CellLeftToBoard, left - 1.f, 1e-4f);
    EXPECT_NEAR(l.CellRightBoard, right + 1.f, 1e-4f);
    EXPECT_NEAR(l.CellAboveBoard, above - 0.5f, 1e-4f);
    EXPECT_NEAR(l.CellUnderBoard, under + 0.5f, 1e-4f);
    // No cell at all: not moved.
    screen.CentreBoard([](int, int) { return false; });
    EXPECT_EQ(screen.Board().localPosition, (Core::Vector3{0.f, 0.f, 0.f}));
    EXPECT_NEAR(l.CellLeftToBoard, left, 1e-4f);
}

TEST(GameLayout, FollowsANewScreenSize) {
    Core::Engine engine;
    Velbo::GameScreenLayout screen(&engine, 540, 960);
    screen.SetScreenSize(600, 800);
    EXPECT_NEAR(screen.Layout().CellLeftToBoard, 1.754781f, 1e-4f);
    EXPECT_NEAR(screen.Layout().CellAboveBoard, 4.364410f, 1e-4f);
}

// Notes what the layout looked like when a size reached it.
class LayoutProbe : public Velbo::UI::RTResizeInvoker::ABSMBListener {
  public:
    Velbo::MBGameLayout* layout = nullptr;
    std::vector<float> scaleSeen, aboveSeen;
    void Resize(float, float) override {
        scaleSeen.push_back(layout->BoardContainer->localScale.x);
        aboveSeen.push_back(layout->CellAboveBoard);
    }
};

TEST(GameLayout, TellsTheBackgroundChainsAfterEachLayout) {
    Core::Engine engine;
    Velbo::GameScreenLayout screen(&engine);
    Velbo::MBGameLayout& l = screen.Layout();
    l.BG->AddComponent<Core::RectTransform>();
    l.BGInvoker = l.BG->AddComponent<Velbo::UI::RTResizeInvoker>();
    Core::Node* bottomBG = l.Bottom->CreateChild("BottomBG");
    bottomBG->AddComponent<Core::RectTransform>();
    l.BottomBG = bottomBG->AddComponent<Velbo::UI::JustListener>();
    auto* bgProbe = l.BG->CreateChild("probe")->AddComponent<LayoutProbe>();
    auto* bottomProbe = bottomBG->CreateChild("probe")->AddComponent<LayoutProbe>();
    bgProbe->layout = bottomProbe->layout = &l;
    l.BGInvoker->Listeners = {bgProbe};
    l.BottomBG->Listeners = {bottomProbe};

    const float oldScale = l.BoardContainer->localScale.x;
    l.Resize(10.f, 12.f);
    // The background is told before the board is fitted, the bottom bar after the distances.
    ASSERT_EQ(bgProbe->scaleSeen.size(), 1u);
    EXPECT_FLOAT_EQ(bgProbe->scaleSeen[0], oldScale);
    ASSERT_EQ(bottomProbe->aboveSeen.size(), 1u);
    EXPECT_FLOAT_EQ(bottomProbe->scaleSeen[0], l.BoardContainer->localScale.x);
    EXPECT_FLOAT_EQ(bottomProbe->aboveSeen[0], l.CellAboveBoard);
}

TEST(GameLayout, WithoutACameraKeepsItsLastDistances) {
    Core::Node n("layout");
    auto* l = n.AddComponent<Velbo::MBGameLayout>();
    Core::Node board("board");
    l->Board = &board;
    l->CellAboveBoard = 2.5f;
    l->Resize(10.f, 20.f); // no camera on this thread, no nodes but the board: nothing breaks
    EXPECT_FLOAT_EQ(l->CellAboveBoard, 2.5f);
    EXPECT_EQ(Velbo::MBGameLayout::Instance(), l);
}

TEST(GameLayout, InstanceIsClearedWhenTheLayoutGoes) {
    {
        Velbo::GameScreenLayout screen;
        EXPECT_NE(Velbo::MBGameLayout::Instance(), nullptr);
    }
    EXPECT_EQ(Velbo::MBGameLayout::Instance(), nullptr);
}

} // namespace
