// The texture cache's choice of raster sizes (exact for first use and for sizes that stand still,
// stepped while a size keeps changing) and its opacity, with the draws that rely on it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/render/SpriteRenderer.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/tests/SdlFixture.h"

namespace {

using Velbo::Sdl::TextureCache;

// Flat colours that note every raster asked for.
struct Counting : SdlTest::FlatColours {
    Counting() { colours.emplace("glass", SDL_Color{255, 255, 255, 128}); }
    mutable std::vector<std::pair<int, int>> rasters;
    bool Rasterize(std::string_view sprite, int w, int h, Velbo::Sdl::Pixels& out,
                   std::string& error) const override {
        rasters.emplace_back(w, h);
        return FlatColours::Rasterize(sprite, w, h, out, error);
    }
};

class Cache : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer) << SDL_GetError();
        cache = std::make_unique<TextureCache>(renderer, source);
    }
    void TearDown() override {
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // One frame that draws the sprite at w x h.
    SDL_Texture* Frame(const char* sprite, float w, float h) {
        cache->BeginFrame();
        SDL_Texture* t = cache->Get(sprite, w, h);
        cache->Trim();
        return t;
    }

    Counting source;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextureCache> cache;
};

TEST_F(Cache, FirstRasterAndSizesThatStandStillAreExactWhileAGrowingSizeUsesSteps) {
    Frame("red", 300.f, 500.f);
    ASSERT_EQ(source.rasters.size(), 1u);
    EXPECT_EQ(source.rasters[0], std::make_pair(300, 500)); // not the step above (309 x 512)

    // Growing every frame: stepped rasters only, each step made once.
    std::set<int> steps;
    for (float s = 320.f; s < 380.f; s += 2.f) {
        Frame("red", s, s);
        steps.insert(TextureCache::Step(s));
    }
    std::set<int> made;
    for (size_t i = 1; i < source.rasters.size(); ++i) {
        const auto [w, h] = source.rasters[i];
        EXPECT_EQ(steps.count(w), 1u) << "raster " << i << " (" << w << ") is not a step";
        EXPECT_EQ(w, h);
        EXPECT_TRUE(made.insert(w).second) << w << " made twice";
    }
    const size_t stepped = source.rasters.size();
    EXPECT_EQ(stepped, 1 + steps.size());

    // Standing still at 345 x 345: the stepped raster at once, the exact one after STABLE_FRAMES.
    for (int i = 0; i < TextureCache::STABLE_FRAMES - 1; ++i)
        Frame("red", 345.f, 345.f);
    EXPECT_EQ(source.rasters.size(), stepped);
    SDL_Texture* exact = Frame("red", 345.f, 345.f);
    ASSERT_EQ(source.rasters.size(), stepped + 1);
    EXPECT_EQ(source.rasters.back(), std::make_pair(345, 345));
    int w = 0, h = 0;
    SDL_QueryTexture(exact, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 345);
    EXPECT_EQ(Frame("red", 345.f, 345.f), exact);
    EXPECT_EQ(source.rasters.size(), stepped + 1);
}

TEST_F(Cache, TwoSizesDrawnInTheSameFramesBothBecomeExact) {
    Frame("blue", 200.f, 200.f);
    for (int i = 0; i < TextureCache::STABLE_FRAMES + 1; ++i) {
        cache->BeginFrame();
        cache->Get("blue", 250.f, 250.f);
        cache->Get("blue", 400.f, 400.f);
        cache->Trim();
    }
    SDL_Texture* a = cache->Get("blue", 250.f, 250.f);
    SDL_Texture* b = cache->Get("blue", 400.f, 400.f);
    int aw = 0, bw = 0, h = 0;
    SDL_QueryTexture(a, nullptr, nullptr, &aw, &h);
    SDL_QueryTexture(b, nullptr, nullptr, &bw, &h);
    EXPECT_EQ(aw, 250);
    EXPECT_EQ(bw, 400);
}

TEST_F(Cache, OpacityIsKnownPerRaster) {
    EXPECT_TRUE(cache->IsOpaque(Frame("red", 20.f, 20.f)));
    EXPECT_FALSE(cache->IsOpaque(Frame("glass", 20.f, 20.f)));
    EXPECT_TRUE(cache->IsOpaque(cache->White()));
    EXPECT_FALSE(cache->IsOpaque(cache->Dot()));
    EXPECT_FALSE(cache->IsOpaque(nullptr));
}

class OpaqueDraw : public SdlTest::Window {};

// Opaque sprites are copied without blending at full alpha: faded ones must still blend, and a
// full-window background that hides the clear must leave no trace of the clear colour.
TEST_F(OpaqueDraw, FullAlphaCopiesFadedBlendsAndAFullBackgroundHidesTheClear) {
    camera->backgroundColor = {0.f, 1.f, 0.f, 1.f};
    Core::Node* bg = root.CreateChild("bg");
    bg->localPosition = {100.f, 100.f, 0.f};
    auto* back = bg->AddComponent<Core::SpriteRenderer>();
    back->sprite = "blue";
    back->size = {200.f, 200.f};
    Core::Node* fg = root.CreateChild("fg");
    fg->localPosition = {100.f, 100.f, 0.f};
    auto* front = fg->AddComponent<Core::SpriteRenderer>();
    front->sprite = "red";
    front->sortingOrder = 1;

    SDL_Surface* s = Shot("opaque-full");
    ASSERT_TRUE(s);
    EXPECT_TRUE(SdlTest::Near(At(s, 100, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(SdlTest::Near(At(s, 5, 5), {0, 0, 255, 255})); // background, not the green clear

    front->color.a = 0.5f;
    s = Shot("opaque-faded");
    ASSERT_TRUE(s);
    EXPECT_TRUE(SdlTest::Near(At(s, 100, 100), {128, 0, 127, 255}, 3));

    // Without the full background the clear colour shows again.
    back->size = {100.f, 100.f};
    s = Shot("opaque-small-background");
    ASSERT_TRUE(s);
    EXPECT_TRUE(SdlTest::Near(At(s, 5, 5), {0, 255, 0, 255}));
}

} // namespace
