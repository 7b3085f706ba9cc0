/*
 * Hands the arguments after the program name and the standard streams to SimMain, and returns its
 * result.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/sim/SimMain.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return Velbo::Sim::SimMain(args, std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1);
}
