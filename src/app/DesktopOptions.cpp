/*
 * Turns the windowed game's command line into a DesktopOptions, or into an error text and no
 * options at all. The parser walks the arguments once from left to right, splits off an inline
 * value if there is one, and hands numbers to small helpers that accept a text only when the whole
 * of it is a number in range. It stops at the first bad argument; when an option is repeated, the
 * later value replaces the earlier one.
 */
#include "app/DesktopOptions.hpp"

#include <charconv>

namespace app {
namespace {

// from_chars skips no blanks and takes no plus sign, and rest == end rejects trailing text, so
// "60" passes while " 60", "+60" and "60fps" fail. "60fps" still leaves 60 in _value, so a caller
// must not use the target after a false return.
bool ParsePositive(const std::string& _text, int& _value) {
    const char* end = _text.data() + _text.size();
    const auto [rest, problem] = std::from_chars(_text.data(), end, _value);
    return problem == std::errc() && rest == end && _value > 0;
}

// As strict about the text as ParsePositive, but 0 is allowed and 16 is the highest value.
bool ParseCount(const std::string& _text, int& _value) {
    const char* end = _text.data() + _text.size();
    const auto [rest, problem] = std::from_chars(_text.data(), end, _value);
    return problem == std::errc() && rest == end && _value >= 0 && _value <= 16;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x" fails on its empty height and
// "1x2x3" on the left-over "x3". The width may already be overwritten when the height fails.
bool ParseSize(const std::string& _text, int& _width, int& _height) {
    const std::size_t cross = _text.find('x');
    return cross != std::string::npos && ParsePositive(_text.substr(0, cross), _width) &&
           ParsePositive(_text.substr(cross + 1), _height) && _width <= 16384 && _height <= 16384;
}

} // namespace

const char* DesktopUsage() {
    return R"(Usage: snipwalk [options]

Opens the game in a window on the current level. Drag with the left mouse
button (or a finger on a touch screen) over a chain of neighbouring cells and
let go to cut it.

Options:
  --assets DIR             game assets (default: the source tree's assets/,
                           else assets/ beside the program)
  --save-dir DIR           where progress is saved (default: $SNIPWALK_SAVE_DIR,
                           else $XDG_DATA_HOME/snipwalk, else ~/.local/share/snipwalk)
  --window-size WxH        window size (default 540x960)
  --multisamples N         anti-aliasing samples, 0 for none (default 4; on a
                           software renderer 0 takes a third of the CPU time)
  --capture                capture aids: space zooms the camera out, a hand
                           pointer, the frame time in the top-left corner
  --print-cell-positions   once the board stands still, print one line
                           "<cell> <x> <y>" per board cell and dock hole, in
                           window coordinates (origin top-left), then "ready"
  --benchmark-frames N     draw N frames as fast as possible once the board is
                           built, print the median frame time and quit; with
                           --overlay-screen every other frame is drawn without
                           it and both medians are printed
  --screenshot FILE        write the last frame to FILE (PNG) on quitting
  --overlay-screen NAME    also show the screen template UI/Screens/NAME over
                           the game (for tests)
  --headless               run without a window (see --headless --help)
  --help                   show this text
)";
}

DesktopOptionsResult ParseDesktopOptions(const std::vector<std::string>& _arguments) {
    DesktopOptions options;
    for (std::size_t index = 0; index < _arguments.size(); ++index) {
        std::string name = _arguments[index];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--assets=a=b" has the value "a=b". An argument without
        // the leading "--" stays whole.
        if (const std::size_t equals = name.find('=');
            name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Yields the inline value or else the next argument, moving index on so that the loop does
        // not read the value as an option. The next argument is taken whatever it looks like:
        // "--assets --capture" names a directory "--capture".
        const auto takesValue = [&](std::string& _value) -> bool {
            if (inlineValue) {
                _value = *inlineValue;
                return true;
            }
            if (index + 1 >= _arguments.size()) {
                return false;
            }
            _value = _arguments[++index];
            return true;
        };
        const auto fail = [](std::string _message) {
            return DesktopOptionsResult{std::nullopt, std::move(_message)};
        };
        const bool isFlag =
            name == "--help" || name == "-h" || name == "--capture" || name == "--print-cell-positions";
        // Without this check "--capture=no" would switch capture on.
        if (isFlag && inlineValue) {
            return fail(name + " takes no value");
        }
        std::string value;
        // Parsing goes on after the help option, so a bad argument behind it still ends in an
        // error.
        if (name == "--help" || name == "-h") {
            options.showHelp = true;
        } else if (name == "--capture") {
            options.capture = true;
        } else if (name == "--print-cell-positions") {
            options.printCellPositions = true;
        } else if (name == "--assets") {
            if (!takesValue(value) || value.empty()) {
                return fail("--assets needs a directory");
            }
            options.assetsDirectory = value;
        } else if (name == "--save-dir") {
            if (!takesValue(value) || value.empty()) {
                return fail("--save-dir needs a directory");
            }
            options.saveDirectory = value;
        } else if (name == "--window-size") {
            // When nothing follows the option, value is still empty and the message ends in got
            // ''.
            if (!takesValue(value) || !ParseSize(value, options.windowWidth, options.windowHeight)) {
                return fail("--window-size needs a size like 540x960, got '" + value + "'");
            }
        } else if (name == "--multisamples") {
            if (!takesValue(value) || !ParseCount(value, options.multisamples)) {
                return fail("--multisamples needs a whole number from 0 to 16, got '" + value + "'");
            }
        } else if (name == "--benchmark-frames") {
            // 0 is refused here because in the options it stands for normal play.
            if (!takesValue(value) || !ParsePositive(value, options.benchmarkFrames)) {
                return fail("--benchmark-frames needs a whole number above 0, got '" + value + "'");
            }
        } else if (name == "--screenshot") {
            if (!takesValue(value) || value.empty()) {
                return fail("--screenshot needs a file name");
            }
            options.screenshotPath = value;
        } else if (name == "--overlay-screen") {
            if (!takesValue(value) || value.empty()) {
                return fail("--overlay-screen needs a template name");
            }
            options.overlayScreen = value;
        } else {
            // takesValue has not run for this argument, so index still points at it and the
            // message shows it whole, with any "=value" part.
            return fail("unknown option '" + _arguments[index] + "'");
        }
    }
    return DesktopOptionsResult{options, {}};
}

} // namespace app
