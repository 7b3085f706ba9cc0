#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "board/EZSortingEnum.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/render/MeshRenderer.h"
#include "game_screen/background/BoardBGScene.h"
#include "game_screen/background/MBBoardBG.h"
#include "level/DataCenter.h"

namespace {

using Velbo::CellLayer1;
using Velbo::ECELL_L1_TYPE;
using Velbo::MBBoardBG;
using RD = MBBoardBG::RendererData;

constexpr float e = 0.12f; // EDGE_WIDTH with one-unit cells
constexpr float t = 0.2f;  // TOP_EXTRA
constexpr float R = 10.f;  // CountOfReapeat

// A 9 x 9 layer 1 with cells only where listed.
std::vector<CellLayer1> Cells(std::initializer_list<std::pair<int, int>> present) {
    std::vector<CellLayer1> cells(81, CellLayer1{ECELL_L1_TYPE::NO_CELL});
    for (auto [x, y] : present)
        cells[static_cast<std::size_t>(y * 9 + x)].Layer1 = ECELL_L1_TYPE::RANDOM_BRCIK;
    return cells;
}
std::vector<CellLayer1> FullBoard() {
    return std::vector<CellLayer1>(81, CellLayer1{ECELL_L1_TYPE::RANDOM_BRCIK});
}

struct Rect {
    float x, y, w, h;
};
struct Piece {
    Rect r;
    Core::Vector2 uv[4];
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// The pieces of an edge mesh, each read back from its four vertices; fails if a piece's vertices are
// not in the order lower-left, lower-right, upper-right, upper-left or its triangles are not
// (A, D, C), (A, B, C).
std::vector<Piece> Pieces(const RD& rd) {
    std::vector<Piece> out;
    EXPECT_EQ(rd.Vertices.size() % 4, 0u);
    EXPECT_EQ(rd.UV.size(), rd.Vertices.size());
    EXPECT_EQ(rd.Tris.size(), rd.Vertices.size() / 4 * 6);
    for (std::size_t p = 0; p + 3 < rd.Vertices.size() && p + 3 < rd.UV.size(); p += 4) {
        const auto &A = rd.Vertices[p], &B = rd.Vertices[p + 1], &C = rd.Vertices[p + 2],
                   &D = rd.Vertices[p + 3];
        EXPECT_FLOAT_EQ(A.y, B.y);
        EXPECT_FLOAT_EQ(B.x, C.x);
        EXPECT_FLOAT_EQ(C.y, D.y);
        EXPECT_FLOAT_EQ(D.x, A.x);
        const int a = static_cast<int>(p);
        if (p / 4 * 6 + 5 < rd.Tris.size()) {
            const std::vector<int> tris(rd.Tris.begin() + static_cast<long>(p / 4 * 6),
                                        rd.Tris.begin() + static_cast<long>(p / 4 * 6 + 6));
            EXPECT_EQ(tris, (std::vector<int>{a, a + 3, a + 2, a, a + 1, a + 2}));
        }
        out.push_back(
            {{A.x, A.y, C.x - A.x, C.y - A.y}, {rd.UV[p], rd.UV[p + 1], rd.UV[p + 2], rd.UV[p + 3]}});
    }
    return out;
}

bool Near(const Rect& a, const Rect& b) {
    auto n = [](float u, float v) { return std::abs(u - v) < 1e-5f; };
    return n(a.x, b.x) && n(a.y, b.y) && n(a.w, b.w) && n(a.h, b.h);
}

void ExpectPieces(const RD& rd, const std::vector<Piece>& expected, const char* mesh) {
    SCOPED_TRACE(mesh);
    const std::vector<Piece> got = Pieces(rd);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(Near(got[i].r, expected[i].r))
            << "piece " << i << ": " << got[i].r << " expected " << expected[i].r;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(got[i].uv[k], expected[i].uv[k]) << "piece " << i << " corner " << k;
    }
}

// Whether rd holds a piece with this rectangle and these texture coordinates.
bool HasPiece(const RD& rd, const Piece& want) {
    for (const Piece& p : Pieces(rd)) {
        if (!Near(p.r, want.r)) continue;
        bool same = true;
        for (int k = 0; k < 4; ++k)
            same = same && p.uv[k] == want.uv[k];
        if (same) return true;
    }
    return false;
}

void ExpectVertices(const std::vector<Core::Vector3>& got, const std::vector<Core::Vector3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "vertex " << i;
        EXPECT_EQ(got[i].z, 0.f) << "vertex " << i;
    }
}

