// snipwalk_check_templates --assets DIR [TEMPLATE.json ...]
// Checks screen templates as the game reads them: every object field,
// component kind and field, path, binding and named template. Prints one
// line per failure ("file: field 'path': problem") and a summary; exits 1 on
// any failure, 2 on a bad command line.
#include "engine/platform/AssetError.hpp"
#include "engine/ui/UiTemplateLoader.hpp"
#include "game/ui/core/UiTypes.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Returns the exit code for a bad command line, so main can report and leave in one statement.
int Fail(const std::string& _message) {
    std::cerr << "snipwalk_check_templates: " << _message << "\n";
    return 2;
}

// Reads a JSON file; throws AssetError naming it.
nlohmann::json ReadFile(const std::filesystem::path& _file) {
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        throw engine::AssetError(_file.string(), "", "cannot be opened");
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& _error) {
        // Turned into an AssetError so that main's handlers count a broken file as one failure and
        // carry on with the next.
        throw engine::AssetError(_file.string(), "", std::string("not valid JSON (") + _error.what() + ")");
    }
}

} // namespace

// Settles the file list, registers the UI types, reads the palette and then reads each template
// with it. Problems with the command line end the run at once, while problems in the files are
// counted and reported.
int main(int _argc, char** _argv) {
    std::filesystem::path assets;
    std::vector<std::filesystem::path> files;
    for (int index = 1; index < _argc; ++index) {
        const std::string argument = _argv[index];
        if (argument == "--help" || argument == "-h") {
            std::cout
                << "usage: snipwalk_check_templates --assets DIR [TEMPLATE.json ...]\n"
                   "  Checks each screen template (by default every DIR/UI/Screens/*.json) as the game\n"
                   "  reads it; templates a template names must be in the same folder.\n";
            return 0;
        }
        if (argument == "--assets") {
            if (index + 1 >= _argc) {
                return Fail("--assets: missing its folder");
            }
            assets = _argv[++index];
            if (!std::filesystem::is_directory(assets)) {
                return Fail("--assets: no such folder: " + assets.string());
            }
            continue;
        }
        if (argument.rfind("--", 0) == 0) {
            return Fail(argument + ": unknown argument (see --help)");
        }
        files.emplace_back(argument);
    }
    // Needed even when templates are named one by one, because the palette is read from this
    // folder's theme.
    if (assets.empty()) {
        return Fail("give --assets DIR (see --help)");
    }
    const std::filesystem::path folder = assets / engine::UiTemplateLoader::kFolder;
    // The folder is scanned only when no template was named, and sorted because directory
    // iteration has no fixed order.
    if (files.empty() && std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
    }

    // Done before the first Read, so that the game's own types are registered by the time
    // templates are read.
    game::UiTypes::Register();
    int failures = 0;
    engine::UiFields::Palette palette;
    const std::filesystem::path theme = assets / "UI" / "Theme.json";
    // The theme is optional: without it the palette stays as constructed. One that cannot be read
    // counts as a failure, yet the templates are still checked, so the failures can outnumber the
    // files.
    if (std::filesystem::is_regular_file(theme)) {
        try {
            palette = engine::UiTemplateLoader::ReadPalette(ReadFile(theme), theme.string());
        } catch (const engine::AssetError& _error) {
            std::cout << _error.what() << "\n";
            ++failures;
        }
    }
    for (const std::filesystem::path& file : files) {
        try {
            // Read fills this with the templates the file refers to. A need named "Row" in
            // Screens/Shop.json must exist as Screens/Row.json; only its presence is tested here,
            // and its content is checked when it is itself in the list.
            std::vector<engine::UiTemplateNeed> needs;
            engine::UiTemplateLoader::Read(ReadFile(file), file.stem().string(), file.string(), palette,
                                           needs);
            for (const engine::UiTemplateNeed& need : needs) {
                if (!std::filesystem::is_regular_file(file.parent_path() / (need.name + ".json"))) {
                    // Thrown to the handler just below, which ends this file at its first missing
                    // template. A file therefore adds at most one failure.
                    throw engine::AssetError(need.file, need.field,
                                             "names the template \"" + need.name + "\", which has no file");
                }
            }
        } catch (const engine::AssetError& _error) {
            std::cout << _error.what() << "\n";
            ++failures;
        }
    }
    std::cout << files.size() << " template file(s) checked, " << failures << " failure(s)\n";
    return failures == 0 ? 0 : 1;
}
