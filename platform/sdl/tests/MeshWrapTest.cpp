#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/MeshWrap.h"

namespace {

using Velbo::Sdl::AppendWrapped;
using Velbo::Sdl::AppendWrappedMesh;

SDL_Vertex V(float x, float y, float u, float v, Uint8 r = 255) {
    return {{x, y}, {r, 255, 255, 255}, {u, v}};
}

float Area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                    (c.position.x - a.position.x) * (b.position.y - a.position.y)) /
           2.f;
}

// Texture coordinates of the input triangle at a point, by its affine map.
SDL_FPoint UvAt(const SDL_Vertex (&t)[3], SDL_FPoint p) {
    const float d = (t[1].position.y - t[2].position.y) * (t[0].position.x - t[2].position.x) +
                    (t[2].position.x - t[1].position.x) * (t[0].position.y - t[2].position.y);
    const float w0 = ((t[1].position.y - t[2].position.y) * (p.x - t[2].position.x) +
                      (t[2].position.x - t[1].position.x) * (p.y - t[2].position.y)) /
                     d;
    const float w1 = ((t[2].position.y - t[0].position.y) * (p.x - t[2].position.x) +
                      (t[0].position.x - t[2].position.x) * (p.y - t[2].position.y)) /
                     d;
    const float w2 = 1.f - w0 - w1;
    return {w0 * t[0].tex_coord.x + w1 * t[1].tex_coord.x + w2 * t[2].tex_coord.x,
            w0 * t[0].tex_coord.y + w1 * t[1].tex_coord.y + w2 * t[2].tex_coord.y};
}

struct WrapCase {
    const char* name;
    SDL_Vertex tri[3];
    std::size_t pieces; // triangles of area > 0 expected at least
};

TEST(MeshWrap, PiecesCoverTheTriangleWithTheTextureRepeated) {
    for (const WrapCase& c : {
             WrapCase{"inside_one_repeat", {V(0, 0, 0, 0), V(10, 0, 1, 0), V(0, 10, 0, 1)}, 1},
             // Half of a frame strip, u from 0 to 10 along it.
             WrapCase{"strip_half", {V(0, 0, 0, 0), V(100, 10, 10, 1), V(0, 10, 0, 1)}, 10},
             WrapCase{"negative_and_both_axes",
                      {V(0, 0, -1.5f, -0.5f), V(30, 0, 1.5f, -0.5f), V(0, 20, -1.5f, 1.5f)},
                      6},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<SDL_Vertex> out;
        AppendWrapped(c.tri[0], c.tri[1], c.tri[2], out);
        ASSERT_EQ(out.size() % 3, 0u);
        float area = 0.f;
        std::size_t solid = 0;
        for (std::size_t k = 0; k < out.size(); k += 3) {
            const float a = Area(out[k], out[k + 1], out[k + 2]);
            area += a;
            if (a > 1e-3f) ++solid;
            for (std::size_t m = k; m < k + 3; ++m) {
                const SDL_FPoint uv = out[m].tex_coord;
                EXPECT_GE(uv.x, 0.f);
                EXPECT_LE(uv.x, 1.f);
                EXPECT_GE(uv.y, 0.f);
                EXPECT_LE(uv.y, 1.f);
                // Each piece shows the same texel the whole triangle would, one whole repeat over.
                const SDL_FPoint want = UvAt(c.tri, out[m].position);
                const float du = want.x - uv.x, dv = want.y - uv.y;
                EXPECT_NEAR(du, std::round(du), 1e-3f);
                EXPECT_NEAR(dv, std::round(dv), 1e-3f);
            }
        }
        EXPECT_NEAR(area, Area(c.tri[0], c.tri[1], c.tri[2]), 1e-2f);
        EXPECT_GE(solid, c.pieces);
    }
}

TEST(MeshWrap, StripRectanglesAreCutIntoOneRectanglePerRepeat) {
    struct Case {
        const char* name;
        std::vector<SDL_Vertex>
            corners; // A, B, C, D: lower left, lower right, upper right, upper left (y down)
        std::size_t pieces;
        std::size_t cornersEach; // 4 shared, or 6 when the mapping is turned
    };
    // The frame's strips: u along them, v across; a top strip runs u along x, a side strip along y.
    for (const Case& c :
         {Case{"along_x", {V(0, 20, 0, 0), V(100, 20, 10, 0), V(100, 10, 10, 1), V(0, 10, 0, 1)}, 10, 4},
          Case{"along_y", {V(0, 100, 0, 0), V(10, 100, 0, 1), V(10, 0, 4, 1), V(0, 0, 4, 0)}, 4, 6},
          Case{"both", {V(0, 40, -1, 0), V(60, 40, 2, 0), V(60, 0, 2, 2), V(0, 0, -1, 2)}, 6, 4}}) {
        SCOPED_TRACE(c.name);
        const int tris[6] = {0, 3, 2, 0, 1, 2}; // (A, D, C), (A, B, C)
        std::vector<SDL_Vertex> verts;
        std::vector<int> idx;
        AppendWrappedMesh(c.corners, tris, 6, verts, idx);
        ASSERT_EQ(verts.size(), c.pieces * c.cornersEach);
        ASSERT_EQ(idx.size(), c.pieces * 6);
        const SDL_Vertex whole[3] = {c.corners[0], c.corners[1], c.corners[2]};
        float area = 0.f;
        for (std::size_t p = 0; p < c.pieces; ++p) {
            const SDL_Vertex* q = &verts[p * c.cornersEach];
            area += c.cornersEach == 4 ? Area(q[0], q[1], q[2]) + Area(q[2], q[3], q[0])
                                       : Area(q[0], q[1], q[2]) + Area(q[3], q[4], q[5]);
            for (std::size_t k = 0; k < c.cornersEach; ++k) {
                const SDL_FPoint want = UvAt(whole, q[k].position);
                EXPECT_NEAR(want.x - q[k].tex_coord.x, std::round(want.x - q[k].tex_coord.x), 1e-3f);
                EXPECT_NEAR(want.y - q[k].tex_coord.y, std::round(want.y - q[k].tex_coord.y), 1e-3f);
                EXPECT_GE(q[k].tex_coord.x, 0.f);
                EXPECT_LE(q[k].tex_coord.x, 1.f);
            }
        }
        EXPECT_NEAR(area, 2.f * Area(c.corners[0], c.corners[1], c.corners[2]), 1e-2f);
    }
    // Not a rectangle of one colour: cut triangle by triangle.
    std::vector<SDL_Vertex> mixed{V(0, 20, 0, 0, 0), V(100, 20, 10, 0), V(100, 10, 10, 1), V(0, 10, 0, 1)};
    const int tris[6] = {0, 3, 2, 0, 1, 2};
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    AppendWrappedMesh(mixed, tris, 6, verts, idx);
    EXPECT_EQ(verts.size(), idx.size());
    EXPECT_GT(verts.size(), 40u);
}

TEST(MeshWrap, ColoursAreInterpolatedAtTheCuts) {
    std::vector<SDL_Vertex> out;
    AppendWrapped(V(0, 0, 0, 0, 0), V(40, 0, 2, 0, 200), V(0, 10, 0, 1, 0), out);
    bool cut = false;
    for (const SDL_Vertex& v : out) {
        if (std::abs(v.position.x - 20.f) < 1e-3f && std::abs(v.position.y) < 1e-3f) {
            cut = true;
            EXPECT_EQ(v.color.r, 100);
        }
    }
    EXPECT_TRUE(cut) << "the cut at u = 1 lies halfway along the bottom edge";
}

TEST(MeshWrap, OnlyCoordinatesOutsideZeroToOneNeedIt) {
    const SDL_Vertex in[3] = {V(0, 0, 0, 0), V(1, 0, 1, 0), V(0, 1, 0, 1)};
    const SDL_Vertex out[3] = {V(0, 0, 0, 0), V(1, 0, 10, 0), V(0, 1, 0, 1)};
    EXPECT_FALSE(Velbo::Sdl::NeedsWrap(in, 3));
    EXPECT_TRUE(Velbo::Sdl::NeedsWrap(out, 3));
}

} // namespace

