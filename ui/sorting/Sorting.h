#pragma once
// Named draw orders: a sorting component names a member of EZSortingEnum, and MBSortingManger hands
// that order to the renderers of the object (ONLY_THIS) or of the object and its descendants
// (RECURSIVE) when a screen has been built. A sorting component further down wins over one above it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/EZSortingEnum.h"
#include "core/Component.h"

namespace Core {
class Node;
}

namespace Velbo {

class MBABSSorting : public Core::Component {
  public:
    enum class EMethod : int { RECURSIVE = 0, ONLY_THIS = 1 };

    virtual int GetSortingNumber() const = 0;
    virtual EMethod GetMethod() const = 0;
};

class MBVelboSorting : public MBABSSorting {
  public:
    EMethod Method = EMethod::RECURSIVE;
    std::string Sorting; // the name of an EZSortingEnum member, exact case

    // The member's value; a name that is no member answers 0 (MAP_UI) and is logged once.
    int GetSortingNumber() const override;
    EMethod GetMethod() const override { return Method; }
};

class MBSortingManger : public Core::Component {
  public:
    // Gives every renderer and canvas under root the draw order its nearest sorting component names.
    // Answers how many renderers and canvases it set.
    static int Apply(Core::Node& root);
};

struct EZSortingEnumDrawersHelper {
    // The names of all EZSortingEnum members in declaration order.
    static const std::vector<std::string>& EZSortingEnumNames();
    static std::optional<EZSortingEnum> Parse(std::string_view name);
};

} // namespace Velbo