struct CountCase {
    const char* name;
    std::vector<CellLayer1> cells;
    std::size_t bgVertices, bgTriangles, strips, outCorners, inCorners;
};
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardBGCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(BoardBGCounts, BuildsOnePieceOfFrameForEveryStretchOfOutline) {
    const CountCase& c = GetParam();
    MBBoardBG bg;
    bg.Build(c.cells);
    EXPECT_EQ(bg.Background().Vertices.size(), c.bgVertices);
    EXPECT_EQ(bg.Background().Tris.size(), c.bgTriangles * 3);
    EXPECT_TRUE(bg.Background().UV.empty());
    EXPECT_EQ(bg.BackgroundColors().size(), c.bgVertices);
    EXPECT_EQ(Pieces(bg.Edges()).size(), c.strips);
    EXPECT_EQ(Pieces(bg.OutCorners()).size(), c.outCorners);
    EXPECT_EQ(Pieces(bg.InCorners()).size(), c.inCorners);
}

// Background vertices: welded grid corners, the raised tops add their own.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardBGCounts,
    ::testing::Values(CountCase{"no_cell", Cells({}), 0, 0, 0, 0, 0},
                      CountCase{"single_cell", Cells({{3, 5}}), 4, 2, 4, 4, 0},
                      // Two cells side by side share an edge: 6 corners, 2 strips along top and bottom each.
                      CountCase{"two_in_a_row", Cells({{2, 2}, {3, 2}}), 6, 4, 6, 4, 0},
                      // 10 x 9 grid corners for y = 0..8 and 10 raised ones at y = 9.2 (none at y = 9).
                      CountCase{"full_board", FullBoard(), 100, 162, 36, 4, 0},
                      // The cell below the hole is raised into it: two more corners at y = 4.2; four strips
                      // and four inner corners around the hole.
                      CountCase{"hole_at_4_4",
                                [] {
                                    auto c = FullBoard();
                                    c[4 * 9 + 4].Layer1 = ECELL_L1_TYPE::NO_CELL;
                                    return c;
                                }(),
                                102, 160, 40, 4, 4},
                      // An L of three: 5 convex corners, 1 concave.
                      CountCase{"three_cells", Cells({{0, 0}, {1, 0}, {1, 1}}), 9, 6, 8, 5, 1},
                      // Two cells touching only at a corner: each has its own frame, and where the diagonal
                      // cell stands the top strip ends in an inner corner instead of an outer one.
                      CountCase{"diagonal_pair", Cells({{2, 2}, {3, 3}}), 8, 4, 8, 6, 2}),
    [](const ::testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

TEST(BoardBG, SingleCellIsOneRaisedRectangleFramedOnFourSides) {
    MBBoardBG bg;
    bg.Build(Cells({{3, 5}}));
    const RD& b = bg.Background();
    ExpectVertices(b.Vertices, {{3, 5}, {4, 5}, {4, 5 + 1 + t}, {3, 5 + 1 + t}});
    // (x, y), (x+w, y), (x+w, y+h), then (x, y), (x, y+h), (x+w, y+h).
    EXPECT_EQ(b.Tris, (std::vector<int>{0, 1, 2, 0, 3, 2}));
    ExpectPieces(bg.Edges(),
                 {
                     {{3, 6 + t, 1, e}, {{0, 0}, {R, 0}, {R, 1}, {0, 1}}},     // top
                     {{3, 5 - e, 1, e}, {{0, 1}, {R, 1}, {R, 0}, {0, 0}}},     // bottom
                     {{4, 5, e, 1 + t}, {{0, 0}, {0, 1}, {R, 1}, {R, 0}}},     // right
                     {{3 - e, 5, e, 1 + t}, {{0, 1}, {0, 0}, {R, 0}, {R, 1}}}, // left
                 },
                 "strips");
    ExpectPieces(bg.OutCorners(),
                 {
                     {{3 - e, 6 + t, e, e}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}}, // top, left end
                     {{4, 6 + t, e, e}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},     // top, right end
                     {{4, 5 - e, e, e}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},     // bottom, right end
                     {{3 - e, 5 - e, e, e}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}}, // bottom, left end
                 },
                 "outer corners");
    EXPECT_TRUE(bg.InCorners().Vertices.empty());
    for (const Core::Color& c : bg.BackgroundColors())
        EXPECT_EQ(c, bg.BG);
}

