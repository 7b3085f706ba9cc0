/*
 * Turns a grid of cell codes into four meshes: a flat surface, straight edge strips, and outer and
 * inner corner pieces. Build visits each existing cell, adds its rectangle and then, for each side
 * without a neighbour, a strip shaped by the diagonal neighbours. The results are kept in members
 * and copied to whichever renderers are set, so renderers can be attached before or after a build.
 * Strips and corners of different cells are computed separately and meet only because they share
 * the same edge width and top extra.
 */
#include "game_screen/background/MBBoardBG.h"

#include <utility>

#include "board/BoardGeometry.h"
#include "board/EZSortingEnum.h"
#include "core/MatrixHelper.h"
#include "core/render/MeshRenderer.h"
#include "level/DataCenter.h"

namespace Velbo {

namespace {
using Core::Vector2;
using Core::Vector3;
using MH = Core::MatrixHelper;

constexpr float s = CELL_WORLD_SIZE;
constexpr int W = BOARD_WIDTH;

// A neighbour off the board, beyond the end of the list or marked NO_CELL counts as missing, so
// outlines and holes are treated alike. The range test must come before the access.
bool Exists(std::span<const CellLayer1> cells, int index) {
    return index != MH::INVALID_IDX && index >= 0 && index < static_cast<int>(cells.size()) &&
           cells[static_cast<std::size_t>(index)].Layer1 != ECELL_L1_TYPE::NO_CELL;
}
} // namespace

// Which neighbours of one cell exist.
struct MBBoardBG::Sides {
    bool up, bottom, right, left, rightUp, leftUp, rightBottom, leftBottom;
};

// Both sizes are fractions of a cell: strips are 0.12 cell wide, and a cell with nothing above it
// has its background raised by 0.2 cell.
MBBoardBG::MBBoardBG() : EDGE_WIDTH(0.12f * s), TOP_EXTRA(0.2f * s) {}

void MBBoardBG::Awake() {
    _setUpRenderers();
}

void MBBoardBG::SetRenderers(Core::MeshRenderer* bg, Core::MeshRenderer* edges,
                             Core::MeshRenderer* outCorners, Core::MeshRenderer* inCorners) {
    BGBoardRenderer = bg;
    EdgesBoardRenderer = edges;
    EdgesOutCornerBoardRenderer = outCorners;
    EdgesInCornerBoardRenderer = inCorners;
    _setUpRenderers();
    // Hands over the last build at once; before any build this just leaves the meshes empty.
    _pushToRenderers();
}

void MBBoardBG::_setUpRenderers() {
    // Above the screen background (5, 6), below every cell visual (9 and up).
    for (Core::MeshRenderer* r :
         {BGBoardRenderer, EdgesBoardRenderer, EdgesOutCornerBoardRenderer, EdgesInCornerBoardRenderer})
        if (r) r->sortingOrder = ToInt(EZSortingEnum::GAME_BOARD_BG);
    // The names are copied at this moment, so a texture name changed later reaches the renderer
    // only through another call of SetRenderers or Awake. The background renderer gets no texture
    // because it is coloured by its vertices.
    if (EdgesBoardRenderer) EdgesBoardRenderer->texture = EdgeTexture;
    if (EdgesOutCornerBoardRenderer) EdgesOutCornerBoardRenderer->texture = EdgeOutCornerTexture;
    if (EdgesInCornerBoardRenderer) EdgesInCornerBoardRenderer->texture = EdgeInCornerTexture;
}

Core::Task MBBoardBG::UpdateForNewLevel() {
    const auto& level = DataCenter::Instance().CurrentGameData.Level;
    // Without a current level the span is empty, and the build then clears the old board from the
    // meshes.
    Build(level ? std::span<const CellLayer1>(level->CellsLayer1) : std::span<const CellLayer1>());
    co_return;
}

void MBBoardBG::Build(std::span<const CellLayer1> cells) {
    // Everything is collected in locals and moved into the members at the end, so nothing of the
    // previous build remains.
    std::vector<Vector3> bgVertices;
    std::vector<int> bgTris;
    RendererData edges, outCorners, inCorners;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (cells[static_cast<std::size_t>(i)].Layer1 == ECELL_L1_TYPE::NO_CELL) continue;
        const int x = MH::GetCellX(W, i);
        const int y = MH::GetCellY(W, i);
        // Only the cell directly above decides the raised top; the diagonals matter for the frame
        // alone.
        const bool is_top = !Exists(cells, MH::GetUpIndex(W, i));
        _createTrisForCell(static_cast<float>(x) * s, static_cast<float>(y) * s, bgVertices, bgTris, is_top);
        _createEdges(i, x, y, cells, edges, outCorners, inCorners);
    }
    _bg = RendererData{std::move(bgVertices), std::move(bgTris), {}};
    // Sized after welding, so there is one colour per final vertex. BG is read here, and changing
    // it later needs another build.
    _bgColors.assign(_bg.Vertices.size(), BG);
    _edges = std::move(edges);
    _outCorners = std::move(outCorners);
    _inCorners = std::move(inCorners);
    _pushToRenderers();
}

