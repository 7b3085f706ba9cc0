/*
 * Turns board items into small JSON objects for the state lines. LayerJson walks one layer by
 * index and calls ItemJson for each cell, so a position in the array is the board index and an
 * empty cell keeps its place as null. Keys stay in the order they are set, which puts "kind"
 * first.
 */
#include "apps/sim/StateDump.h"

#include <typeinfo>

#include "board/items/BigItems.h"
#include "board/items/BoosterItems.h"
#include "board/items/ColoredBrick.h"
#include "board/items/HitPointItem.h"
#include "board/items/MultiHitItem.h"
#include "board/items/StateItems.h"

namespace Velbo::Sim {

nlohmann::ordered_json ItemJson(const ABSItem* item) {
    // Must come before the typeid below, which throws when given a dereferenced null pointer.
    if (!item) return nullptr;
    nlohmann::ordered_json j;
    j["kind"] = std::string(ToString(item->ItemType));
    // Most cells hold a plain brick, which has nothing more to say: skip the casts below.
    if (typeid(*item) == typeid(ColoredBrick)) return j;
    // The first cast that fits wins and the rest are skipped, so an item matching two of these
    // types shows only the fields of the earlier one. Keep that in mind when adding or moving a
    // branch.
    if (auto* hp = dynamic_cast<const MatchEffectedWithHitPointItem*>(item)) {
        j["hp"] = hp->HitPoints;
    } else if (auto* big9 = dynamic_cast<const BigHit9Item*>(item)) {
        j["hp"] = big9->SharedData->HitPoints;
    } else if (auto* castle = dynamic_cast<const SandcastleItem*>(item)) {
        j["hp"] = castle->SharedData->HitPoints;
    } else if (auto* multi = dynamic_cast<const MultiHitItem*>(item)) {
        j["hp"] = multi->SharedData->HitPoints;
        j["hit"] = multi->IsHitted;
    } else if (auto* onoff = dynamic_cast<const OnOffItem*>(item)) {
        j["on"] = onoff->IsOn;
    } else if (auto* maker = dynamic_cast<const BubbleMakerItem*>(item)) {
        j["on"] = maker->IsOn;
    } else if (auto* oc = dynamic_cast<const OpenCloseItem*>(item)) {
        j["open"] = oc->IsOpen;
    } else if (auto* fah = dynamic_cast<const FallingAfterHittingItem*>(item)) {
        j["hit"] = fah->IsHitted;
    } else if (auto* rocket = dynamic_cast<const RocketItem*>(item)) {
        j["direction"] = std::string(ToString(rocket->Direction));
    } else if (auto* four = dynamic_cast<const Big4ClrsItem*>(item)) {
        auto colors = nlohmann::ordered_json::array();
        for (int c = 0; c < ToInt(ECOLOR::LENGTH); ++c) {
            const auto clr = static_cast<ECOLOR>(c);
            // A colour with a negative slot is passed over before IsHitted is asked about it. The
            // loop follows the enum, so the list does not depend on the order of the hits.
            if (Big4ClrsItemSharedData::SlotOf(clr) >= 0 && four->SharedData->IsHitted(clr))
                colors.push_back(std::string(ToString(clr)));
        }
        j["colors"] = colors;
    }
    return j;
}

nlohmann::ordered_json LayerJson(const BoardItems& board, BoardItems::EBoardLayer layer) {
    auto arr = nlohmann::ordered_json::array();
    const int n = layer == BoardItems::EBoardLayer::LAYER1 ? board.L1Length() : board.L2Length();
    for (int i = 0; i < n; ++i)
        arr.push_back(ItemJson(board.GetAt(layer, i).get()));
    return arr;
}

} // namespace Velbo::Sim
