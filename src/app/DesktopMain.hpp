#pragma once

#include <string>
#include <vector>

namespace app {

// The game in a window; _arguments are the command line's without the
// program name. Returns the process exit code: 2 for a bad argument.
int RunDesktop(const std::vector<std::string>& _arguments);

} // namespace app
