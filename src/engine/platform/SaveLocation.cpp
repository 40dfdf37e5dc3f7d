/*
 * Picks the directory for saved files from the first usable candidate, makes it absolute and
 * creates it, or throws. Variables are read through a passed-in function, so the choice can run
 * against a made-up environment; ProcessEnvironment supplies the one backed by getenv. Each branch
 * also notes where its path came from, for the error text.
 */
#include "engine/platform/SaveLocation.hpp"

#include <cstdlib>
#include <system_error>

namespace engine {

SaveLocation::Environment SaveLocation::ProcessEnvironment() {
    return [](const std::string& _name) -> std::optional<std::string> {
        const char* value = std::getenv(_name.c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

std::filesystem::path SaveLocation::Resolve(std::string_view _commandLineValue,
                                            const Environment& _environment) {
    // An unset variable and one set to nothing both give an empty string, so either falls through
    // to the next candidate.
    auto variable = [&](const char* _name) -> std::string {
        std::optional<std::string> value = _environment(_name);
        return value ? *value : std::string();
    };

    std::filesystem::path directory;
    std::string source;
    if (!_commandLineValue.empty()) {
        directory = std::filesystem::path(_commandLineValue);
        source = "the command line";
    } else if (std::string fromVariable = variable(kEnvironmentVariable); !fromVariable.empty()) {
        directory = fromVariable;
        source = std::string("$") + kEnvironmentVariable;
    } else if (std::filesystem::path dataHome = variable("XDG_DATA_HOME");
               !dataHome.empty() && dataHome.is_absolute()) {
        directory = dataHome / "snipwalk";
        source = "$XDG_DATA_HOME";
    } else if (std::string home = variable("HOME"); !home.empty()) {
        directory = std::filesystem::path(home) / ".local" / "share" / "snipwalk";
        source = "$HOME";
    } else {
        throw SaveLocationError("No save directory: none given on the command line, and neither $" +
                                std::string(kEnvironmentVariable) + ", $XDG_DATA_HOME nor $HOME is set");
    }

    std::error_code error;
    // A relative path is taken from the current working directory: saves/../x becomes x inside it.
    directory = std::filesystem::absolute(directory, error).lexically_normal();
    // Creation reuses the same error object, so running it after a failure would overwrite the
    // first reason.
    if (!error) {
        std::filesystem::create_directories(directory, error);
    }
    if (error || !std::filesystem::is_directory(directory)) {
        throw SaveLocationError(
            "Save directory '" + directory.string() + "' (from " + source +
            ") cannot be created: " + (error ? error.message() : "it is not a directory"));
    }
    return directory;
}

} // namespace engine
