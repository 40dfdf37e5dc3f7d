#include "app/DesktopMain.hpp"
#include "app/HeadlessMain.hpp"

#include <algorithm>
#include <string>
#include <vector>

// The windowed game by default; "--headless" runs without a window.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto headless = std::find(arguments.begin(), arguments.end(), "--headless");
    if (headless != arguments.end()) {
        arguments.erase(headless);
        return app::RunHeadless(arguments);
    }
    return app::RunDesktop(arguments);
}
