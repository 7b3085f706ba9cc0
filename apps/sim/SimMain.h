#pragma once
// The whole of velbo-sim behind a function, so tests can run it in-process as well as a program.
#include <iosfwd>
#include <string>
#include <vector>

namespace Velbo::Sim {

// Exit status: 0 done, 2 bad input (one line on err, nothing on out as if it had worked).
// inIsTerminal: standard input is a terminal, so a script read from it gets a hint on stderr.
int SimMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
            bool inIsTerminal = false);

} // namespace Velbo::Sim
