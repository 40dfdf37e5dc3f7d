#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// The save directory could not be found or made; the text names it and where it came from.
class SaveLocationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the game keeps its saved files. The first of these wins: a value given
// on the command line, $SNIPWALK_SAVE_DIR, $XDG_DATA_HOME/snipwalk (absolute
// paths only, as XDG asks), ~/.local/share/snipwalk. The directory is created.
class SaveLocation {
public:
    using Environment = std::function<std::optional<std::string>(const std::string&)>;

    static constexpr const char* kEnvironmentVariable = "SNIPWALK_SAVE_DIR";
    static constexpr const char* kPreferencesFileName = "preferences.json";
    static constexpr const char* kAnalyticsFileName = "analytics.jsonl";

    // Throws SaveLocationError when no directory can be named or created.
    static std::filesystem::path Resolve(std::string_view _commandLineValue = {},
                                         const Environment& _environment = ProcessEnvironment());
    // Reads the variables of this process.
    static Environment ProcessEnvironment();
};

} // namespace engine
