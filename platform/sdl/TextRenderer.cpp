/*
 * Turns strings into cached SDL textures. Open has to succeed first, because it finds the font
 * files through fontconfig and Get answers null until a regular face is known. On a miss Get takes
 * a font handle from Font, renders the fill and, if asked, an outline, and stores the result,
 * failures included. Get stamps each run with the frame counter that BeginFrame advances, and Trim
 * drops runs by the age of that stamp.
 */
#include "platform/sdl/TextRenderer.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace Velbo::Sdl {

std::string FindFontFile(const char* pattern) {
    std::string out;
    if (!FcInit()) return out;
    FcConfig* config = FcConfigGetCurrent();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (pat) {
        // FcFontMatch expects a pattern that has been through both substitutions, the configured
        // rules first and then the defaults.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pat, &result)) {
            // Both strings belong to match, so the path is copied into out before the pattern is
            // destroyed.
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            // fontconfig always answers something; only accept the family we asked for.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(family)).rfind("DejaVu Sans", 0) == 0)
                out = reinterpret_cast<char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    return out;
}

void ReleaseFontConfig() {
    FcFini();
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}

// Must run while the SDL_Renderer still exists, because destroying a renderer frees its textures
// too. Fonts are closed before TTF_Quit for the same kind of reason.
TextRenderer::~TextRenderer() {
    for (auto& [k, e] : _runs) {
        SDL_DestroyTexture(e.run.fill);
        if (e.run.outline) SDL_DestroyTexture(e.run.outline);
    }
    for (auto& [k, f] : _fonts)
        TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

bool TextRenderer::Open(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    _regular = FindFontFile("DejaVu Sans:style=Book");
    _bold = FindFontFile("DejaVu Sans:style=Bold");
    if (_regular.empty()) {
        error = "fontconfig finds no DejaVu Sans font (Debian package fonts-dejavu-core)";
        return false;
    }
    // A missing bold face is no error: bold text is then drawn with the regular file.
    if (_bold.empty()) _bold = _regular;
    return true;
}

// The outline is part of the key because TTF_SetFontOutline changes the handle itself; fill and
// outline therefore need two handles of the same size.
TTF_Font* TextRenderer::Font(int px, bool bold, int outline) {
    const auto key = std::make_tuple(px, bold, outline);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? _bold : _regular).c_str(), px);
    if (!f) {
        std::fprintf(stderr, "velbo: cannot open font %s: %s\n", (bold ? _bold : _regular).c_str(),
                     TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    _fonts.emplace(key, f);
    return f;
}

namespace {
SDL_Texture* Render(SDL_Renderer* r, TTF_Font* f, const std::string& text, int align) {
    // Alignment is state of the shared handle and not part of its key, so it is set again before
    // each render. The wrap width 0 below breaks lines only at newlines.
    TTF_SetFontWrappedAlign(f, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                            : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}
} // namespace

const TextRun* TextRenderer::Get(std::string_view text, int px, bool bold, int outline, int align) {
    if (text.empty() || px < 1 || !ready()) return nullptr;
    // Larger sizes share the 512 run, so the width and height returned are those at 512.
    px = std::min(px, 512);
    _probe.text.assign(text);
    _probe.px = px;
    _probe.bold = bold;
    _probe.outline = outline;
    _probe.align = align;
    if (auto it = _runs.find(_probe); it != _runs.end()) {
        it->second.used = _frame;
        return it->second.run.fill ? &it->second.run : nullptr;
    }
    // An entry is stored even when rendering fails, so the same text is not tried again each
    // frame. The pointer returned stays valid as the map grows, until Trim erases the run.
    Entry e;
    e.used = _frame;
    if (TTF_Font* f = Font(px, bold, 0)) {
        e.run.fill = Render(_renderer, f, _probe.text, align);
        if (e.run.fill) SDL_QueryTexture(e.run.fill, nullptr, nullptr, &e.run.width, &e.run.height);
        if (e.run.fill && outline > 0)
            if (TTF_Font* o = Font(px, bold, outline)) {
                e.run.outline = Render(_renderer, o, _probe.text, align);
                e.run.pad = outline;
            }
        ++rendered;
    }
    auto [it, added] = _runs.emplace(_probe, e);
    return it->second.run.fill ? &it->second.run : nullptr;
}

void TextRenderer::Trim(uint64_t frames) {
    for (auto it = _runs.begin(); it != _runs.end();) {
        // With the default of 600, a run last used in frame 100 survives frame 700 and goes in
        // frame 701.
        if (_frame - it->second.used > frames) {
            if (it->second.run.fill) SDL_DestroyTexture(it->second.run.fill);
            if (it->second.run.outline) SDL_DestroyTexture(it->second.run.outline);
            it = _runs.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Velbo::Sdl
