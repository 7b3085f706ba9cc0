/*
 * Turns draw order names into numbers and writes them to the renderers and canvases of a node
 * tree. One table serves both the list of names and the lookup, so the two cannot disagree. Apply
 * walks from parent to child, carrying down the order of the nearest recursive sorting component,
 * and each node takes its own component's order before the one handed down. Orders are written
 * only during that walk, so a later change of name or tree needs another one.
 */
#include "ui/sorting/Sorting.h"

#include <cstdio>
#include <utility>

#include "core/Node.h"
#include "core/render/Renderer.h"
#include "core/widgets/Canvas.h"

namespace Velbo {

namespace {
using E = EZSortingEnum;
// The rows follow the enum's order, because the list of names is built from them as they stand.
// The spelling counts too, since components store these texts. An enum member without a row cannot
// be found by name.
constexpr std::pair<std::string_view, E> kMembers[] = {
    {"MAP_UI", E::MAP_UI},
    {"ON_MAP", E::ON_MAP},
    {"ON_MAP_1", E::ON_MAP_1},
    {"ON_MAP_2", E::ON_MAP_2},
    {"ON_MAP_3", E::ON_MAP_3},
    {"GAME_BG", E::GAME_BG},
    {"ON_GAME_BG", E::ON_GAME_BG},
    {"GAME_BOARD_BG", E::GAME_BOARD_BG},
    {"UNDER_CELLS", E::UNDER_CELLS},
    {"GAME_CELL_START", E::GAME_CELL_START},
    {"GAME_CELL_END", E::GAME_CELL_END},
    {"ON_CELLS", E::ON_CELLS},
    {"GLOW_GATHERED", E::GLOW_GATHERED},
    {"GATHERED", E::GATHERED},
    {"ON_BOARD", E::ON_BOARD},
    {"ON_BOARD_CUSTOM_1", E::ON_BOARD_CUSTOM_1},
    {"ON_BOARD_CUSTOM_2", E::ON_BOARD_CUSTOM_2},
    {"ON_BOARD_ANIM_ADD_1", E::ON_BOARD_ANIM_ADD_1},
    {"ON_BOARD_ANIM_ALPHA_1", E::ON_BOARD_ANIM_ALPHA_1},
    {"ON_BOARD_ANIM_ADD_2", E::ON_BOARD_ANIM_ADD_2},
    {"ON_BOARD_ANIM_ALPHA_2", E::ON_BOARD_ANIM_ALPHA_2},
    {"ON_BOARD_ANIM_ADD_3", E::ON_BOARD_ANIM_ADD_3},
    {"ON_BOARD_ANIM_ALPHA_3", E::ON_BOARD_ANIM_ALPHA_3},
    {"BARS_BG", E::BARS_BG},
    {"ON_BARS", E::ON_BARS},
    {"POPUPS_0", E::POPUPS_0},
    {"POPUPS_1", E::POPUPS_1},
    {"POPUPS_2", E::POPUPS_2},
    {"TRANISTION", E::TRANISTION},
};
} // namespace

const std::vector<std::string>& EZSortingEnumDrawersHelper::EZSortingEnumNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, value] : kMembers)
            out.emplace_back(name);
        return out;
    }();
    return names;
}

std::optional<EZSortingEnum> EZSortingEnumDrawersHelper::Parse(std::string_view name) {
    for (const auto& [member, value] : kMembers)
        if (member == name) return value;
    return std::nullopt;
}

int MBVelboSorting::GetSortingNumber() const {
    if (auto v = EZSortingEnumDrawersHelper::Parse(Sorting)) return ToInt(*v);
    // One flag per thread, shared by all components: after the first unknown name, further ones on
    // that thread pass silently, even if they differ.
    static thread_local bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "velbo: sorting name \"%s\" is no draw order; drawn at MAP_UI\n",
                     Sorting.c_str());
    }
    return 0;
}

namespace {
// A node with a renderer and a canvas counts as two.
int SetOn(Core::Node& n, int order) {
    int count = 0;
    for (auto* r : n.GetComponents<Core::Renderer>()) {
        r->sortingOrder = order;
        ++count;
    }
    for (auto* c : n.GetComponents<Core::Canvas>()) {
        c->sortingOrder = order;
        ++count;
    }
    return count;
}

// inherited: the order a RECURSIVE component above hands down, if any.
int Walk(Core::Node& n, std::optional<int> inherited) {
    int count = 0;
    // What the children receive. An ONLY_THIS component leaves it alone: with 5 handed down and 9
    // set on this node only, its children still get 5. Being optional, it also keeps order 0 apart
    // from no order at all.
    std::optional<int> own = inherited;
    if (const auto* s = n.GetComponent<MBABSSorting>()) {
        const int order = s->GetSortingNumber();
        count += SetOn(n, order);
        if (s->GetMethod() == MBABSSorting::EMethod::RECURSIVE) own = order;
    } else if (inherited) {
        count += SetOn(n, *inherited);
    }
    for (Core::Node* child : n.children())
        count += Walk(*child, own);
    return count;
}
} // namespace

int MBSortingManger::Apply(Core::Node& root) {
    // Starting without an order leaves nodes that have no sorting component above them or on them
    // unchanged and uncounted.
    return Walk(root, std::nullopt);
}

} // namespace Velbo
