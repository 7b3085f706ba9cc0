/*
 * Checks what area the reporter measures and when it tells its listeners. The parameterised cases
 * set insets and a banner height, then ask for the data directly, without running a frame. The
 * notification test instead drives frames: the first ones let the reporter remember the starting
 * pixel size, and later size changes must reach the listeners through Recorder, whose shared log
 * shows the order of the calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/fit/MBScreenChangeReporter.h"
#include "ui/fit/MBScreenFitter.h"
#include "ui/fit/MBScreenPositioner.h"
#include "ui/tests/FitFixture.h"

namespace {

using FitTesting::ExpectNear;
using Velbo::UI::MBScreenChangeReporter;
using Velbo::UI::MBScreenFitter;
using Rect = MBScreenChangeReporter::ESreenRect;

// Records every report, into a log shared by several listeners.
class Recorder : public MBScreenChangeReporter::Reportered {
  public:
    // Not owned; when null, a report is kept only in got.
    std::vector<std::string>* log = nullptr;
    std::vector<MBScreenChangeReporter::EventData> got;
    void ScreenChanged(const MBScreenChangeReporter::EventData& data) override {
        got.push_back(data);
        if (log) log->push_back(node()->name());
    }
};

struct MeasureCase {
    const char* name;
    Rect rect;
    float shiftBottom, shiftLeft;
    std::optional<float> banner; // installed banner height; none: the default of 50
    Core::Vector2 size, bottomLeft;
};
void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class ReporterMeasures : public ::testing::TestWithParam<MeasureCase> {};

// The view is 5 x 10 units around (1, 2): corners (-1.5, -3) and (3.5, 7); a pixel is 0.01 unit.
TEST_P(ReporterMeasures, TheVisibleAreaLessItsInsets) {
    const MeasureCase& c = GetParam();
    FitTesting::Screen screen;
    // The lambda holds its own copy of the height, so the installed source does not refer back to
    // the test parameter.
    if (c.banner) Velbo::UI::SetBannerHeightSource([h = *c.banner] { return h; });
    Core::Node* n = screen.Child("reporter");
    n->localPosition.z = 4.f;
    auto* r = n->AddComponent<MBScreenChangeReporter>();
    r->ScreenRect = c.rect;
    r->ShiftScreenBottomY = c.shiftBottom;
    r->ShiftScreenLeftXScreen = c.shiftLeft;
    const MBScreenChangeReporter::EventData d = r->GetData();
    ExpectNear(d.WorldSize, c.size, "size");
    ExpectNear(d.WorldBottomLeft, c.bottomLeft, "bottom left");
}

// Insets are pixels turned into units at 0.01 each. For "insets", 100 px from below and 50 px from
// the left give a size of (5 - 0.5, 10 - 1) = (4.5, 9) and a corner of (-1.5 + 0.5, -3 + 1) = (-1,
// -2). A counted banner adds to the bottom inset: 50 px more makes the height 8.5 and the corner's
// y -1.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, ReporterMeasures,
    ::testing::Values(
        MeasureCase{"full", Rect::FULL, 0, 0, {}, {5, 10}, {-1.5f, -3}},
        // The banner inset only counts for the visible rectangle.
        MeasureCase{"full_ignores_banner", Rect::FULL, 0, 0, 80.f, {5, 10}, {-1.5f, -3}},
        // Default banner of 50 px: the bottom rises by 0.5 and the height shrinks by 0.5.
        MeasureCase{"visible_default_banner", Rect::VISIBLE, 0, 0, {}, {5, 9.5f}, {-1.5f, -2.5f}},
        MeasureCase{"visible_installed_banner", Rect::VISIBLE, 0, 0, 120.f, {5, 8.8f}, {-1.5f, -1.8f}},
        MeasureCase{"insets", Rect::FULL, 100, 50, {}, {4.5f, 9}, {-1, -2}},
        MeasureCase{"insets_and_banner", Rect::VISIBLE, 100, 50, 50.f, {4.5f, 8.5f}, {-1, -1.5f}}),
    [](const ::testing::TestParamInfo<MeasureCase>& i) { return std::string(i.param.name); });

TEST(ScreenReporter, NotifiesEveryListenerOnceInOrderOnlyWhenThePixelSizeChanges) {
    FitTesting::Screen screen;
    std::vector<std::string> log;
    auto* r = screen.Child("reporter")->AddComponent<MBScreenChangeReporter>();
    auto* a = screen.Child("a")->AddComponent<Recorder>();
    // Owned by the test itself so that it can be destroyed halfway through, while the reporter
    // still lives.
    auto bNode = std::make_unique<Core::Node>("b");
    bNode->SetParent(&screen.Root());
    auto* b = bNode->AddComponent<Recorder>();
    a->log = b->log = &log;
    // Registered in the reverse of their creation order, so the log can tell the order of
    // registration from that of the nodes.
    r->AddListener(*b);
    r->AddListener(*a);
    screen.Frame(3);
    EXPECT_TRUE(log.empty()) << "the size at start is remembered without a report";
    EXPECT_EQ(r->last_screen_width, 500);
    EXPECT_EQ(r->last_screen_height, 1000);

    screen.cam->SetScreenSize(1000, 500); // rotated
    screen.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    ASSERT_EQ(a->got.size(), 1u);
    // 20 x 10 units around (1, 2).
    ExpectNear(a->got[0].WorldSize, {20, 10});
    // The view stays 10 units high, so 500 px makes a pixel 0.02 units and 1000 px of width 20
    // units; half of that to the left of the centre is 1 - 10 = -9.
    ExpectNear(a->got[0].WorldBottomLeft, {-9, -3});
    EXPECT_EQ(r->last_screen_width, 1000);

    screen.Frame(2);
    EXPECT_EQ(log.size(), 2u) << "an unchanged size notifies nobody";

    // Only the height changes; the destroyed listener is skipped.
    bNode.reset();
    // Destroying the node must also take its recorder out of the list, or the next report would
    // call through a dangling pointer.
    EXPECT_EQ(r->Listeners(), (std::vector<MBScreenChangeReporter::Reportered*>{a}));
    log.clear();
    screen.cam->SetScreenSize(1000, 600);
    screen.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

} // namespace
