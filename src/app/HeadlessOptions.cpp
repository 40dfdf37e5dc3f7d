/*
 * Turns the headless run's command line into a HeadlessOptions, reporting problems by throwing
 * UsageError. One pass over the arguments deals with the plain switches first, then checks that a
 * name is known and has a non-empty value, and only then converts that value. Numbers go through
 * two helpers that check the range before the result is narrowed. Whether the save folder was
 * given can be judged only after the whole line has been read.
 */
#include "app/HeadlessOptions.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {
namespace {

long long ParseInteger(const std::string& _name, const std::string& _text, long long _lowest,
                       long long _highest) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    const long long value = std::strtoll(_text.c_str(), &end, 10);
    // The empty text needs its own test, since strtoll stops at once on the terminator and returns
    // 0. Text after the digits, as in "12a", leaves end on the 'a'. The range test is what makes
    // the callers' casts to int and uint32_t lossless.
    if (_text.empty() || end == nullptr || *end != '\0' || errno == ERANGE || value < _lowest ||
        value > _highest) {
        throw UsageError(_name + ": expected a whole number from " + std::to_string(_lowest) + " to " +
                         std::to_string(_highest) + ", got '" + _text + "'");
    }
    return value;
}

// Accepts up to 1e6, and 0 only with _allowZero. strtod also reads "inf" and "nan", which is why
// isfinite is tested.
float ParsePositive(const std::string& _name, const std::string& _text, bool _allowZero) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(_text.c_str(), &end);
    if (_text.empty() || end == nullptr || *end != '\0' || errno == ERANGE || !std::isfinite(value) ||
        value < 0.0 || (!_allowZero && value == 0.0) || value > 1e6) {
        throw UsageError(_name + ": expected a " + (_allowZero ? "non-negative" : "positive") +
                         " number of seconds, got '" + _text + "'");
    }
    return static_cast<float>(value);
}

} // namespace

const char* HeadlessArguments::Usage() {
    return "usage: snipwalk --headless --save-dir DIR [options]\n"
           "Runs the game without a window and writes a JSON report.\n"
           "  --save-dir DIR     folder of the saved data (created if missing); required\n"
           "  --assets DIR       assets folder (default: the source tree's assets/, else assets/ beside the "
           "binary)\n"
           "  --level N          start at displayed level N (stores CurrentLevel N-1 first)\n"
           "  --seed N           random seed (default 1)\n"
           "  --screen WxH       screen size in pixels (default 1080x1920)\n"
           "  --dt SECONDS       fixed frame time (default 1/60)\n"
           "  --seconds S        game time to run on after the input is used up (default 5)\n"
           "  --input FILE       JSON Lines gestures to play\n"
           "  --report FILE      where the report goes (default: standard output)\n"
           "  --overlay-screen NAME  also show the screen template UI/Screens/NAME over the game (for "
           "tests)\n"
           "  --fixed-clock      wall clock starts at 2026-03-14 12:00 and follows game time (default: "
           "system clock)\n"
           "  --help             this text\n";
}

// Values come only as the following argument: "--level=3" is an unknown argument here, while
// "--level 3" works. A repeated option keeps its last value.
HeadlessOptions HeadlessArguments::Parse(const std::vector<std::string>& _arguments) {
    HeadlessOptions options;
    bool hasSaveDirectory = false;
    for (std::size_t index = 0; index < _arguments.size(); ++index) {
        const std::string& name = _arguments[index];
        if (name == "--headless") {
            continue;
        }
        if (name == "--help" || name == "-h") {
            // The remaining arguments are still checked, so an unknown one after --help throws.
            options.help = true;
            continue;
        }
        if (name == "--fixed-clock") {
            options.fixedClock = true;
            continue;
        }
        // This list and the chain of branches below must agree: a name missing here is refused
        // before its branch is reached, and a name without a branch would have its value read and
        // dropped.
        static const char* const kWithValue[] = {
            "--save-dir", "--assets",  "--level", "--seed",   "--screen",
            "--dt",       "--seconds", "--input", "--report", "--overlay-screen"};
        bool known = false;
        for (const char* candidate : kWithValue) {
            known = known || name == candidate;
        }
        // Tested before the value, so an unknown last argument is called unknown and not short of
        // a value.
        if (!known) {
            throw UsageError(name + ": unknown argument (see --help)");
        }
        if (index + 1 >= _arguments.size()) {
            throw UsageError(name + ": missing its value");
        }
        // Moves index past the value, so the loop does not take it for an option. A value that
        // looks like an option is still a value: "--assets --help" sets the folder to "--help".
        const std::string& value = _arguments[++index];
        if (value.empty()) {
            throw UsageError(name + ": empty value");
        }
        if (name == "--save-dir") {
            options.saveDirectory = value;
            hasSaveDirectory = true;
        } else if (name == "--assets") {
            options.assetsDirectory = value;
        } else if (name == "--level") {
            // Kept as the displayed number, counted from 1, not as the saved one.
            options.level = static_cast<int>(ParseInteger(name, value, 1, 1000000));
        } else if (name == "--seed") {
            // The highest seed, 4294967295, does not fit an int but does fit the long long it is
            // parsed as.
            options.seed = static_cast<std::uint32_t>(
                ParseInteger(name, value, 0, std::numeric_limits<std::uint32_t>::max()));
        } else if (name == "--screen") {
            const std::size_t cross = value.find('x');
            if (cross == std::string::npos) {
                throw UsageError(name + ": expected WIDTHxHEIGHT in pixels, got '" + value + "'");
            }
            // "1080x1920" splits at position 4 into 1080 and 1920. The longer name shows which
            // half is bad: "1080x" is reported as "--screen height" with an empty value.
            options.screenWidth =
                static_cast<int>(ParseInteger(name + " width", value.substr(0, cross), 1, 16384));
            options.screenHeight =
                static_cast<int>(ParseInteger(name + " height", value.substr(cross + 1), 1, 16384));
        } else if (name == "--dt") {
            options.deltaTime = ParsePositive(name, value, false);
            // Exactly 1 second is still accepted.
            if (options.deltaTime > 1.0f) {
                throw UsageError(name + ": a frame time above 1 second, got '" + value + "'");
            }
        } else if (name == "--seconds") {
            // 0 is allowed: no further game time once the input is used up.
            options.seconds = ParsePositive(name, value, true);
        } else if (name == "--input") {
            options.inputFile = value;
        } else if (name == "--report") {
            options.reportFile = value;
        } else if (name == "--overlay-screen") {
            options.overlayScreen = value;
        }
    }
    // A request for help is valid without a save folder.
    if (!options.help && !hasSaveDirectory) {
        throw UsageError("--save-dir: required (the folder of the saved data)");
    }
    return options;
}

} // namespace game
