#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/fit/MBScreenChangeReporter.h"
#include "ui/fit/MBScreenFitter.h"
#include "ui/fit/MBScreenPositioner.h"
#include "ui/tests/FitFixture.h"

namespace {

using FitTesting::ExpectNear;
using Velbo::UI::MBScreenChangeReporter;
using Velbo::UI::MBScreenFitter;
using Method = MBScreenFitter::EFIT_METHOD;
using Rel = MBScreenFitter::ERELATIVE_TO;

struct FitCase {
    const char* name;
    Method method;
    Rel rel;
    float rx, ry;
    bool stay;
    Core::Vector2 size; // own size delta
    Core::Vector2 want; // SCALE: world scale x, y (z = x); RECTTRANSFORM: size delta
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class Fitting : public ::testing::TestWithParam<FitCase> {};

// The reporter measures the whole 5 x 10 view. The fitter hangs under a parent scaled (2, 2, 4), so
// a fit by scale must divide by the parent's scale to reach its world scale.
TEST_P(Fitting, FitsToTheReportedArea) {
    const FitCase& c = GetParam();
    FitTesting::Screen screen;
    auto* reporter = screen.Child("reporter")->AddComponent<MBScreenChangeReporter>();
    Core::Node* parent = screen.Child("parent");
    parent->localScale = {2.f, 2.f, 4.f};
    Core::RectTransform* rt = screen.RectNode("fitted", c.size, parent);
    rt->node()->localScale = {7.f, 7.f, 7.f}; // whatever it was before
    auto* f = rt->node()->AddComponent<MBScreenFitter>();
    f->Reporter = reporter;
    f->FitMethod = c.method;
    f->RealtiveTo = c.rel;
    f->RatioX = c.rx;
    f->RatioY = c.ry;
    f->StayInScreen = c.stay;
    screen.Frame(); // fits when it starts
    if (c.method == Method::SCALE) {
        ExpectNear(rt->node()->lossyScale(), {c.want.x, c.want.y, c.want.x});
        ExpectNear(rt->sizeDelta, c.size, "size untouched");
    } else {
        ExpectNear(rt->sizeDelta, c.want);
        ExpectNear(rt->node()->localScale, {7.f, 7.f, 7.f}, "scale untouched");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, Fitting,
    ::testing::Values(
        // By scale: factors of the area over the own size.
        FitCase{"scale_width_and_height",
                Method::SCALE,
                Rel::WIDTH_AND_HEIGHT,
                0.5f,
                0.25f,
                true,
                {2, 4},
                {1.25f, 0.625f}},
        FitCase{"scale_width_and_height_has_no_limit",
                Method::SCALE,
                Rel::WIDTH_AND_HEIGHT,
                4,
                1,
                true,
                {2, 4},
                {10, 2.5f}},
        // Synced to the height on a narrow screen: 10 / 1 would be twice as wide as the area.
        FitCase{
            "scale_sync_w_to_h_stays_in_screen", Method::SCALE, Rel::SYNC_W_TO_H, 1, 1, true, {1, 1}, {5, 5}},
        // A wide object: 10 times its height would be 40 wide; it stops at the area's width.
        FitCase{"scale_sync_w_to_h_wide_object",
                Method::SCALE,
                Rel::SYNC_W_TO_H,
                1,
                1,
                true,
                {4, 1},
                {1.25f, 1.25f}},
        FitCase{"scale_sync_w_to_h_free", Method::SCALE, Rel::SYNC_W_TO_H, 1, 1, false, {1, 1}, {10, 10}},
        FitCase{"scale_sync_h_to_w", Method::SCALE, Rel::SYNC_H_TO_W, 0.5f, 9, true, {1, 1}, {2.5f, 2.5f}},
        // 3 x 5 / 1 = 15, but a 1 x 4 object fits only 2.5 times into the height.
        FitCase{"scale_sync_h_to_w_stays_in_screen",
                Method::SCALE,
                Rel::SYNC_H_TO_W,
                3,
                1,
                true,
                {1, 4},
                {2.5f, 2.5f}},
        FitCase{"scale_width_leaves_scale_one", Method::SCALE, Rel::WIDTH, 2, 2, true, {1, 1}, {1, 1}},
        FitCase{"scale_height_leaves_scale_one", Method::SCALE, Rel::HEIGHT, 2, 2, true, {1, 1}, {1, 1}},
        // By rectangle: sizes in world units.
        FitCase{"rect_width_and_height_clamped",
                Method::RECTTRANSFORM,
                Rel::WIDTH_AND_HEIGHT,
                0.5f,
                2,
                true,
                {1, 1},
                {2.5f, 10}},
        FitCase{"rect_width_and_height_free",
                Method::RECTTRANSFORM,
                Rel::WIDTH_AND_HEIGHT,
                0.5f,
                2,
                false,
                {1, 1},
                {2.5f, 20}},
        FitCase{"rect_sync_w_to_h_stays_in_screen",
                Method::RECTTRANSFORM,
                Rel::SYNC_W_TO_H,
                9,
                0.8f,
                true,
                {1, 1},
                {5, 5}},
        FitCase{
            "rect_sync_w_to_h_free", Method::RECTTRANSFORM, Rel::SYNC_W_TO_H, 9, 0.8f, false, {1, 1}, {8, 8}},
        FitCase{
            "rect_sync_h_to_w", Method::RECTTRANSFORM, Rel::SYNC_H_TO_W, 0.5f, 9, true, {1, 1}, {2.5f, 2.5f}},
        FitCase{"rect_width_is_zero", Method::RECTTRANSFORM, Rel::WIDTH, 1, 1, true, {3, 3}, {0, 0}}),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

struct FitterScene {
    FitTesting::Screen screen;
    MBScreenChangeReporter* reporter = screen.Child("reporter")->AddComponent<MBScreenChangeReporter>();
    Core::RectTransform* rt = screen.RectNode("fitted", {2, 4});
    MBScreenFitter* fitter = [this] {
        auto* f = rt->node()->AddComponent<MBScreenFitter>();
        f->Reporter = reporter;
        f->RealtiveTo = Rel::WIDTH_AND_HEIGHT;
        reporter->AddListener(*f);
        return f;
    }();
};

TEST(ScreenFitter, ScaleModeFitsAgainWhenItsOwnSizeChanges) {
    FitterScene s;
    s.screen.Frame();
    ExpectNear(s.rt->node()->lossyScale(), {2.5f, 2.5f, 2.5f});
    s.rt->sizeDelta = {5, 5};
    s.screen.Frame();
    ExpectNear(s.rt->node()->lossyScale(), {1, 2, 1});
    // A change below the comparison's tolerance is no change.
    s.rt->node()->localScale = {3, 3, 3};
    s.rt->sizeDelta = {5.000001f, 5};
    s.screen.Frame();
    ExpectNear(s.rt->node()->localScale, {3, 3, 3});
    // An empty rectangle has no scale that fits it: left alone rather than infinite.
    s.rt->sizeDelta = {0, 5};
    s.screen.Frame();
    ExpectNear(s.rt->node()->localScale, {3, 3, 3});
}

TEST(ScreenFitter, RectModeFollowsTheScreenNotItsOwnSize) {
    FitterScene s;
    s.fitter->FitMethod = Method::RECTTRANSFORM;
    s.fitter->RatioX = s.fitter->RatioY = 0.5f;
    s.screen.Frame();
    ExpectNear(s.rt->sizeDelta, {2.5f, 5});
    s.rt->sizeDelta = {1, 1};
    s.screen.Frame();
    ExpectNear(s.rt->sizeDelta, {1, 1}, "own size changes are not refitted");
    s.screen.cam->SetScreenSize(1000, 1000); // 10 x 10
    s.screen.Frame();
    ExpectNear(s.rt->sizeDelta, {5, 5});
}

TEST(ScreenPositioner, PlacesAtFractionsOfTheAreaKeepingItsDepth) {
    FitTesting::Screen screen;
    auto* reporter = screen.Child("reporter")->AddComponent<MBScreenChangeReporter>();
    Core::Node* parent = screen.Child("parent");
    parent->localPosition = {10, 10, 1};
    parent->localScale = {2, 2, 2};
    Core::Node* n = screen.Child("placed", parent);
    n->localPosition.z = 1.5f; // world z 4
    auto* p = n->AddComponent<Velbo::UI::MBScreenPositioner>();
    p->Reporter = reporter;
    p->RationFromLeft = 0.25f;
    p->RationFromBottom = 0.75f;
    reporter->AddListener(*p);
    screen.Frame();
    // Area 5 x 10 from (-1.5, -3).
    ExpectNear(n->position(), {-0.25f, 4.5f, 4});
    screen.cam->SetScreenSize(1000, 1000); // 10 x 10 from (-4, -3)
    screen.Frame();
    ExpectNear(n->position(), {-1.5f, 4.5f, 4});
}

} // namespace
