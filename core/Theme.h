#pragma once
// The look of the game as data: sprites (SVG files with colour substitutions), colours, durations
// of looks and particle looks, read from <assets>/theme.json. A reskin changes that file and the
// SVGs, never code.
//
// What a caller may rely on:
// - Load() either replaces the whole theme or, on any error, leaves the previous one untouched and
//   answers false with one message naming the file and the bad entry.
// - Every SpriteLook's svgPath is absolute and named a file that existed at load time.
// - Colour substitutions are applied to the SVG text before parsing; the values are final strings
//   ("#rrggbb" or "none"), theme colour references already resolved.
// - Name lists are sorted.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Math.h"

namespace Core {

enum class SpriteUnits {
    WORLD, // natural size in board cells (1 = one cell)
    PIXELS // natural size in logical pixels of the 540 x 960 reference screen (UI sprites)
};

struct SliceBorders {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct SpriteLook {
    std::string name;
    std::string svgPath;
    SpriteUnits units = SpriteUnits::WORLD;
    Vector2 size{1.f, 1.f};
    Vector2 pivot{0.5f, 0.5f}; // 0..1 of the size from the lower-left corner
    std::vector<std::pair<std::string, std::string>> substitutions; // template text -> variant text
    // 9-slice borders of UI panels. A sliced sprite's SVG uses its natural size in pixels as its own
    // user units, so the borders hold for the SVG and the natural size alike.
    std::optional<SliceBorders> slice;
};

enum class EmitShape { POINT, CIRCLE, BOX };

// Sizes, speeds and gravity are in the units of the emitter's space: board cells for effects on the
// board, logical pixels for screen effects (fireworks, confetti, coins), as `units` says.
struct ParticleLook {
    std::string name;
    std::string sprite; // a sprite name of this theme
    SpriteUnits units = SpriteUnits::WORLD;
    float duration = 1.f;
    bool loop = false;
    float rate = 0.f; // particles per second while a cycle runs
    int burst = 0;    // particles at the start of a cycle
    int maxParticles = 100;
    float lifetimeMin = 0.5f, lifetimeMax = 0.5f;
    float speedMin = 1.f, speedMax = 1.f;
    float sizeMin = 0.1f, sizeMax = 0.1f;
    float gravity = 0.f;             // units per second squared, pulls towards -y
    float spin = 0.f;                // degrees per second, random sign
    std::vector<Color> startColours; // a particle takes one at random
    Color endColour{1.f, 1.f, 1.f, 0.f};
    EmitShape shape = EmitShape::POINT;
    Vector2 shapeSize{0.f, 0.f}; // circle: radius in x; box: width and height
};

class Theme {
  public:
    static Theme& Instance();

    bool Load(const std::string& assetsDir, std::string& error);
    // Parses theme text as if it were the file at `fileName`; SVG paths resolve against `assetsDir`.
    bool LoadFromText(std::string_view text, const std::string& fileName, const std::string& assetsDir,
                      std::string& error);

    const SpriteLook* FindSprite(std::string_view name) const;
    std::vector<std::string> SpriteNames() const;
    Color GetColour(std::string_view name, Color fallback) const;
    std::vector<std::string> ColourNames() const;
    float GetDuration(std::string_view name, float fallback) const;
    const ParticleLook* FindParticle(std::string_view name) const;
    std::vector<std::string> ParticleNames() const;

    bool Loaded() const { return _loaded; }

  private:
    bool _loaded = false;
    std::map<std::string, SpriteLook, std::less<>> _sprites;
    std::map<std::string, Color, std::less<>> _colours;
    std::map<std::string, float, std::less<>> _durations;
    std::map<std::string, ParticleLook, std::less<>> _particles;
};

// "#rgb", "#rrggbb" or "#rrggbbaa" to a colour; nothing for anything else.
std::optional<Color> ParseHexColour(std::string_view text);
// "#rrggbb" of a colour (alpha dropped), channels clamped.
std::string ToHexColour(Color c);

} // namespace Core
