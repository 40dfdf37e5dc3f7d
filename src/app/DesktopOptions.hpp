#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asks of the windowed game.
struct DesktopOptions {
    std::filesystem::path assetsDirectory; // empty: the default one
    std::string saveDirectory;             // empty: SaveLocation's own choice
    int windowWidth = 540;
    int windowHeight = 960;
    int multisamples = 4; // anti-aliasing; 0 for none (much cheaper on software GL)
    bool capture = false;
    bool printCellPositions = false;
    int benchmarkFrames = 0; // 0: play normally
    std::filesystem::path screenshotPath;
    std::string overlayScreen; // a screen template shown over the game, for tests
    bool showHelp = false;
};

struct DesktopOptionsResult {
    std::optional<DesktopOptions> options;
    std::string error; // names the argument; set when options is empty
};

// Reads "--name value" and "--name=value" forms.
DesktopOptionsResult ParseDesktopOptions(const std::vector<std::string>& _arguments);
const char* DesktopUsage();

} // namespace app
