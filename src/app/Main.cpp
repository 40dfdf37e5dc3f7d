#include "app/DesktopMain.hpp"
#include "app/HeadlessRun.hpp"

#include <algorithm>
#include <string>
#include <vector>

// The windowed game by default; "--headless" runs the same game without a window.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--headless") != arguments.end()) {
        return game::RunHeadless(argc, argv);
    }
    return app::RunDesktop(arguments);
}
