#pragma once
// The velbo-levels command line. Exit status: 0 when the command did its work (and, for
// validate, found nothing wrong); 2 for any bad input, any problem found, or a usage error.
#include <iosfwd>
#include <string>
#include <vector>

namespace Velbo::Levels {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_BAD_INPUT = 2;

// args[0] is the program name. Output goes to `out`, messages about bad input to `err`.
int RunLevelsCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Velbo::Levels
