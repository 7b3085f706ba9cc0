// velbo-icon-render SVG OUT_DIR NAME SIZE...: the build's icon PNGs in the hicolor layout.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/IconRender.h"

int main(int argc, char** argv) {
    // argv[0] is the program itself, so three names and at least one size make five.
    if (argc < 5) {
        std::fprintf(stderr, "usage: velbo-icon-render SVG OUT_DIR NAME SIZE...\n");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 4; i < argc; ++i) {
        char* end = nullptr;
        const long v = std::strtol(argv[i], &end, 10);
        // *end catches trailing characters, as in "16px"; an empty argument parses as 0 and fails
        // the range test. The range is tested on the long, before the cast to int.
        if (!end || *end || v < 1 || v > 1024) {
            std::fprintf(stderr, "velbo-icon-render: size \"%s\" is not a whole number from 1 to 1024\n",
                         argv[i]);
            return 2;
        }
        sizes.push_back(static_cast<int>(v));
    }
    std::string error;
    // Exit status 1 means rendering failed; 2 is kept for a bad command line.
    if (!Velbo::Desktop::RenderIcons(argv[1], argv[2], argv[3], sizes, error)) {
        std::fprintf(stderr, "velbo-icon-render: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