TEST(BoardBG, FullBoardRaisesOnlyTheTopRow) {
    MBBoardBG bg;
    bg.Build(FullBoard());
    float top = 0.f;
    for (const auto& v : bg.Background().Vertices) {
        top = std::max(top, v.y);
        EXPECT_TRUE(v.y <= 8.f || std::abs(v.y - (9.f + t)) < 1e-6f) << v.y;
    }
    EXPECT_FLOAT_EQ(top, 9.f + t);
    // Nine strips of a whole cell on each side, u from 0 to R on every one.
    int top_strips = 0, side_strips = 0;
    for (const Piece& p : Pieces(bg.Edges())) {
        if (std::abs(p.r.y - (9.f + t)) < 1e-6f) ++top_strips;
        if (std::abs(p.r.w - e) < 1e-6f) ++side_strips;
        EXPECT_FLOAT_EQ(std::max({p.uv[0].x, p.uv[1].x, p.uv[2].x, p.uv[3].x}), R);
    }
    EXPECT_EQ(top_strips, 9);
    EXPECT_EQ(side_strips, 18);
    EXPECT_TRUE(HasPiece(bg.OutCorners(), {{-e, 9 + t, e, e}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}}));
    EXPECT_TRUE(HasPiece(bg.OutCorners(), {{9, -e, e, e}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}}));
}

