/*
 * Turns presentation calls into text, so that a test can compare strings instead of setting up a
 * mock for every effect. Effects and hints go through at(), which adds the position; the two sound
 * calls have none and append their line directly. All three interfaces write to the one Calls
 * list, so the order between, say, an effect and its sound can be checked too.
 */
#include "gameplay/testing/RecordingGamePresentation.h"

#include <cstdio>

#include "board/items/ColoredBrick.h"

namespace Velbo::Testing {

void RecordingGamePresentation::at(std::string_view name, Core::Vector2 p, std::string_view extra) {
    char xy[64];
    std::snprintf(xy, sizeof xy, " %.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y));
    std::string line(name);
    line += xy;
    // Without an extra no space is added, so a line never ends in a blank and exact comparisons
    // hold.
    if (!extra.empty()) {
        line += ' ';
        line += extra;
    }
    Calls.push_back(std::move(line));
}

void RecordingGamePresentation::PlayBricksExplosion(Core::Vector2 lp, ECOLOR clr) {
    at("PlayBricksExplosion", lp, ToString(clr));
}
void RecordingGamePresentation::PlayBricksHited(Core::Vector2 lp) {
    at("PlayBricksHited", lp);
}
void RecordingGamePresentation::PlayBoostedCreated(const ABSItem& booster) {
    // The kind is joined to the name so that it comes before the position. The temporary string
    // lives until at() returns, and at() copies it.
    at(std::string("PlayBoostedCreated ") + std::string(ToString(booster.ItemType)), booster.GetPosition());
}
void RecordingGamePresentation::PlayBubbles(Core::Vector2 lp) {
    at("PlayBubbles", lp);
}
void RecordingGamePresentation::PlayBalloonExploded(Core::Vector2 lp) {
    at("PlayBalloonExploded", lp);
}
void RecordingGamePresentation::PlayBigWoodExploded(Core::Vector2 lp) {
    at("PlayBigWoodExploded", lp);
}
void RecordingGamePresentation::PlayBigWoodExploded(Core::Vector2 lp, ECOLOR clr) {
    // Same name as the overload without a colour, so counting by that name takes in both.
    at("PlayBigWoodExploded", lp, ToString(clr));
}
void RecordingGamePresentation::PlayMetalBoxExploded(Core::Vector2 lp) {
    at("PlayMetalBoxExploded", lp);
}
void RecordingGamePresentation::PlayBulbExploded(Core::Vector2 lp) {
    at("PlayBulbExploded", lp);
}
void RecordingGamePresentation::PlayCoconutExploded(Core::Vector2 lp) {
    at("PlayCoconutExploded", lp);
}
void RecordingGamePresentation::PlaySpeardExplded(Core::Vector2 lp) {
    at("PlaySpeardExplded", lp);
}
void RecordingGamePresentation::PlayCansStandExploded(Core::Vector2 lp) {
    at("PlayCansStandExploded", lp);
}
void RecordingGamePresentation::PlayWrapJellyExploded(Core::Vector2 lp) {
    at("PlayWrapJellyExploded", lp);
}
void RecordingGamePresentation::PlayStrongFishExplded(Core::Vector2 lp) {
    at("PlayStrongFishExplded", lp);
}
void RecordingGamePresentation::PlayMagicStandExploded(Core::Vector2 lp) {
    at("PlayMagicStandExploded", lp);
}
void RecordingGamePresentation::PlaySandcastleExploded(Core::Vector2 lp) {
    at("PlaySandcastleExploded", lp);
}
void RecordingGamePresentation::PlayOnOffExploded(Core::Vector2 lp) {
    at("PlayOnOffExploded", lp);
}
void RecordingGamePresentation::PlayFAHExploded(Core::Vector2 lp) {
    at("PlayFAHExploded", lp);
}
void RecordingGamePresentation::PlayOpenClodeExploded(Core::Vector2 lp) {
    at("PlayOpenClodeExploded", lp);
}
void RecordingGamePresentation::PlayMagicStandHit(Core::Vector2 lp) {
    at("PlayMagicStandHit", lp);
}
void RecordingGamePresentation::PlayBig9Goal(Core::Vector2 from) {
    at("PlayBig9Goal", from);
}
void RecordingGamePresentation::PlayBombEffetc(Core::Vector2 lp) {
    at("PlayBombEffetc", lp);
}
void RecordingGamePresentation::PlayBoostedCreated(Core::Vector2 lp) {
    // The word "at" takes the place of the kind, which keeps this overload apart from the one that
    // is given an item.
    at("PlayBoostedCreated at", lp);
}

void RecordingGamePresentation::Play(std::string_view clip) {
    Calls.push_back("sound " + std::string(clip));
}
void RecordingGamePresentation::PlayRandom(std::string_view group) {
    Calls.push_back("random " + std::string(group));
}

void RecordingGamePresentation::ClearHint(ColoredBrick& brick) {
    // The position is read now and kept as text, so the line stays right if the brick later moves
    // or is released.
    at("ClearHint", brick.GetPosition());
}
void RecordingGamePresentation::updateHint(ColoredBrick& brick, ECOLOR clr) {
    at("updateHint", brick.GetPosition(), ToString(clr));
}
void RecordingGamePresentation::updateHintForRocket(ColoredBrick& brick) {
    at("updateHintForRocket", brick.GetPosition());
}
void RecordingGamePresentation::updateHintForBomb(ColoredBrick& brick) {
    at("updateHintForBomb", brick.GetPosition());
}
void RecordingGamePresentation::updateHintForColorball(ColoredBrick& brick, ECOLOR clr) {
    at("updateHintForColorball", brick.GetPosition(), ToString(clr));
}

std::vector<std::string> RecordingGamePresentation::Matching(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& c : Calls) {
        // substr shortens itself when the line is shorter than prefix, so short lines just fail to
        // match. A bare "updateHint" also finds "updateHintForBomb"; end the prefix with a space
        // to get the one operation.
        if (std::string_view(c).substr(0, prefix.size()) == prefix) out.push_back(c);
    }
    return out;
}

} // namespace Velbo::Testing
