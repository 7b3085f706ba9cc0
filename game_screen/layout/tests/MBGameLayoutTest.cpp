#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/Enums.h"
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

// Every window shape a desktop player can pick: the board frame lies on screen between the bars,
// the bars stay a sensible share of the screen, and the board keeps most of the smaller side.
struct WindowShape {
    const char* name;
    int w, h;
};
void PrintTo(const WindowShape& c, std::ostream* os) {
    *os << c.name;
}

class LayoutWindowShapes : public ::testing::TestWithParam<WindowShape> {
  protected:
    Core::Engine engine;
};

TEST_P(LayoutWindowShapes, BoardStaysLargeAndClearOfTheBars) {
    const WindowShape& c = GetParam();
    Velbo::GameScreenLayout screen(&engine, c.w, c.h);
    const Velbo::MBGameLayout& l = screen.Layout();
    const Core::Vector2 view = screen.Camera().ViewSize();
    const float pxPerUnit = static_cast<float>(c.h) / view.y;

    // Bars' heights as the laid-out middle area leaves them.
    const float midH = l.MidRect.Size(l.Size()).y;
    const float midBottom = l.Mid->position().y - midH / 2.f, midTop = l.Mid->position().y + midH / 2.f;
    const float bottomH = midBottom + view.y / 2.f, topH = view.y / 2.f - midTop;
    const float shorter = std::min(view.x, view.y);
    EXPECT_GE(topH, 0.12f * shorter);
    EXPECT_LE(topH, 0.36f * shorter);
    EXPECT_GE(bottomH, 0.09f * shorter);
    EXPECT_LE(bottomH, 0.27f * shorter);
    EXPECT_LE(topH + bottomH, 0.45f * view.y);
    // The booster buttons (0.17 of the bar width) fit into the bottom bar and stay tappable.
    const float barW = Velbo::MBGameLayout::BarWidth(view.x, view.y);
    EXPECT_LE(0.17f * barW, bottomH);
    EXPECT_GE(0.17f * barW * pxPerUnit, 44.f);

    // The board frame inside the window and inside the middle area.
    const float side = Velbo::CELL_WORLD_SIZE * static_cast<float>(Velbo::BOARD_WIDTH);
    const Core::Vector3 bl = l.Board->TransformPoint({0.f, 0.f, 0.f});
    const Core::Vector3 tr = l.Board->TransformPoint({side, side, 0.f});
    EXPECT_GE(bl.x, -view.x / 2.f);
    EXPECT_LE(tr.x, view.x / 2.f);
    EXPECT_GE(bl.y, midBottom - 1e-4f);
    EXPECT_LE(tr.y, midTop + 1e-4f);
    for (float d : {l.CellLeftToBoard, l.CellRightBoard, l.CellAboveBoard, l.CellUnderBoard})
        EXPECT_GE(d, 0.f);
    // As large as the room allows: it touches the width or the middle's height (less the margin).
    const float boardSide = tr.x - bl.x;
    const float margin = 0.4f * Velbo::CELL_WORLD_SIZE;
    EXPECT_NEAR(boardSide, std::min(view.x - margin, midH - margin), 1e-3f);
    EXPECT_GE(boardSide, 0.5f * shorter);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayoutWindowShapes,
    ::testing::Values(WindowShape{"phone_540x960", 540, 960}, WindowShape{"phone_1080x1920", 1080, 1920},
                      WindowShape{"tall_phone_720x1600", 720, 1600}, WindowShape{"tablet_600x800", 600, 800},
                      WindowShape{"square_800x800", 800, 800}, WindowShape{"landscape_1000x700", 1000, 700},
                      WindowShape{"landscape_1920x1080", 1920, 1080},
                      WindowShape{"ultrawide_2560x800", 2560, 800}, WindowShape{"narrow_360x1200", 360, 1200},
                      WindowShape{"small_landscape_640x480", 640, 480}),
    [](const ::testing::TestParamInfo<WindowShape>& i) { return std::string(i.param.name); });

TEST(GameLayout, BarsFollowTheWidthOnlyUpToTheWidestPortraitShape) {
    // Up to 3:4 the bars span the width as on a phone; wider screens size them as a 3:4 screen of
    // the same height would.
    struct Case {
        float w, h, barW;
    };
    for (const Case& c : {Case{10.f, 20.f, 10.f}, Case{15.f, 20.f, 15.f}, Case{20.f, 20.f, 15.f},
                          Case{30.f, 20.f, 15.f}, Case{5.f, 20.f, 5.f}})
        EXPECT_FLOAT_EQ(Velbo::MBGameLayout::BarWidth(c.w, c.h), c.barW) << c.w << "x" << c.h;
    Core::Engine engine;
    Velbo::GameScreenLayout screen(&engine);
    Velbo::MBGameLayout& l = screen.Layout();
    l.Resize(30.f, 20.f);
    EXPECT_NEAR(l.MidRect.Size(l.Size()).y, 20.f - 1.75f * l.TopBGRatio * 15.f, 1e-4f);
    EXPECT_FLOAT_EQ(l.TopBG->localScale.x, 30.f);
    EXPECT_FLOAT_EQ(l.TopBG->localScale.y, 15.f);
}

TEST(GameLayout, FitsTheBoardFrameIntoTheReportedSize) {
    // Reported sizes straight into Resize: the width limits at 10 x 20, the height at 10 x 12
    // (wider than 3:4, so its bars are sized from a bar width of 0.75 x 12 = 9).
    Core::Engine engine;
    Velbo::GameScreenLayout screen(&engine);
    Velbo::MBGameLayout& l = screen.Layout();
    struct Case {
        float w, h, scale, pos, topH, bottomH;
    };
    for (const Case& c : {Case{10.f, 20.f, 1.0666667f, -4.8f, 3.355526f, 2.5166445f},
                          Case{10.f, 12.f, 0.7016718f, -3.1575233f, 3.0199734f, 2.2649800f}}) {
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

// A live screen: when the back end gives the camera a new pixel size, the next frame lays the
// screen out for it once (as a screen built at that size would be), keeps the level's centring,
// and tells the screen; frames at an unchanged size tell nobody.
TEST(GameLayout, FollowsTheCameraIntoANewSizeOnceAndKeepsTheCentring) {
    Core::Engine engine;
    Velbo::GameScreenLayout screen(&engine, 540, 960);
    std::vector<Core::Vector2Int> told;
    screen.OnResized = [&](int w, int h) { told.push_back({w, h}); };
    screen.CentreBoard([](int x, int) { return x >= 2; }); // two empty columns on the left
    const Core::Vector3 centred = screen.Board().localPosition;
    engine.RunFrames(3);
    EXPECT_TRUE(told.empty());
    screen.Camera().SetScreenSize(600, 800);
    engine.RunFrames(3);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], (Core::Vector2Int{600, 800}));
    EXPECT_EQ(screen.ScreenSize(), (Core::Vector2Int{600, 800}));
    EXPECT_EQ(screen.Board().localPosition, centred);
    Velbo::GameScreenLayout fresh(&engine, 600, 800);
    fresh.CentreBoard([](int x, int) { return x >= 2; });
    EXPECT_NEAR(screen.Layout().CellLeftToBoard, fresh.Layout().CellLeftToBoard, 1e-4f);
    EXPECT_NEAR(screen.Layout().CellAboveBoard, fresh.Layout().CellAboveBoard, 1e-4f);
    EXPECT_EQ(screen.Layout().BoardContainer->localScale, fresh.Layout().BoardContainer->localScale);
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
