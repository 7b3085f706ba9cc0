/*
 * Checks components that step through sprites over time, on a sprite renderer, on an image and on
 * several renderers at once. Each test builds nodes under a Scene's root, runs engine frames and
 * reads the sprite on show. Shown samples it after each frame and Runs folds the samples into
 * lengths, so timing can be compared as frame counts. Deactivating and reactivating a node shows
 * the difference between the kinds: the single one starts over, the multiple one resumes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Random.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Graphic.h"
#include "ui/frames/SpriteFrames.h"

namespace {

using Velbo::UI::MBMultiSpritesFrame;
using Velbo::UI::MBSpriteFrame;

// The engine gets a bare pointer while the scene keeps ownership of the root. Members are
// destroyed in reverse order, so the root and the components below it go before the engine does.
struct Scene {
    Core::Engine engine;
    std::unique_ptr<Core::Node> root = std::make_unique<Core::Node>("root");
    Scene() { engine.AddRoot(root.get()); }
};

// The sprite shown after each of n frames at 1/60 s.
std::vector<std::string> Shown(Scene& s, const Core::SpriteRenderer& sr, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        s.engine.RunFrame();
        out.push_back(sr.sprite);
    }
    return out;
}

// Runs of equal entries: (value, length).
std::vector<std::pair<std::string, int>> Runs(const std::vector<std::string>& v) {
    std::vector<std::pair<std::string, int>> runs;
    for (const std::string& x : v) {
        // A new run starts at length 0 because the line below counts the current entry too: a, a,
        // b gives (a, 2), (b, 1).
        if (runs.empty() || runs.back().first != x) runs.push_back({x, 0});
        ++runs.back().second;
    }
    return runs;
}

TEST(SpriteFrame, ShowsEachSpriteForItsShareOfTheDurationInOrder) {
    Scene s;
    Core::Node* n = s.root->CreateChild("anim");
    auto* sr = n->AddComponent<Core::SpriteRenderer>();
    auto* f = n->AddComponent<MBSpriteFrame>();
    f->sprites = {"a", "b", "c", "d"};
    f->Duraion = 1.f;
    // 0.25 s = 15 frames each, then the first again.
    const auto runs = Runs(Shown(s, *sr, 75));
    using R = std::vector<std::pair<std::string, int>>;
    // The last 15 samples are the second round's "a", so the next frame run after this moves on to
    // "b".
    EXPECT_EQ(runs, (R{{"a", 15}, {"b", 15}, {"c", 15}, {"d", 15}, {"a", 15}}));
    EXPECT_FLOAT_EQ(f->dur_per_img, 0.25f);

    // On "b" 10 frames later; disabling and enabling starts over from "a".
    Shown(s, *sr, 10);
    EXPECT_EQ(sr->sprite, "b");
    n->SetActive(false);
    Shown(s, *sr, 30);
    EXPECT_EQ(sr->sprite, "b") << "nothing steps while inactive";
    n->SetActive(true);
    // Checked before any frame runs: activation itself puts the first sprite back.
    EXPECT_EQ(sr->sprite, "a");
    // The first "a" was already on show before sampling began, so only 14 of its frames are
    // recorded; 14 + 15 + 1 makes up the 30.
    EXPECT_EQ(Runs(Shown(s, *sr, 30)), (R{{"a", 14}, {"b", 15}, {"c", 1}}));
}

TEST(SpriteFrame, ImageFrameKeepsTheSpritesAspect) {
    Scene s;
    Core::Node* n = s.root->CreateChild("image");
    auto* img = n->AddComponent<Core::UIImage>();
    auto* f = n->AddComponent<Velbo::UI::MBImageSpriteFrame>();
    f->sprites = {"x", "y"};
    f->Duraion = 0.5f;
    s.engine.RunFrame();
    EXPECT_EQ(img->sprite, "x");
    EXPECT_TRUE(img->preserveAspect);
    // 0.5 s over two sprites is 0.25 s or 15 frames each, so the 16th frame in all is the first to
    // show "y".
    s.engine.RunFrames(15);
    EXPECT_EQ(img->sprite, "y");
}

TEST(SpriteFrame, WithoutSpritesShowsNothing) {
    Scene s;
    Core::Node* n = s.root->CreateChild("empty");
    auto* sr = n->AddComponent<Core::SpriteRenderer>();
    sr->sprite = "kept";
    auto* f = n->AddComponent<MBSpriteFrame>();
    s.engine.RunFrames(3);
    EXPECT_EQ(sr->sprite, "kept");
    // With nothing to step through, no task may be left running, and the sprite set beforehand is
    // not cleared.
    EXPECT_EQ(f->RunningTaskCount(), 0);
}

TEST(MultiSpritesFrame, StepsEveryRendererOutOfPhaseAndResumesWhereItWas) {
    Scene s;
    // A fixed seed makes the drawn start indexes the same on each run of the test.
    Core::Random::SeedAll(7);
    Core::Node* n = s.root->CreateChild("multi");
    std::vector<Core::SpriteRenderer*> rs;
    for (int i = 0; i < 3; ++i)
        rs.push_back(n->CreateChild("r" + std::to_string(i))->AddComponent<Core::SpriteRenderer>());
    auto* f = n->AddComponent<MBMultiSpritesFrame>();
    const std::vector<std::string> sprites{"s0", "s1", "s2", "s3", "s4"};
    f->Sprites = sprites;
    f->SpriteRenderers = rs;
    f->Duraion = 0.5f; // 0.1 s = 6 frames per sprite
    s.engine.RunFrame();
    // Gives 5, the size of the list, for a sprite that is not in it; the check against 5 below
    // therefore also proves that the first frame gave the renderer a sprite.
    auto index = [&](const Core::SpriteRenderer* r) {
        return static_cast<int>(std::find(sprites.begin(), sprites.end(), r->sprite) - sprites.begin());
    };
    std::vector<int> start;
    for (auto* r : rs) {
        ASSERT_LT(index(r), 5);
        start.push_back(index(r));
    }
    // Seven steps over five sprites take each renderer past the end of the list: from index 3, the
    // second step must show index 0.
    for (int step = 1; step <= 7; ++step) {
        s.engine.RunFrames(6);
        for (std::size_t i = 0; i < rs.size(); ++i)
            EXPECT_EQ(index(rs[i]), (start[i] + step) % 5) << "renderer " << i;
    }
    // Start indexes are drawn per renderer: over many seeds they are not always in phase.
    bool outOfPhase = false;
    // Two renderers may draw the same start by chance, so one seed proves nothing; the search ends
    // at the first seed that sets them apart.
    for (int seed = 1; seed < 20 && !outOfPhase; ++seed) {
        Core::Random::SeedAll(static_cast<std::uint64_t>(seed));
        Core::Node* m = s.root->CreateChild("m");
        std::vector<Core::SpriteRenderer*> two{m->AddComponent<Core::SpriteRenderer>(),
                                               m->CreateChild("c")->AddComponent<Core::SpriteRenderer>()};
        auto* g = m->AddComponent<MBMultiSpritesFrame>();
        g->Sprites = sprites;
        g->SpriteRenderers = two;
        s.engine.RunFrame();
        outOfPhase = two[0]->sprite != two[1]->sprite;
        // Stops this pair before the next seed, as its node stays under the root.
        m->SetActive(false);
    }
    EXPECT_TRUE(outOfPhase);

    // Disabled and enabled: it goes on from the indexes reached, at once.
    const std::vector<int> next = f->NextIndexes();
    n->SetActive(false);
    s.engine.RunFrames(30);
    // No frame runs between this and the checks, so the sprites at the saved indexes must be set
    // by the activation itself; the 30 inactive frames must not have advanced them.
    n->SetActive(true);
    for (std::size_t i = 0; i < rs.size(); ++i)
        EXPECT_EQ(index(rs[i]), next[i]);
}

} // namespace
