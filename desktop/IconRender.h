#pragma once
// The program's icon at the sizes desktops look for, drawn from its SVG at build time.
#include <string>
#include <vector>

namespace Velbo::Desktop {

// Writes outDir/<N>x<N>/apps/<name>.png for each size. False with one message naming the file and
// what is wrong; sizes must be 1 to 1024.
bool RenderIcons(const std::string& svgPath, const std::string& outDir, const std::string& name,
                 const std::vector<int>& sizes, std::string& error);

} // namespace Velbo::Desktop