void MBBoardBG::_createTrisForCell(float x, float y, std::vector<Vector3>& vertices, std::vector<int>& tris,
                                   bool is_top) const {
    // The extra height extends the rectangle upwards only; its bottom stays on the grid so that it
    // still welds to the cell below.
    _createTrisForBlackRect(x, y, s, is_top ? s + TOP_EXTRA : s, vertices, tris);
}

void MBBoardBG::_createTrisForBlackRect(float x, float y, float width, float height,
                                        std::vector<Vector3>& vertices, std::vector<int>& tris) const {
    const float w = width, h = height;
    // Two triangles with a common diagonal, given as six corners. Welding reduces them to at most
    // four new vertices, and two top cells side by side have six vertices between them, not eight.
    for (Vector3 v : {Vector3{x, y}, Vector3{x + w, y}, Vector3{x + w, y + h}, Vector3{x, y},
                      Vector3{x, y + h}, Vector3{x + w, y + h}})
        _addVertex(v, vertices, tris);
}

void MBBoardBG::_addVertex(Vector3 vertex, std::vector<Vector3>& vertices, std::vector<int>& tris) {
    // Welds the background into one surface: a corner shared with a cell built before is reused.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 d = vertices[i] - vertex;
        // The squared distance 1e-10 means corners closer than 1e-5 are the same, which absorbs
        // rounding. A raised top corner lies 0.2 cell above the grid corner and so stays separate.
        // The scan covers all earlier vertices, so the cost grows with the square of the board's
        // size.
        if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) {
            tris.push_back(static_cast<int>(i));
            return;
        }
    }
    vertices.push_back(vertex);
    tris.push_back(static_cast<int>(vertices.size()) - 1);
}

void MBBoardBG::_createEdges(int index, int cell_x, int cell_y, std::span<const CellLayer1> cells,
                             RendererData& edges, RendererData& out_corner, RendererData& in_corner) const {
    const Sides n{
        .up = Exists(cells, MH::GetUpIndex(W, index)),
        .bottom = Exists(cells, MH::GetBottomIndex(W, index)),
        .right = Exists(cells, MH::GetRightIndex(W, index)),
        .left = Exists(cells, MH::GetLeftIndex(W, index)),
        .rightUp = Exists(cells, MH::GetRightUpIndex(W, index)),
        .leftUp = Exists(cells, MH::GetLeftUpIndex(W, index)),
        .rightBottom = Exists(cells, MH::GetRightBottomIndex(W, index)),
        .leftBottom = Exists(cells, MH::GetLeftBottomIndex(W, index)),
    };
    // Corner pieces come only from the upper and lower edges; the side strips just leave room for
    // them. This keeps two edges from placing the same corner twice.
    if (!n.up) _createTrisForUpDdge(cell_x, cell_y, n, edges, out_corner, in_corner);
    if (!n.bottom) _createTrisForBottomEdge(cell_x, cell_y, n, edges, out_corner, in_corner);
    if (!n.right) _createTrisFoRightEdge(cell_x, cell_y, n, edges);
    if (!n.left) _createTrisFoLeftEdge(cell_x, cell_y, n, edges);
}

