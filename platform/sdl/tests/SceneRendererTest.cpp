/*
 * Builds small scenes of sprites, meshes, text, canvases and masks, has the window draw them, and
 * reads single pixels of the result to see what ended up on top, where and in what colour. Scene
 * positions are world units with y up while pixels are read with y down, so in this 200 x 200 view
 * world (30, 30) is read at (30, 170). Further tests watch the counters of drawn and skipped
 * frames and of rasterised textures, since a wrong cache can still give a right picture. The last
 * test needs no window and checks the rounding of texture sizes alone.
 */
#include <gtest/gtest.h>

#include "core/render/MeshRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectMask2D.h"
#include "core/widgets/RectTransform.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/tests/SdlFixture.h"

namespace {

using SdlTest::Near;

// The sprite component is handed back so that a test can alter its colour, size or order between
// two shots. Size is left at its default, which the pixel checks below take to be 40 x 40 units
// centred on the node.
class Draw : public SdlTest::Window {
  protected:
    Core::SpriteRenderer* Sprite(const char* name, const char* sprite, Core::Vector2 at, int order) {
        Core::Node* n = root.CreateChild(name);
        n->localPosition = {at.x, at.y, 0.f};
        auto* sr = n->AddComponent<Core::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = order;
        return sr;
    }
};

// Red spans x 80 to 119 and blue 90 to 129, so x 100 lies in both and x 125 in blue alone. Red is
// created first yet must win there, which creation order by itself would not give.
TEST_F(Draw, HigherSortingOrderIsDrawnOnTopWhateverTheSceneOrder) {
    Sprite("red", "red", {100.f, 100.f}, 5);
    auto* blue = Sprite("blue", "blue", {110.f, 100.f}, 1);
    SDL_Surface* s = Shot("order-a");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 100, 100), {255, 0, 0, 255})); // overlap: red on top
    EXPECT_TRUE(Near(At(s, 125, 100), {0, 0, 255, 255})); // blue alone
    EXPECT_TRUE(Near(At(s, 10, 10), {0, 0, 0, 255}));     // background
    // Only the order changes between the shots: 9 now beats red's 5, so the same overlap pixel has
    // to turn blue.
    blue->sortingOrder = 9;
    s = Shot("order-b");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 100, 100), {0, 0, 255, 255}));
}

// Placing one sprite low and one high catches a flipped axis: world y 30 is read at 200 - 30 =
// 170, and world y 170 at 30.
TEST_F(Draw, WorldYUpBecomesWindowYDownAndUnknownSpritesShowThePlaceholder) {
    Sprite("low", "red", {30.f, 30.f}, 0); // bottom-left of the world
    Sprite("missing", "no-such", {170.f, 170.f}, 0)->size = {20.f, 20.f};
    SDL_Surface* s = Shot("axes");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 30, 170), {255, 0, 0, 255}));
    // The 20 unit square covers window x 160 to 179 and y 20 to 39, so this point is 5 pixels in
    // from its top left corner. Either colour of the check passes, which keeps the test
    // independent of the size of the squares.
    const SDL_Color p = At(s, 165, 25); // a magenta check of the placeholder
    EXPECT_TRUE(Near(p, {255, 0, 255, 255}) || Near(p, {30, 0, 30, 255}));
}

TEST_F(Draw, AnUnchangedSceneIsNotDrawnAgain) {
    auto* red = Sprite("red", "red", {100.f, 100.f}, 0);
    window.RunFrame();
    // Draws are counted from here, after the first frame, because that one has to draw whatever
    // the cache does.
    const long drawn = window.stats().drawn;
    window.RunFrame();
    window.RunFrame();
    EXPECT_EQ(window.stats().drawn, drawn);
    EXPECT_EQ(window.stats().skipped, 2);
    // Each change below is followed by exactly one frame, so a change that goes unnoticed leaves
    // the count one short and the failing line shows which.
    red->color.a = 0.5f; // any change to what is drawn counts
    window.RunFrame();
    EXPECT_EQ(window.stats().drawn, drawn + 1);
    red->node()->localPosition.x += 1.f;
    window.RunFrame();
    EXPECT_EQ(window.stats().drawn, drawn + 2);
    // Nothing in the scene differs here, so only the explicit request can cause this draw.
    window.Redraw(); // exposure or resize
    window.RunFrame();
    EXPECT_EQ(window.stats().drawn, drawn + 3);
}

