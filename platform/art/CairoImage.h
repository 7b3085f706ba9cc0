#pragma once
// cairo surfaces for the art target's own use: images to and from cairo's premultiplied form.
#include <memory>
#include <string>

#include <cairo.h>

#include "platform/art/SpriteRaster.h"

namespace Velbo::Art {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A new ARGB32 surface holding the image, premultiplied as cairo wants it.
Surface ToSurface(const RgbaImage& image);
// Writes a surface as PNG; the error names the path.
bool WriteSurfacePng(cairo_surface_t* surface, const std::string& path, std::string& error);

} // namespace Velbo::Art
