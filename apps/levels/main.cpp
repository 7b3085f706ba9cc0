#include <iostream>

#include "apps/levels/LevelsCli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return Velbo::Levels::RunLevelsCli(args, std::cout, std::cerr);
}