// The mesh fills the lower left quarter of the window and the image covers x 60 to 89, y 110 to
// 139 within it. The image's own order of -100 would put it below the mesh at 50, so blue at (75,
// 125) shows that the canvas order of 60 decides.
TEST_F(Draw, MeshesUseTheirVertexColoursAndCanvasesOrderTheirImages) {
    Core::Node* m = root.CreateChild("mesh");
    auto* mr = m->AddComponent<Core::MeshRenderer>();
    mr->mesh.vertices = {{0.f, 0.f, 0.f}, {100.f, 0.f, 0.f}, {100.f, 100.f, 0.f}, {0.f, 100.f, 0.f}};
    mr->mesh.triangles = {0, 1, 2, 2, 3, 0};
    mr->mesh.colors.assign(4, Core::Colour{0.f, 1.f, 0.f, 1.f});
    mr->sortingOrder = 50;
    // A UI image under a canvas of order 60 covers the mesh although its own order is lower.
    Core::Node* ui = root.CreateChild("ui");
    ui->AddComponent<Core::Canvas>()->sortingOrder = 60;
    Core::Node* img = ui->CreateChild("img");
    img->localPosition = {75.f, 75.f, 0.f};
    img->AddComponent<Core::RectTransform>()->sizeDelta = {30.f, 30.f};
    auto* im = img->AddComponent<Core::UIImage>();
    im->sprite = "blue";
    im->sortingOrder = -100;
    SDL_Surface* s = Shot("mesh");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 20, 180), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(s, 75, 125), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(s, 150, 50), {0, 0, 0, 255}));
}

// The rectangle is 60 units high about world y 100, which is window y 70 to 130. Yellow pixels are
// counted inside and outside that band, so text that is misplaced or spills over fails even when
// plenty of it is drawn.
TEST_F(Draw, TextIsDrawnInItsColourInsideItsRectangle) {
    if (!window.text().ready()) GTEST_SKIP() << "no DejaVu Sans here";
    Core::Node* t = root.CreateChild("text");
    t->localPosition = {100.f, 100.f, 0.f};
    t->AddComponent<Core::RectTransform>()->sizeDelta = {200.f, 60.f};
    auto* txt = t->AddComponent<Core::Text>();
    txt->text = "MMMM";
    txt->fontSize = 40.f;
    txt->bold = true;
    txt->color = {1.f, 1.f, 0.f, 1.f};
    SDL_Surface* s = Shot("text");
    ASSERT_TRUE(s);
    int yellow = 0, elsewhere = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const SDL_Color c = At(s, x, y);
            // The conditional picks which of the two counters is incremented. The colour limits
            // leave out the dim blended edges of the letters, so only nearly full yellow counts.
            if (c.r > 200 && c.g > 200 && c.b < 60) (y >= 70 && y <= 130 ? yellow : elsewhere)++;
        }
    EXPECT_GT(yellow, 300);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(Draw, TexturedRectangleMeshesAndOtherTrianglesBothDraw) {
    // A two-triangle cell (copied as a quad by the software renderer) and a lone triangle beside it.
    Core::Node* m = root.CreateChild("cells");
    auto* mr = m->AddComponent<Core::MeshRenderer>();
    mr->texture = "blue";
    mr->mesh.vertices = {{10.f, 10.f, 0.f},  {60.f, 10.f, 0.f},  {60.f, 60.f, 0.f},  {10.f, 60.f, 0.f},
                         {100.f, 10.f, 0.f}, {190.f, 10.f, 0.f}, {100.f, 100.f, 0.f}};
    mr->mesh.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 1}};
    // The first six indices make the square from two triangles sharing an edge, the last three the
    // lone triangle. One mesh holds both, so a shortcut for quads must not swallow or drop the
    // triangle after it.
    mr->mesh.triangles = {0, 1, 2, 2, 3, 0, 4, 5, 6};
    SDL_Surface* s = Shot("textured-mesh");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 35, 165), {0, 0, 255, 255}));  // inside the cell
    EXPECT_TRUE(Near(At(s, 120, 180), {0, 0, 255, 255})); // inside the triangle
    // The long edge runs along world x + y = 200. This pixel is world (180, 90), with a sum of
    // 270, so it is outside the triangle but still inside its bounding box: drawing the triangle
    // as a rectangle would paint it blue.
    EXPECT_TRUE(Near(At(s, 180, 110), {0, 0, 0, 255}));   // beyond its long edge
    EXPECT_TRUE(Near(At(s, 80, 165), {0, 0, 0, 255}));    // between them
}

// The mask lets through window x and y 80 to 119, while the sprite below it in the tree reaches
// from 40 to 159. The sample at 118 is just inside the mask's corner and the one at x 125 just
// past its edge.
TEST_F(Draw, AMaskClipsWhatIsDrawnBelowIt) {
    Core::Node* card = root.CreateChild("card");
    card->localPosition = {100.f, 100.f, 0.f};
    card->AddComponent<Core::RectTransform>()->sizeDelta = {40.f, 40.f};
    card->AddComponent<Core::RectMask2D>();
    Core::Node* big = card->CreateChild("big");
    auto* sr = big->AddComponent<Core::SpriteRenderer>();
    sr->sprite = "red";
    sr->size = {120.f, 120.f};
    SDL_Surface* s = Shot("mask");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 100, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(s, 118, 118), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(s, 125, 100), {0, 0, 0, 255})); // inside the sprite, outside the mask
    // The sprite itself is untouched, so the second shot also shows that switching a mask off
    // counts as a change to the picture.
    card->GetComponent<Core::RectMask2D>()->SetEnabled(false);
    s = Shot("mask-off");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 125, 100), {255, 0, 0, 255}));
}

