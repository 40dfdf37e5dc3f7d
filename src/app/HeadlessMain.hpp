#pragma once

#include <string>
#include <vector>

namespace app {

// The run without a window; _arguments are the command line's, without the
// program name and without "--headless". Returns the process exit code.
int RunHeadless(const std::vector<std::string>& _arguments);

} // namespace app
