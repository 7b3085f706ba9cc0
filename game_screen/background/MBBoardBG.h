#pragma once
// The board's own background: one welded flat surface under every cell of the level, and a frame of
// textured strips with outer and inner corner pieces around the board's outline, holes included.
//
// What a caller may rely on:
// - Build(cells) clears and refills the four meshes completely from layer-1 codes, row-major from the
//   bottom row; indexes at or beyond cells.size() count as missing cells. A layer without any cell
//   gives four empty meshes.
// - Background: vertices and triangles (and one colour per vertex, BG); neighbouring cells share
//   their corner vertices. Strips and corners: four vertices per piece, never shared, triangles
//   (A, D, C), (A, B, C), one texture coordinate per vertex; no colours.
// - Everything is in the board's frame (cell (x, y) covers (x, y)·s to (x+1, y+1)·s).
// - UpdateForNewLevel() does all its work in its first step, so a caller running it to its end goes
//   on in the same frame.
// - When mesh renderers are given (the four *Renderer fields) each build is copied into them; Awake
//   gives them the board's draw order and their textures.
#include <span>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Task.h"
#include "level/Level.h"

namespace Core {
class MeshRenderer;
}

namespace Velbo {

class MBBoardBG : public Core::Component {
  public:
    // The three growing lists of one mesh.
    struct RendererData {
        std::vector<Core::Vector3> Vertices;
        std::vector<int> Tris;
        std::vector<Core::Vector2> UV;
    };

    float EDGE_WIDTH;
    float TOP_EXTRA;
    int CountOfReapeat = 10;
    Core::Colour BG{0.106f, 0.137f, 0.314f, 1.f}; // the screen sets the theme's "Board.BG"
    // Theme sprite names of the frame's textures.
    std::string EdgeTexture = "EdgeTexture";
    std::string EdgeOutCornerTexture = "EdgeOutCornerTexture";
    std::string EdgeInCornerTexture = "EdgeInCornerTexture";

    // Set before Awake, or through SetRenderers when the screen is built in code.
    Core::MeshRenderer* BGBoardRenderer = nullptr;
    Core::MeshRenderer* EdgesBoardRenderer = nullptr;
    Core::MeshRenderer* EdgesOutCornerBoardRenderer = nullptr;
    Core::MeshRenderer* EdgesInCornerBoardRenderer = nullptr;

    MBBoardBG();

    // The meshes of the last build.
    const RendererData& Background() const { return _bg; }
    const std::vector<Core::Colour>& BackgroundColors() const { return _bgColors; }
    const RendererData& Edges() const { return _edges; }
    const RendererData& OutCorners() const { return _outCorners; }
    const RendererData& InCorners() const { return _inCorners; }

    // Rebuilds from DataCenter's current level.
    Core::Task UpdateForNewLevel();
    void Build(std::span<const CellLayer1> cells);

    // Gives the four renderers the board's draw order and their textures, and the last build.
    void SetRenderers(Core::MeshRenderer* bg, Core::MeshRenderer* edges, Core::MeshRenderer* outCorners,
                      Core::MeshRenderer* inCorners);

    void Awake() override;

  private:
    void _createTrisForCell(float x, float y, std::vector<Core::Vector3>& vertices, std::vector<int>& tris,
                            bool is_top) const;
    void _createTrisForBlackRect(float x, float y, float width, float height,
                                 std::vector<Core::Vector3>& vertices, std::vector<int>& tris) const;
    static void _addVertex(Core::Vector3 vertex, std::vector<Core::Vector3>& vertices,
                           std::vector<int>& tris);
    void _createEdges(int index, int cell_x, int cell_y, std::span<const CellLayer1> cells,
                      RendererData& edges, RendererData& out_corner, RendererData& in_corner) const;
    struct Sides;
    void _createTrisForUpDdge(int cell_x, int cell_y, const Sides& n, RendererData& edges,
                              RendererData& out_corner, RendererData& in_corner) const;
    void _createTrisForBottomEdge(int cell_x, int cell_y, const Sides& n, RendererData& edges,
                                  RendererData& out_corner, RendererData& in_corner) const;
    void _createTrisFoRightEdge(int cell_x, int cell_y, const Sides& n, RendererData& edges) const;
    void _createTrisFoLeftEdge(int cell_x, int cell_y, const Sides& n, RendererData& edges) const;
    static void _createTrisForEdgeRect(float x, float y, float width, float height, RendererData& rd,
                                       const Core::Vector2 (&uv)[4]);
    void _setUpRenderers();
    void _pushToRenderers();

    RendererData _bg, _edges, _outCorners, _inCorners;
    std::vector<Core::Colour> _bgColors;
};

} // namespace Velbo
