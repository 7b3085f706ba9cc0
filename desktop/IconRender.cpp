/*
 * Rasterizes one SVG anew for each requested size and writes each picture as a PNG in that size's
 * own folder. The first failure ends the run with its reason in error; files written for earlier
 * sizes stay.
 */
#include "desktop/IconRender.h"

#include <filesystem>
#include <system_error>

#include "core/Theme.h"
#include "platform/art/SpriteRaster.h"

namespace Velbo::Desktop {

bool RenderIcons(const std::string& svgPath, const std::string& outDir, const std::string& name,
                 const std::vector<int>& sizes, std::string& error) {
    namespace fs = std::filesystem;
    // The name is joined into the output path, where a slash would add or climb folders.
    if (name.empty() || name.find('/') != std::string::npos) {
        error = "icon name \"" + name + "\" must be a plain file name";
        return false;
    }
    Core::SpriteLook look;
    look.name = name;
    look.svgPath = svgPath;
    for (const int size : sizes) {
        if (size < 1 || size > 1024) {
            error = svgPath + ": icon size " + std::to_string(size) + " is out of range (1 to 1024)";
            return false;
        }
        Art::RgbaImage image;
        if (!Art::RasterizeSprite(look, size, size, image, error)) return false;
        const fs::path dir = fs::path(outDir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // With an error_code the call reports failure without throwing; a folder that already
        // exists is no error.
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            error = dir.string() + ": cannot be made: " + ec.message();
            return false;
        }
        if (!Art::WritePng(image, (dir / (name + ".png")).string(), error)) return false;
    }
    return true;
}

} // namespace Velbo::Desktop
