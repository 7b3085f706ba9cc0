// The level path (what each node shows, scrolling by wheel and drag), the flag's swing and the
// test panel's access code setting.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/widgets/Graphic.h"
#include "flow/map/MBFlag.h"
#include "flow/map/MBMapPath.h"
#include "flow/map/MBPlayButton.h"
#include "flow/map/tests/MapFixture.h"
#include "level/AppSettings.h"

namespace Velbo::MapTest {
namespace {

class MapPath : public MapFixture {
  protected:
    MBMapPath* path() const { return map->Path; }
    std::string SpriteOf(int level) const {
        Core::Node* n = path()->NodeOf(level);
        return n ? n->GetComponent<Core::UIImage>()->sprite : "";
    }
    // A finger down at a screen point, moved by dy pixels over a few frames, and lifted.
    // Answers the scroll just before the finger is lifted.
    float Drag(Core::Vector2 at, float dy, int steps = 6) {
        engine.input().PointerDown(at);
        platform.RunFrame();
        for (int i = 1; i <= steps; ++i) {
            engine.input().PointerMove({at.x, at.y + dy * static_cast<float>(i) / steps});
            platform.RunFrame();
        }
        const float held = path()->Scroll();
        engine.input().PointerUp({at.x, at.y + dy});
        platform.RunFrame();
        return held;
    }
};

TEST_F(MapPath, NodesShowFinishedCurrentAndLockedLevels) {
    records.OpenedLevel.SetValue(25);
    Enter(0);
    EXPECT_EQ(path()->LevelCount(), 55);
    const std::vector<int> inView = path()->LevelsInView();
    ASSERT_FALSE(inView.empty());
    EXPECT_NE(std::find(inView.begin(), inView.end(), 25), inView.end()) << "the opened level is in view";
    EXPECT_EQ(SpriteOf(24), "Map.NodeWon");
    EXPECT_EQ(SpriteOf(25), "Map.NodeCurrent");
    EXPECT_EQ(SpriteOf(26), "Map.NodeAhead");
    EXPECT_TRUE(path()->NodeOf(24)->Find("Stars")->activeSelf());
    EXPECT_FALSE(path()->NodeOf(25)->Find("Stars")->activeSelf());
    EXPECT_EQ(path()->NodeOf(26)->Find("Label")->GetComponent<Core::Text>()->text, "26");
    // The opened node sits in the view, above the play button.
    const float y = path()->NodeOf(25)->position().y;
    EXPECT_GT(y, map->PlayButton->node()->position().y + 100.f);
    EXPECT_LT(y, 480.f - 128.f);
    // Successive levels climb and wind from side to side.
    float left = 0.f, right = 0.f;
    for (int l = 2; l <= 55; ++l) {
        EXPECT_GT(path()->LevelPosition(l).y, path()->LevelPosition(l - 1).y);
        left = std::min(left, path()->LevelPosition(l).x);
        right = std::max(right, path()->LevelPosition(l).x);
    }
    EXPECT_LT(left, path()->CentreX - 0.6f * path()->Amplitude);
    EXPECT_GT(right, path()->CentreX + 0.6f * path()->Amplitude);
    // The nodes keep clear of the chest buttons at the left.
    Core::Vector3 corners[4];
    map->StarChestButton->node()->GetComponent<Core::RectTransform>()->GetWorldCorners(corners);
    for (int l = 1; l <= 55; ++l) {
        path()->CenterOn(l);
        for (int v : path()->LevelsInView()) {
            Core::Vector3 node[4];
            path()->NodeOf(v)->GetComponent<Core::RectTransform>()->GetWorldCorners(node);
            EXPECT_GT(node[0].x, corners[2].x) << "level " << v;
        }
    }
}

TEST_F(MapPath, WheelAndDragScrollWithinTheLevels) {
    records.OpenedLevel.SetValue(10);
    Enter(0);
    const float start = path()->Scroll();
    engine.input().Wheel(2.f);
    Frames(1);
    EXPECT_FLOAT_EQ(path()->Scroll(), start + 2.f * path()->WheelStep) << "wheel up shows later levels";
    engine.input().Wheel(-1000.f);
    Frames(1);
    EXPECT_EQ(path()->Scroll(), 0.f);
    EXPECT_NE(path()->NodeOf(1), nullptr);
    engine.input().Wheel(1000.f);
    Frames(1);
    EXPECT_EQ(path()->Scroll(), path()->MaxScroll());
    EXPECT_NE(path()->NodeOf(path()->LevelCount()), nullptr);
    EXPECT_EQ(path()->NodeOf(1), nullptr);

    // A drag on the path: the levels follow the finger (down shows later levels).
    path()->SetScroll(400.f);
    EXPECT_NEAR(Drag({270.f, 520.f}, -150.f), 550.f, 0.5f);
    Frames(30);
    EXPECT_GT(path()->Scroll(), 550.f) << "a released drag glides on";
    const float glided = path()->Scroll();
    Frames(2 * FPS);
    EXPECT_NEAR(path()->Scroll(), glided, 60.f) << "and slows down";

    // A drag that begins on a button scrolls nothing.
    const float before = path()->Scroll();
    const Core::Vector3 p = map->PlayButton->node()->position();
    Drag({p.x + 270.f, p.y + 480.f}, 150.f);
    EXPECT_EQ(path()->Scroll(), before);
}

TEST_F(MapPath, KeysScrollALevelAPageOrToTheEnds) {
    records.OpenedLevel.SetValue(20);
    Enter(0);
    const float page = map->node()->GetComponent<Core::RectTransform>()->rect().height * 0.8f;
    struct Case {
        Core::NavKey key;
        float from;
        float to; // < 0: the end
    };
    for (const Case& c :
         {Case{Core::NavKey::Up, 500.f, 500.f + path()->Spacing},
          Case{Core::NavKey::Down, 500.f, 500.f - path()->Spacing},
          Case{Core::NavKey::PageUp, 500.f, 500.f + page}, Case{Core::NavKey::PageDown, 900.f, 900.f - page},
          Case{Core::NavKey::Home, 900.f, 0.f}, Case{Core::NavKey::End, 100.f, -1.f},
          Case{Core::NavKey::Down, 50.f, 0.f}}) {
        SCOPED_TRACE(Core::NavKeyName(c.key));
        path()->SetScroll(c.from);
        engine.input().Key(c.key);
        Frames(1);
        EXPECT_NEAR(path()->Scroll(), c.to < 0.f ? path()->MaxScroll() : c.to, 0.01f);
    }
}

TEST_F(MapPath, NoScrollingUnderAPopup) {
    Enter(0);
    // The pre-level popup, and any other popup shown over the map.
    for (Core::Node* shown : {popups->StartGame->node(), popups->node()->children().back()}) {
        path()->SetScroll(300.f);
        if (shown == popups->StartGame->node())
            Tap(map->PlayButton->Btn);
        else
            shown->SetActive(true);
        ASSERT_TRUE(shown->activeSelf());
        engine.input().Wheel(3.f);
        Frames(1);
        Drag({270.f, 520.f}, -150.f);
        EXPECT_EQ(path()->Scroll(), 300.f) << shown->name();
        shown->SetActive(false);
    }
    engine.input().Wheel(1.f);
    Frames(1);
    EXPECT_EQ(path()->Scroll(), 300.f + path()->WheelStep) << "scrolls again once the popups are gone";
}

TEST_F(MapPath, ATallerViewShowsMoreLevels) {
    records.OpenedLevel.SetValue(20);
    Enter(0);
    const size_t before = path()->LevelsInView().size();
    Core::SyncLayout(engine);
    const float aboveBottom = map->PlayButton->node()->position().y + 480.f;
    screen->GetComponent<Core::RectTransform>()->sizeDelta = {540.f, 1400.f};
    Frames(2);
    EXPECT_GT(path()->LevelsInView().size(), before);
    // The bars follow the screen's edges (laid out as a back end does before drawing).
    Core::SyncLayout(engine);
    EXPECT_NEAR(map->PlayButton->node()->position().y, -700.f + aboveBottom, 0.5f);
}

// A resized window keeps the player's place: the level near the view's middle stays at the same
// height of the view, whether the map was just entered or scrolled by hand, and the ends still hold.
TEST_F(MapPath, AResizedViewKeepsTheLevelInItsMiddleWhereItWas) {
    records.OpenedLevel.SetValue(20);
    Enter(0);
    auto* rt = screen->GetComponent<Core::RectTransform>();
    // The level's height in the view, 0 at its bottom edge and 1 at its top.
    auto heightInView = [&](int level) {
        Core::SyncLayout(engine);
        Core::Vector3 view[4];
        map->Path->Viewport->GetWorldCorners(view);
        Core::Node* n = path()->NodeOf(level);
        EXPECT_NE(n, nullptr) << "level " << level << " is out of view";
        return n ? (n->position().y - view[0].y) / (view[1].y - view[0].y) : -1.f;
    };
    auto resize = [&](float w, float h) {
        rt->sizeDelta = {w, h};
        Frames(2);
    };
    const float entered = heightInView(20);
    for (const auto& [w, h] : {std::pair{540.f, 1400.f}, std::pair{1150.f, 720.f}, std::pair{540.f, 960.f}}) {
        resize(w, h);
        SCOPED_TRACE(std::to_string(int(w)) + "x" + std::to_string(int(h)));
        const float view = path()->Viewport->rect().height;
        // The same point of the view, to within a pixel.
        EXPECT_NEAR(heightInView(20), entered, 1.f / view);
    }
    // Scrolled by hand to later levels: the level near the middle then stays.
    engine.input().Wheel(4.f);
    Frames(1);
    const std::vector<int> shown = path()->LevelsInView();
    const int middle = shown[shown.size() / 2];
    const float before = heightInView(middle), taller = path()->Viewport->rect().height;
    resize(1150.f, 720.f);
    const float shorter = path()->Viewport->rect().height;
    const float kept = heightInView(middle);
    // The focus is a little below the middle; a level elsewhere moves by its distance from it.
    const float focus = 0.42f;
    EXPECT_NEAR(kept - focus, (before - focus) * taller / shorter, 2.f / shorter);
    // At the bottom end a taller view cannot scroll below level 1.
    path()->SetScroll(0.f);
    resize(540.f, 1400.f);
    EXPECT_EQ(path()->Scroll(), 0.f);
}

TEST(MapFlag, EachSwingGoesToTheOtherSideNarrower) {
    Core::Engine engine;
    Velbo::Headless::HeadlessPlatform platform{100, 100};
    Core::Node root{"flag"};
    engine.AddRoot(&root);
    platform.Attach(engine);
    auto* flag = root.AddComponent<MBFlag>();
    flag->MoveTime = 0.5f;
    flag->Play();
    std::vector<float> turns;
    float prev = root.localRotation, dir = 0.f;
    for (int f = 0; f < 4 * FPS; ++f) {
        platform.RunFrame();
        const float r = root.localRotation;
        const float d = r - prev;
        if (dir != 0.f && d != 0.f && (d > 0.f) != (dir > 0.f)) turns.push_back(prev);
        if (d != 0.f) dir = d;
        prev = r;
    }
    ASSERT_GE(turns.size(), 5u);
    // Starting at -35: +31.5, -28.35, ... each 0.9 times the last, on alternate sides.
    float want = 35.f * 0.9f;
    for (size_t i = 0; i < 5; ++i, want *= 0.9f)
        EXPECT_NEAR(turns[i], (i % 2 == 0 ? 1.f : -1.f) * want, 0.05f) << "turn " << i;
    flag->Stop();
    const float stopped = root.localRotation;
    platform.RunFrames(10);
    EXPECT_EQ(root.localRotation, stopped);
    EXPECT_FALSE(flag->IsSwinging());
}

TEST(MapTestPanelCode, EightKeysOfOneAndTwo) {
    struct Case {
        const char* code;
        bool valid;
    };
    for (const Case& c : {Case{"12122211", true}, Case{"22222222", true}, Case{"", false},
                          Case{"1212221", false}, Case{"121222111", false}, Case{"1212a211", false},
                          Case{"12 22211", false}, Case{"12123211", false}}) {
        EXPECT_EQ(MBMap::IsTestPanelCode(c.code), c.valid) << c.code;
    }
}

TEST_F(MapPath, TheShippedCodeIsValidAndTheMapHasIt) {
    AppSettings::Reload();
    const auto code = AppSettings::Instance().Find(MBMap::TEST_PANEL_CODE_SETTING);
    ASSERT_TRUE(code.has_value());
    EXPECT_TRUE(MBMap::IsTestPanelCode(*code));
    MBMap* built = BuildMapScene(screen, popups, &run.Economy);
    EXPECT_EQ(built->PASS, *code);
}

} // namespace
} // namespace Velbo::MapTest
