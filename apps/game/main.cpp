/*
 * Hands the command line to GameMain and returns its result as exit code.
 */
#include "apps/game/GameMain.h"

int main(int argc, char** argv) {
    return Velbo::Game::GameMain(argc, argv);
}
