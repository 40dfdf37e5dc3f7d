// snipwalk_check_levels [--assets DIR] [LEVEL.json ...]
// Checks level files as the game reads them; prints one line per failure
// ("file: record: rule: detail") and exits 1 on any, 2 on a bad command line.
#include "check_levels/BarFit.hpp"
#include "check_levels/LevelChecker.hpp"
#include "game/board/LayoutReader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// The gameplay page's bars over the board: warnings for now, until the level
// set is framed for them.
void PrintBarFitWarnings(const std::filesystem::path& _assets,
                         const std::vector<std::filesystem::path>& _files) {
    // Stays silent without an assets folder or a gameplay page, since there are no bars to measure
    // against.
    game::BarFit bars;
    if (_assets.empty() || !bars.UseAssets(_assets)) {
        return;
    }
    for (const std::filesystem::path& file : _files) {
        // The try sits inside the loop so that one unreadable level does not cost the others their
        // warnings.
        try {
            std::ifstream in(file);
            const nlohmann::json json = nlohmann::json::parse(in);
            for (const std::string& problem :
                 bars.Check(game::LayoutReader::Read(json, file.string()), file.string())) {
                // Printed directly instead of being added to the checker's failures, so a warning
                // leaves the exit code alone.
                std::cout << "warning: " << problem << "\n";
            }
        } catch (const std::exception&) {
            // the level checker has reported the file already
        }
    }
}

// Reads the arguments, loads the assets folder if one is given, then checks the files and prints
// what was collected. The folder has to be loaded before the first CheckFile, because the layout
// rules are handed the skin found there.
int main(int _argc, char** _argv) {
    std::filesystem::path assets;
    std::vector<std::filesystem::path> files;
    for (int index = 1; index < _argc; ++index) {
        const std::string argument = _argv[index];
        if (argument == "--help" || argument == "-h") {
            std::cout << "usage: snipwalk_check_levels [--assets DIR] [LEVEL.json ...]\n"
                         "  Checks each level file (or, with only --assets, every DIR/Levels/*.json and the\n"
                         "  level list) against the layout rules; --assets also checks against that skin.\n";
            return 0;
        }
        if (argument == "--assets") {
            if (index + 1 >= _argc) {
                std::cerr << "snipwalk_check_levels: --assets: missing its folder\n";
                return 2;
            }
            // Advancing the index here keeps the folder's name from being taken for a level file
            // on the next round.
            assets = _argv[++index];
            if (!std::filesystem::is_directory(assets)) {
                std::cerr << "snipwalk_check_levels: --assets: no such folder: " << assets.string() << "\n";
                return 2;
            }
            continue;
        }
        // A prefix test: rfind may only match at position 0. A name with a single dash, other than
        // -h, passes as a level file.
        if (argument.rfind("--", 0) == 0) {
            std::cerr << "snipwalk_check_levels: " << argument << ": unknown argument (see --help)\n";
            return 2;
        }
        files.emplace_back(argument);
    }
    if (assets.empty() && files.empty()) {
        std::cerr << "snipwalk_check_levels: give level files or --assets DIR (see --help)\n";
        return 2;
    }

    game::LevelChecker checker;
    // Only a design that cannot be loaded stops the run here. Bad entries in the level list still
    // let UseAssets return true, and their failures are printed with those of the levels.
    if (!assets.empty() && !checker.UseAssets(assets)) {
        for (const std::string& failure : checker.Failures()) {
            std::cout << failure << "\n";
        }
        return 1;
    }
    // Files named on the command line replace the folder scan. With none named, assets is known to
    // be set, because the test above refused the case where both are empty.
    if (files.empty()) {
        const std::filesystem::path levels = assets / "Levels";
        if (std::filesystem::is_directory(levels)) {
            for (const auto& entry : std::filesystem::directory_iterator(levels)) {
                if (entry.is_regular_file() && entry.path().extension() == ".json") {
                    files.push_back(entry.path());
                }
            }
        }
        // Directory iteration has no fixed order, so sorting keeps the output the same from run to
        // run.
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            std::cout << levels.string() << ": file: level files: no *.json here\n";
            return 1;
        }
    }
    for (const std::filesystem::path& file : files) {
        checker.CheckFile(file);
    }
    for (const std::string& failure : checker.Failures()) {
        std::cout << failure << "\n";
    }
    PrintBarFitWarnings(assets, files);
    std::cout << checker.Checked() << " level file(s) checked, " << checker.Failures().size() << " failure(s)\n";
    return checker.Failures().empty() ? 0 : 1;
}
