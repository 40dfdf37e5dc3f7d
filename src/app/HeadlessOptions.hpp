#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A bad command line: names the argument and what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the headless run was asked to do.
struct HeadlessOptions {
    std::filesystem::path saveDirectory;       // required
    std::filesystem::path assetsDirectory;     // empty: the default assets folder
    std::optional<int> level;                  // displayed level number (saved level + 1)
    std::uint32_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float deltaTime = 1.0f / 60.0f;
    float seconds = 5.0f;                      // game time to run on once the input is used up
    std::filesystem::path inputFile;           // empty: no gestures
    std::filesystem::path reportFile;          // empty: standard output
    std::string overlayScreen;                 // a screen template shown over the game, for tests
    bool fixedClock = false;                   // wall clock fixed at 2026-03-14 12:00, advanced by game time
    bool help = false;
};

// Reads the headless run's command line (a leading "--headless" is accepted);
// throws UsageError.
class HeadlessArguments {
public:
    static HeadlessOptions Parse(const std::vector<std::string>& _arguments);
    static const char* Usage();
};

} // namespace game
