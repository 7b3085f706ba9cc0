/*
 * Creates a child node with four mesh children and a component on it, then hands the renderers and
 * the colour to that component. The meshes stay empty until the component builds a level.
 */
#include "game_screen/background/BoardBGScene.h"

#include "core/Node.h"
#include "core/render/MeshRenderer.h"
#include "game_screen/background/MBBoardBG.h"

namespace Velbo {

MBBoardBG* AddBoardBackground(Core::Node& board, Core::Colour background) {
    Core::Node* root = board.CreateChild("BoardBG");
    auto mesh = [root](const char* name) {
        return root->CreateChild(name)->AddComponent<Core::MeshRenderer>();
    };
    Core::MeshRenderer* bg = mesh("Background");
    Core::MeshRenderer* edges = mesh("Edges");
    Core::MeshRenderer* outCorners = mesh("EdgeOutCorners");
    Core::MeshRenderer* inCorners = mesh("EdgeInCorners");
    auto* component = root->AddComponent<MBBoardBG>();
    component->BG = background;
    // Sets draw order and textures itself, so the result does not depend on Awake having seen the
    // renderers.
    component->SetRenderers(bg, edges, outCorners, inCorners);
    return component;
}

} // namespace Velbo
