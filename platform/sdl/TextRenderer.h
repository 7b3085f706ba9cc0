#pragma once
// Text through SDL2_ttf with DejaVu Sans, found by fontconfig. Each distinct run (text, pixel size,
// weight, outline, alignment) is rendered once into a white texture and reused; the draw tints it
// with vertex colours, so colour changes cost nothing. Runs unused for a while are dropped.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace Velbo::Sdl {

struct TextRun {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr; // null when no outline; outline is `pad` pixels larger each side
    int width = 0, height = 0;      // of the fill
    int pad = 0;
};

class TextRenderer {
  public:
    TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Finds the font; false with a message naming what is missing.
    bool Open(std::string& error);
    bool ready() const { return !_regular.empty(); }
    const std::string& fontFile() const { return _regular; }

    // align: 0 left, 1 centre, 2 right (lines of a multi-line text). Null fill on failure or empty text.
    const TextRun* Get(std::string_view text, int pixelSize, bool bold, int outlinePixels, int align);
    void BeginFrame() { ++_frame; }
    // Drops runs not used for `frames` frames.
    void Trim(uint64_t frames = 600);
    int rendered = 0;

  private:
    TTF_Font* Font(int px, bool bold, int outline);
    struct Key {
        std::string text;
        int px, outline, align;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string>{}(k.text) ^ (static_cast<size_t>(k.px) * 1315423911u) ^
                   (static_cast<size_t>(k.outline) << 20) ^ (static_cast<size_t>(k.align) << 26) ^
                   (k.bold ? 1u << 30 : 0u);
        }
    };
    struct Entry {
        TextRun run;
        uint64_t used = 0;
    };

    SDL_Renderer* _renderer;
    std::string _regular, _bold;
    std::map<std::tuple<int, bool, int>, TTF_Font*> _fonts;
    std::unordered_map<Key, Entry, KeyHash> _runs;
    Key _probe; // reused lookup key: steady frames allocate nothing
    uint64_t _frame = 0;
};

// The file of the best fontconfig match for a pattern such as "DejaVu Sans:bold"; empty if none.
std::string FindFontFile(const char* pattern);
// Frees fontconfig's caches at exit (leak checkers count them otherwise).
void ReleaseFontConfig();

} // namespace Velbo::Sdl
