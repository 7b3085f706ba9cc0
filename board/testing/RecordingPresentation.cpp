/*
 * Turns each presentation call into one text line in Calls and holds crush animations in a map
 * keyed by ticket. An entry leaves that map when the test finishes or stops it, so time plays no
 * part.
 */
#include "board/testing/RecordingPresentation.h"

#include <cstdio>

namespace Velbo::Testing {
namespace {
// The decimal point ends the zero stripping, so 100.00 becomes 100 and 4.50 becomes 4.5. A tiny
// negative such as -0.001 ends as -0 and is written 0.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}
} // namespace

void RecordingPresentation::effect(std::string_view name, Core::Vector2 lp, std::string_view extra) {
    std::string line = std::string(name) + " " + num(lp.x) + " " + num(lp.y);
    if (!extra.empty()) line += " " + std::string(extra);
    Calls.push_back(std::move(line));
}

void RecordingPresentation::PlaySmallWoodExploded(Core::Vector2 lp) {
    effect("PlaySmallWoodExploded", lp);
}
void RecordingPresentation::PlaySmallWoodExploded(Core::Vector2 lp, ECOLOR clr) {
    effect("PlaySmallWoodExploded", lp, ToString(clr));
}
void RecordingPresentation::PlayCoconutHit(Core::Vector2 lp) {
    effect("PlayCoconutHit", lp);
}
void RecordingPresentation::PlaySandcastleHit(Core::Vector2 lp) {
    effect("PlaySandcastleHit", lp);
}
void RecordingPresentation::PlayFAHHit(Core::Vector2 lp) {
    effect("PlayFAHHit", lp);
}
void RecordingPresentation::PlaySound(std::string_view clip) {
    Calls.push_back("sound " + std::string(clip));
}

AnimationTicket RecordingPresentation::CrushTransform(IVisualHandle& visual, float down_dis,
                                                      std::function<void()> on_end) {
    Calls.push_back("CrushTransform " + num(down_dis));
    const AnimationTicket t = _next++;
    _pending.emplace(t, Pending{&visual, std::move(on_end)});
    return t;
}

void RecordingPresentation::StopAnimation(AnimationTicket ticket) {
    // A ticket already finished or stopped is not in the map, so it adds no line.
    if (_pending.erase(ticket) > 0) Calls.push_back("StopAnimation");
}

void RecordingPresentation::FinishAnimations() {
    // The map is moved out first, so a callback may start or stop animations without disturbing
    // the loop. One started there waits for the next call.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& [_, p] : pending)
        if (!p.visual->IsFreed() && p.on_end) p.on_end();
}

std::vector<std::string> RecordingPresentation::Sounds() const {
    std::vector<std::string> out;
    // rfind from position 0 is a prefix test; the prefix is 6 characters long.
    for (const auto& c : Calls)
        if (c.rfind("sound ", 0) == 0) out.push_back(c.substr(6));
    return out;
}

} // namespace Velbo::Testing