TEST(BoardBG, HoleIsFramedBetweenInnerCorners) {
    auto cells = FullBoard();
    cells[4 * 9 + 4].Layer1 = ECELL_L1_TYPE::NO_CELL;
    MBBoardBG bg;
    bg.Build(cells);
    // The cell below is raised by t into the hole.
    int raised = 0;
    for (const auto& v : bg.Background().Vertices)
        if (std::abs(v.y - (4.f + t)) < 1e-6f) ++raised;
    EXPECT_EQ(raised, 2);
    // Its top strip and the bottom strip of the cell above are s - 2e long, between inner corners.
    EXPECT_TRUE(HasPiece(bg.Edges(), {{4 + e, 4 + t, 1 - 2 * e, e}, {{0, 0}, {R, 0}, {R, 1}, {0, 1}}}));
    EXPECT_TRUE(HasPiece(bg.Edges(), {{4 + e, 5 - e, 1 - 2 * e, e}, {{0, 1}, {R, 1}, {R, 0}, {0, 0}}}));
    // The side strips of the cells left and right run from 4 + t + e up to 5 - e.
    EXPECT_TRUE(HasPiece(bg.Edges(), {{4, 4 + t + e, e, 1 - 2 * e - t}, {{0, 0}, {0, 1}, {R, 1}, {R, 0}}}));
    EXPECT_TRUE(
        HasPiece(bg.Edges(), {{5 - e, 4 + t + e, e, 1 - 2 * e - t}, {{0, 1}, {0, 0}, {R, 0}, {R, 1}}}));
    // Inner corners in build order: the raised cell's two, then the upper cell's right and left.
    ExpectPieces(bg.InCorners(),
                 {
                     {{4, 4 + t, e, e}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
                     {{5 - e, 4 + t, e, e}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
                     {{5 - e, 5 - e, e, e}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
                     {{4, 5 - e, e, e}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                 },
                 "inner corners");
}

TEST(BoardBG, ThreeCellShapeMeetsAtAnInnerCorner) {
    MBBoardBG bg;
    bg.Build(Cells({{0, 0}, {1, 0}, {1, 1}}));
    // Cell (0, 0) is raised; its top strip runs from 0 to s - e and ends in the inner corner.
    EXPECT_TRUE(HasPiece(bg.Edges(), {{0, 1 + t, 1 - e, e}, {{0, 0}, {R, 0}, {R, 1}, {0, 1}}}));
    ExpectPieces(bg.InCorners(), {{{1 - e, 1 + t, e, e}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}}}, "inner corners");
    // The left strip of (1, 1) starts above that corner.
    EXPECT_TRUE(HasPiece(bg.Edges(), {{1 - e, 1 + t + e, e, 1 - e}, {{0, 1}, {0, 0}, {R, 0}, {R, 1}}}));
    // (1, 0) has a cell above: its right strip is not raised.
    EXPECT_TRUE(HasPiece(bg.Edges(), {{2, 0, e, 1}, {{0, 0}, {0, 1}, {R, 1}, {R, 0}}}));
    EXPECT_TRUE(HasPiece(bg.Edges(), {{2, 1, e, 1 + t}, {{0, 0}, {0, 1}, {R, 1}, {R, 0}}}));
    // The three backgrounds share the corners (1, 0), (1, 1) and (2, 1).
    ExpectVertices(bg.Background().Vertices,
                   {{0, 0}, {1, 0}, {1, 1 + t}, {0, 1 + t}, {2, 0}, {2, 1}, {1, 1}, {2, 2 + t}, {1, 2 + t}});
    EXPECT_EQ(bg.Background().Tris, (std::vector<int>{0, 1, 2, 0, 3, 2, 1, 4, 5, 1, 6, 5, 6, 5, 7, 6, 8, 7}));
}

TEST(BoardBG, ShortLayerCountsTheCellsBeyondItsEndAsMissing) {
    // Ten codes: the bottom row and (0, 1). Neighbour indexes past the end must not be read.
    std::vector<CellLayer1> shortLayer(10, CellLayer1{ECELL_L1_TYPE::RANDOM_BRCIK});
    auto padded = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {0, 1}});
    MBBoardBG a, b;
    a.Build(shortLayer);
    b.Build(padded);
    EXPECT_EQ(a.Background().Vertices, b.Background().Vertices);
    EXPECT_EQ(a.Background().Tris, b.Background().Tris);
    for (auto [ra, rb] : {std::pair{&a.Edges(), &b.Edges()}, std::pair{&a.OutCorners(), &b.OutCorners()},
                          std::pair{&a.InCorners(), &b.InCorners()}}) {
        EXPECT_EQ(ra->Vertices, rb->Vertices);
        EXPECT_EQ(ra->UV, rb->UV);
    }
}

TEST(BoardBG, RebuildReplacesTheLastLevel) {
    MBBoardBG bg;
    bg.Build(FullBoard());
    bg.Build(Cells({{3, 5}}));
    EXPECT_EQ(bg.Background().Vertices.size(), 4u);
    EXPECT_EQ(Pieces(bg.Edges()).size(), 4u);
    bg.Build(Cells({}));
    EXPECT_TRUE(bg.Background().Vertices.empty());
    EXPECT_TRUE(bg.Edges().Vertices.empty());
    EXPECT_TRUE(bg.OutCorners().UV.empty());
}

TEST(BoardBG, UpdateForNewLevelReadsTheLevelInPlayAndEndsAtOnce) {
    Core::Engine engine;
    Core::Node n("bg");
    auto* bg = n.AddComponent<MBBoardBG>();
    auto& data = Velbo::DataCenter::Instance().CurrentGameData;
    const auto saved = data.Level;
    data.Level = Velbo::Level{};
    data.Level->CellsLayer1 = Cells({{0, 0}, {1, 0}, {1, 1}});
    Core::Task task = bg->UpdateForNewLevel();
    task.Step();
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(bg->Background().Vertices.size(), 9u);
    data.Level.reset();
    Core::Task none = bg->UpdateForNewLevel();
    none.Step();
    EXPECT_TRUE(bg->Background().Vertices.empty());
    data.Level = saved;
}

} // namespace