// Texture coordinates of the corners A (lower left), B, C, D of each piece. On every strip v runs
// across it, 0 on the board's side, and u from 0 to R along it.
void MBBoardBG::_createTrisForUpDdge(int cell_x, int cell_y, const Sides& n, RendererData& edges,
                                     RendererData& out_corner, RendererData& in_corner) const {
    const float e = EDGE_WIDTH, R = static_cast<float>(CountOfReapeat);
    const float x = static_cast<float>(cell_x) * s;
    // The strip lies on top of the raised background, hence the extra height.
    const float Y = static_cast<float>(cell_y) * s + s + TOP_EXTRA;
    float start = x, L = s;
    // With a diagonal cell at the upper left the outline turns inwards, so an inner corner takes
    // the first e of the strip's length. With neither that cell nor a left neighbour it turns
    // outwards, and the corner goes outside the cell. With only a left neighbour the strip runs
    // straight on into that cell's strip.
    if (n.leftUp) {
        _createTrisForEdgeRect(x, Y, e, e, in_corner, {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
        start = x + e;
        L = s - e;
    } else if (!n.left) {
        _createTrisForEdgeRect(x - e, Y, e, e, out_corner, {{1, 0}, {0, 0}, {0, 1}, {1, 1}});
    }
    if (n.rightUp) {
        _createTrisForEdgeRect(x + s - e, Y, e, e, in_corner, {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
        // Subtracts from what the left side has left: with inner corners at both ends the strip is
        // s - 2e = 0.76 cell long.
        L -= e;
    } else if (!n.right) {
        _createTrisForEdgeRect(x + s, Y, e, e, out_corner, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    }
    _createTrisForEdgeRect(start, Y, L, e, edges, {{0, 0}, {R, 0}, {R, 1}, {0, 1}});
}

void MBBoardBG::_createTrisForBottomEdge(int cell_x, int cell_y, const Sides& n, RendererData& edges,
                                         RendererData& out_corner, RendererData& in_corner) const {
    const float e = EDGE_WIDTH, R = static_cast<float>(CountOfReapeat);
    const float x = static_cast<float>(cell_x) * s;
    // The lower strip hangs directly below the cell, since the background is raised only at the
    // top.
    const float Y = static_cast<float>(cell_y) * s - e;
    float start = x, L = s;
    if (n.rightBottom) {
        _createTrisForEdgeRect(x + s - e, Y, e, e, in_corner, {{1, 0}, {1, 1}, {0, 1}, {0, 0}});
        // An inner corner on the right shortens the strip without moving its start; one on the
        // left must do both.
        L -= e;
    } else if (!n.right) {
        _createTrisForEdgeRect(x + s, Y, e, e, out_corner, {{1, 0}, {1, 1}, {0, 1}, {0, 0}});
    }
    if (n.leftBottom) {
        _createTrisForEdgeRect(x, Y, e, e, in_corner, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        start = x + e;
        L -= e;
    } else if (!n.left) {
        _createTrisForEdgeRect(x - e, Y, e, e, out_corner, {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    }
    // The board is above this strip, so v = 0 goes to its upper corners, the reverse of the upper
    // strip.
    _createTrisForEdgeRect(start, Y, L, e, edges, {{0, 1}, {R, 1}, {R, 0}, {0, 0}});
}

namespace {
// Bottom and height of a side strip; up / down: the diagonal cell above / below on that side.
Vector2 SideSpan(float y, float e, float t, bool up, bool down, bool is_top) {
    // Worked in cells with e = 0.12 and t = 0.2: a plain side is 1 high, a top cell's side 1.2,
    // and one below a diagonal cell 0.88, leaving room for the inner corner that the diagonal
    // cell's lower edge places there. The diagonal above takes precedence over is_top.
    float y0 = y, h = s;
    if (up)
        h = s - e;
    else if (is_top)
        h = s + t;
    // The diagonal cell below has nothing above it: its raised background and top strip fill the gap.
    if (down) {
        // Start and height change together, so the upper end stays put. A top cell with a diagonal
        // cell below starts 0.32 up and is 1.2 - 0.32 = 0.88 high, ending at 1.2 as before.
        y0 += e + t;
        h -= e + t;
    }
    // The vector is only a pair here: x carries the bottom and y the height.
    return {y0, h};
}
} // namespace

void MBBoardBG::_createTrisFoRightEdge(int cell_x, int cell_y, const Sides& n, RendererData& edges) const {
    const float e = EDGE_WIDTH, R = static_cast<float>(CountOfReapeat);
    const Vector2 span =
        SideSpan(static_cast<float>(cell_y) * s, e, TOP_EXTRA, n.rightUp, n.rightBottom, !n.up);
    // The strip stands upright, so u runs along y, and v = 0 is on its left, where the cell is.
    _createTrisForEdgeRect(static_cast<float>(cell_x) * s + s, span.x, e, span.y, edges,
                           {{0, 0}, {0, 1}, {R, 1}, {R, 0}});
}

void MBBoardBG::_createTrisFoLeftEdge(int cell_x, int cell_y, const Sides& n, RendererData& edges) const {
    const float e = EDGE_WIDTH, R = static_cast<float>(CountOfReapeat);
    const Vector2 span =
        SideSpan(static_cast<float>(cell_y) * s, e, TOP_EXTRA, n.leftUp, n.leftBottom, !n.up);
    // A mirror of the right strip: it lies e to the left of the cell, with v = 0 on its right.
    _createTrisForEdgeRect(static_cast<float>(cell_x) * s - e, span.x, e, span.y, edges,
                           {{0, 1}, {0, 0}, {R, 0}, {R, 1}});
}

void MBBoardBG::_createTrisForEdgeRect(float x, float y, float width, float height, RendererData& rd,
                                       const Vector2 (&uv)[4]) {
    // The index of the piece's first vertex must be taken before the insert. For a third piece it
    // is 8, and the triangles become 8, 11, 10 and 8, 9, 10.
    const int a = static_cast<int>(rd.Vertices.size());
    rd.Vertices.insert(rd.Vertices.end(), {Vector3{x, y}, Vector3{x + width, y},
                                           Vector3{x + width, y + height}, Vector3{x, y + height}});
    // (A, D, C), (A, B, C)
    rd.Tris.insert(rd.Tris.end(), {a, a + 3, a + 2, a, a + 1, a + 2});
    // The coordinates must come in the order A, B, C, D, the same as the vertices above.
    rd.UV.insert(rd.UV.end(), std::begin(uv), std::end(uv));
}

void MBBoardBG::_pushToRenderers() {
    if (BGBoardRenderer) {
        Core::Mesh& m = BGBoardRenderer->mesh;
        // Clearing first removes whatever the mesh held before, including lists that are not
        // assigned again below.
        m.Clear();
        m.vertices = _bg.Vertices;
        m.triangles = _bg.Tris;
        m.colors = _bgColors;
    }
    for (auto [r, rd] :
         {std::pair{EdgesBoardRenderer, &_edges}, std::pair{EdgesOutCornerBoardRenderer, &_outCorners},
          std::pair{EdgesInCornerBoardRenderer, &_inCorners}}) {
        // Each renderer is optional; the data stays in the members and can still be handed over by
        // a later SetRenderers.
        if (!r) continue;
        r->mesh.Clear();
        r->mesh.vertices = rd->Vertices;
        r->mesh.triangles = rd->Tris;
        r->mesh.uv = rd->UV;
    }
}

} // namespace Velbo
