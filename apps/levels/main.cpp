/*
 * Runs the command line on the standard streams, then frees the font caches before returning its
 * status.
 */
#include <iostream>

#include "apps/levels/LevelsCli.h"
#include "apps/levels/TilesetImage.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    const int status = Velbo::Levels::RunLevelsCli(args, std::cout, std::cerr);
    Velbo::Levels::ReleaseFontCaches();
    return status;
}