// Drawn through the window: a textured mesh whose texture repeats, and a mesh effect on a UI image.
#include "core/render/MeshRenderer.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/MeshEffect.h"
#include "core/widgets/RectTransform.h"
#include "platform/sdl/tests/SdlFixture.h"

namespace {

using SdlTest::Near;

class Drawn : public SdlTest::Window {};

TEST_F(Drawn, RepeatingTextureIsDrawnNotRefused) {
    // u runs 0 to 4 along the strip; SDL alone would refuse the whole call, and every textured
    // triangle drawn with it.
    Core::Node* m = root.CreateChild("strip");
    auto* mr = m->AddComponent<Core::MeshRenderer>();
    mr->texture = "red";
    mr->mesh.vertices = {{0.f, 0.f, 0.f}, {200.f, 0.f, 0.f}, {200.f, 40.f, 0.f}, {0.f, 40.f, 0.f}};
    mr->mesh.triangles = {0, 3, 2, 0, 1, 2};
    mr->mesh.uv = {{0, 0}, {4, 0}, {4, 1}, {0, 1}};
    Core::Node* img = root.CreateChild("img");
    img->localPosition = {100.f, 150.f, 0.f};
    img->AddComponent<Core::RectTransform>()->sizeDelta = {40.f, 40.f};
    img->AddComponent<Core::UIImage>()->sprite = "blue";
    SDL_Surface* s = Shot("repeat");
    ASSERT_TRUE(s);
    for (int x : {10, 60, 110, 190})
        EXPECT_TRUE(Near(At(s, x, 180), {255, 0, 0, 255})) << x;
    EXPECT_TRUE(Near(At(s, 100, 50), {0, 0, 255, 255}));
}

// Colours the lower half of a graphic green, by the local y of its vertices.
class HalfGreen : public Core::BaseMeshEffect {
  public:
    void ModifyMesh(Core::Mesh& mesh) const override {
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
            mesh.colors[i] = mesh.vertices[i].y < 0.f ? Core::Colour{0, 1, 0, 1} : Core::Colour{1, 1, 1, 1};
    }
};

TEST_F(Drawn, MeshEffectsSeeTheGraphicInItsLocalSpace) {
    Core::Node* img = root.CreateChild("img");
    img->localPosition = {100.f, 100.f, 0.f};
    img->localScale = {2.f, 2.f, 1.f};
    img->AddComponent<Core::RectTransform>()->sizeDelta = {40.f, 40.f}; // 80 x 80 on screen
    img->AddComponent<Core::UIImage>();                                 // plain white
    auto* effect = img->AddComponent<HalfGreen>();
    SDL_Surface* s = Shot("effect");
    ASSERT_TRUE(s);
    // Colours blend between the corners: green along the bottom row (y down), white along the top.
    const SDL_Color bottom = At(s, 100, 139), top = At(s, 100, 60);
    EXPECT_LT(bottom.r, 8);
    EXPECT_EQ(bottom.g, 255);
    EXPECT_GT(top.r, 247);
    EXPECT_GT(top.b, 247);
    effect->SetEnabled(false);
    s = Shot("effect-off");
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s, 100, 139), {255, 255, 255, 255}));
}

} // namespace