namespace {

TEST(BoardBG, FillsItsFourRenderersAtTheBoardsDrawOrder) {
    Core::Node n("bg");
    auto* bg = n.AddComponent<MBBoardBG>();
    auto* rBg = n.CreateChild("bg")->AddComponent<Core::MeshRenderer>();
    auto* rEdges = n.CreateChild("edges")->AddComponent<Core::MeshRenderer>();
    auto* rOut = n.CreateChild("out")->AddComponent<Core::MeshRenderer>();
    auto* rIn = n.CreateChild("in")->AddComponent<Core::MeshRenderer>();
    bg->SetRenderers(rBg, rEdges, rOut, rIn);
    auto cells = Cells({{0, 0}, {1, 0}, {1, 1}});
    bg->Build(cells);
    for (const Core::MeshRenderer* r : {rBg, rEdges, rOut, rIn}) {
        EXPECT_EQ(r->sortingOrder, Velbo::ToInt(Velbo::EZSortingEnum::GAME_BOARD_BG));
        EXPECT_TRUE(r->mesh.IsValid());
    }
    EXPECT_TRUE(rBg->texture.empty());
    EXPECT_EQ(rEdges->texture, bg->EdgeTexture);
    EXPECT_EQ(rOut->texture, bg->EdgeOutCornerTexture);
    EXPECT_EQ(rIn->texture, bg->EdgeInCornerTexture);
    // The background has colours and no uvs; the frame has uvs and no colours.
    EXPECT_EQ(rBg->mesh.vertices.size(), 9u);
    EXPECT_EQ(rBg->mesh.colors.size(), 9u);
    EXPECT_TRUE(rBg->mesh.uv.empty());
    EXPECT_EQ(rEdges->mesh.uv, bg->Edges().UV);
    EXPECT_EQ(rOut->mesh.triangles, bg->OutCorners().Tris);
    EXPECT_EQ(rIn->mesh.vertices.size(), 4u);
    EXPECT_TRUE(rIn->mesh.colors.empty());
    // A new level replaces the meshes.
    bg->Build(Cells({}));
    for (const Core::MeshRenderer* r : {rBg, rEdges, rOut, rIn})
        EXPECT_TRUE(r->mesh.vertices.empty());
}

} // namespace

namespace {

TEST(BoardBG, SceneBuilderHangsTheMeshesUnderTheBoard) {
    Core::Node board("Board");
    MBBoardBG* bg = Velbo::AddBoardBackground(board, Core::Colour{0.1f, 0.2f, 0.3f, 1.f});
    bg->Build(FullBoard());
    Core::Node* root = board.Find("BoardBG");
    ASSERT_NE(root, nullptr);
    const auto* strips = board.Find("BoardBG/Edges")->GetComponent<Core::MeshRenderer>();
    EXPECT_EQ(strips->mesh.vertices.size(), 36u * 4u);
    EXPECT_EQ(strips->texture, "EdgeTexture");
    const auto* back = board.Find("BoardBG/Background")->GetComponent<Core::MeshRenderer>();
    ASSERT_FALSE(back->mesh.colors.empty());
    EXPECT_EQ(back->mesh.colors.front(), (Core::Colour{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_EQ(root->localPosition, (Core::Vector3{0, 0, 0}));
}

} // namespace