// One-colour textures and untextured rectangles are filled instead of blitted: the fill must blend
// and tint as the blit did, and cover exactly the same pixels.
TEST_F(Draw, OneColourQuadsAreFilledWithTheTintAndBlendOfTheirBlit) {
    // Blue is absent from the red texture, so the blue left in a pixel tells how much background
    // came through. At alpha 0.25 that is about 0.75 * 255 = 191, with 64 of red on top.
    camera->backgroundColor = {0.f, 0.f, 1.f, 1.f};
    struct Case {
        const char* name;
        Core::Colour tint;
        SDL_Color expected; // over the blue background
    } const cases[] = {
        {"tinted", {0.5f, 1.f, 1.f, 1.f}, {127, 0, 0, 255}},
        {"half", {1.f, 1.f, 1.f, 0.5f}, {128, 0, 127, 255}},
        {"faint", {1.f, 0.f, 1.f, 0.25f}, {64, 0, 191, 255}},
    };
    float x = 30.f;
    for (const Case& c : cases) {
        // Centres 50 apart leave 10 pixels of background between neighbours, which the spill
        // checks need.
        Sprite(c.name, "red", {x, 150.f}, 0)->color = c.tint; // 40 px wide: x - 20 .. x + 20
        x += 50.f;
    }
    Core::Node* m = root.CreateChild("plain");
    auto* mr = m->AddComponent<Core::MeshRenderer>();
    mr->mesh.vertices = {{20.f, 20.f, 0.f}, {80.f, 20.f, 0.f}, {80.f, 60.f, 0.f}, {20.f, 60.f, 0.f}};
    mr->mesh.triangles = {0, 1, 2, 2, 3, 0};
    mr->mesh.colors.assign(4, Core::Colour{0.f, 1.f, 0.f, 0.5f});
    SDL_Surface* s = Shot("flat-quads");
    ASSERT_TRUE(s);
    x = 30.f;
    for (const Case& c : cases) {
        // For the first case x is 30, so left is 10 and right 49, the outermost columns of the
        // sprite. Rows 30 to 69 are covered, hence row 69 is tested as its last and row 29 as the
        // one just above it.
        const int left = static_cast<int>(x) - 20, right = static_cast<int>(x) + 19;
        EXPECT_TRUE(Near(At(s, left, 50), c.expected)) << c.name;
        EXPECT_TRUE(Near(At(s, right, 69), c.expected)) << c.name;
        EXPECT_TRUE(Near(At(s, right + 1, 50), {0, 0, 255, 255})) << c.name << " spills right";
        EXPECT_TRUE(Near(At(s, left, 29), {0, 0, 255, 255})) << c.name << " spills up";
        x += 50.f;
    }
    // The mesh covers x 20..79, window y 140..179.
    EXPECT_TRUE(Near(At(s, 20, 140), {0, 128, 127, 255}));
    EXPECT_TRUE(Near(At(s, 79, 179), {0, 128, 127, 255}));
    EXPECT_TRUE(Near(At(s, 80, 160), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(s, 50, 180), {0, 0, 255, 255}));
}

// The first sprite lies far beyond the 200 unit view, so its texture must not be made at all. With
// workers on, the shot has to wait for the blue one, or the pixel could be read before its texture
// exists. The final count of 1 is blue alone.
TEST_F(Draw, OffScreenSpritesAreNotRasterisedAndWorkersFinishBeforeAScreenshot) {
    Sprite("away", "red", {5000.f, 100.f}, 0);
    window.RunFrame();
    EXPECT_EQ(window.textures().rasterised, 0);
    window.textures().SetWorkers(2);
    Sprite("here", "blue", {100.f, 100.f}, 0);
    SDL_Surface* s = Shot("workers");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 100, 100), {0, 0, 255, 255}));
    EXPECT_EQ(window.textures().rasterised, 1);
    EXPECT_EQ(window.textures().pending(), 0);
}

TEST(TextureSteps, ExactUpToIconSizesThenSmallStepsAndBounded) {
    struct Case {
        float in;
        int out;
    };
    // Sizes up to 160 go to the nearest whole pixel, with 1 as the least: 7.2 gives 7 and 57.6
    // gives 58. From there they move up to a step, 161 to 166, and 2048 is the ceiling.
    const Case cases[] = {{0.f, 1},     {1.f, 1},     {7.2f, 7},     {57.6f, 58},
                          {160.f, 160}, {161.f, 166}, {5000.f, 2048}};
    for (const Case& c : cases)
        EXPECT_EQ(Velbo::Sdl::TextureCache::Step(c.in), c.out) << c.in;
    // Above that every size lands on a step no smaller and at most about 9 % larger.
    for (float px = 161.f; px < 2000.f; px *= 1.013f) {
        // Growing px by 1.3 % a turn samples the range densely enough to land between steps as
        // well as near them. For 161 the limits are 160 and about 177, and the step of 166 lies
        // between; the spare pixel on either side allows for rounding.
        const int s = Velbo::Sdl::TextureCache::Step(px);
        EXPECT_GE(s, static_cast<int>(std::ceil(px)) - 1);
        EXPECT_LE(s, px * 1.095f + 1.f);
    }
}

} // namespace
