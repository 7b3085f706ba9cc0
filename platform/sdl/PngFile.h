#pragma once
// Reading a PNG (a screenshot, an icon) back as straight-alpha RGBA bytes, for pixel checks by code
// that does not include SDL itself.
#include <cstdint>
#include <string>
#include <vector>

namespace Velbo::Sdl {

// Rows top to bottom, bytes R, G, B, A.
struct PngPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// False with `error` naming the file and what is wrong when it cannot be read.
bool ReadPng(const std::string& file, PngPixels& out, std::string& error);

} // namespace Velbo::Sdl
