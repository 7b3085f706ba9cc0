#pragma once
// The velbo program: options, the window, the screen it opens on, the input script driver.
namespace Velbo::Game {

// Exit codes: 0 fine, 1 a failed run (window, script, screenshot), 2 bad options.
int GameMain(int argc, char** argv);

} // namespace Velbo::Game
