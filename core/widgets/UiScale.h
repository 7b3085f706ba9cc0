#pragma once
// How big the screen-space pieces (bars, counters, labels, popups) are drawn on a screen of a given
// size. They are authored for a phone screen REFERENCE_WIDTH pixels wide and scale with the width of
// the bar strip: the screen's width up to a MAX_ASPECT (3:4) shape, MAX_ASPECT times the height on
// anything wider. So a 540 x 960 phone draws them as authored, a 1080 x 1920 one twice as big, and a
// 1920 x 1080 window 1.5 times as big in a centred strip, as readable as on a phone, with the room
// beside the strip left to the board and the map.
#include <algorithm>

namespace Core {

struct UiScale {
    static constexpr float REFERENCE_WIDTH = 540.f;
    static constexpr float MAX_ASPECT = 0.75f;

    // The width of the centred strip the bars and their contents are sized from.
    static float StripWidth(float width, float height) { return std::min(width, MAX_ASPECT * height); }
    // Screen pixels per authored pixel.
    static float Of(float width, float height) { return StripWidth(width, height) / REFERENCE_WIDTH; }
};

} // namespace Core
