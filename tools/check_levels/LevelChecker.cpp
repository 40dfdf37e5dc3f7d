/*
 * Takes level files through reading, parsing, layout reading and layout rules, and gathers each
 * failure as a line of text. CheckFile stops at the first stage that fails, because the next one
 * needs its result. UseAssets is optional and comes first: it installs a platform for the whole
 * process, loads the design and keeps its skin for the rules, which otherwise get a null skin.
 * Failures add up over all calls.
 */
#include "check_levels/LevelChecker.hpp"

#include "engine/core/TemplateLibrary.hpp"
#include "engine/platform/AssetStore.hpp"
#include "engine/platform/JsonErrorText.hpp"
#include "game/board/LayoutChecker.hpp"
#include "game/board/LayoutReader.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/SkinTemplates.hpp"
#include "game/tutorial/TutorialTemplates.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace game {

// Defined here, where the asset store and template library are complete types; the header only
// declares them, and unique_ptr needs the full type to delete its object.
LevelChecker::LevelChecker() = default;

LevelChecker::~LevelChecker() {
    // The installed platform holds raw pointers to assets and templates, so an empty one replaces
    // it before those members are destroyed.
    if (assets) {
        GamePlatform::Install(GamePlatform{});
    }
}

void LevelChecker::Fail(const std::string& _file, const std::string& _record, const std::string& _rule,
                        const std::string& _detail) {
    failures.push_back(_file + ": " + _record + ": " + _rule + ": " + _detail);
}

bool LevelChecker::UseAssets(const std::filesystem::path& _assets) {
    assets = std::make_unique<engine::AssetStore>(_assets, engine::AssetLoadMode::NextFrame);
    templates = std::make_unique<engine::TemplateLibrary>();
    SkinTemplates::Register(*templates);
    TutorialTemplates::Register(*templates);
    GamePlatform platform;
    platform.assets = assets.get();
    platform.templates = templates.get();
    // Has to come before GetDesign, which is passed no folder or store of its own.
    GamePlatform::Install(platform);
    try {
        const Design& design = GameSettings::GetDesign();
        skin = &design.gameSkin();
        const std::vector<std::string>& references = design.levelDesign().levelPrefabs;
        for (std::size_t index = 0; index < references.size(); ++index) {
            const std::string record = "levelPrefabs[" + std::to_string(index) + "]";
            const std::string list = assets->DisplayPath("Settings/Levels/" + design.levelDesignName);
            // A bad entry costs one failure and the loop goes on, so a single run reports every
            // bad reference.
            try {
                const std::filesystem::path file = assets->ResolvePath(references[index]);
                if (!std::filesystem::is_regular_file(file)) {
                    Fail(list, record, "level list", "no level file " + file.string());
                    continue;
                }
                listed.push_back(file);
            } catch (const std::exception& error) {
                Fail(list, record, "level list", error.what());
            }
        }
        const std::vector<int>& endless = design.levelDesign().endlessIndexes;
        for (std::size_t index = 0; index < endless.size(); ++index) {
            // With 10 references the valid indexes are 0 to 9. References whose file is missing
            // still count, as the index refers to the list as written.
            if (endless[index] < 0 || endless[index] >= static_cast<int>(references.size())) {
                Fail(assets->DisplayPath("Settings/Levels/" + design.levelDesignName),
                     "endlessIndexes[" + std::to_string(index) + "]", "level list",
                     std::to_string(endless[index]) + " is not an index of levelPrefabs");
            }
        }
    } catch (const std::exception& error) {
        failures.push_back(_assets.string() + ": design: " + error.what());
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> LevelChecker::ListedLevels() const {
    return listed;
}

void LevelChecker::CheckFile(const std::filesystem::path& _file) {
    // Counted before any test, so unreadable files are part of the total too.
    ++checked;
    const std::string file = _file.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(_file, error)) {
        Fail(file, "file", "readable", "not a file");
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        Fail(file, "file", "readable", "cannot be opened");
        return;
    }
    std::string text;
    char buffer[1 << 16];
    // The last read usually falls short and fails, but gcount still tells how much arrived. A file
    // of 100000 bytes comes as 65536 and then 34464; the next read gets 0 and ends the loop.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so an oversized file is given up at most one buffer past the
        // limit instead of being read whole.
        if (text.size() > engine::AssetStore::kMaxAssetSize) {
            Fail(file, "file", "readable",
                 "larger than " + std::to_string(engine::AssetStore::kMaxAssetSize) + " bytes");
            return;
        }
    }
    std::string problem;
    const std::optional<nlohmann::json> parsed = engine::ParseJsonText(text, problem);
    if (!parsed) {
        Fail(file, "file", "valid JSON", problem);
        return;
    }
    const nlohmann::json& asset = *parsed;
    BoardLayout layout;
    try {
        layout = LayoutReader::Read(asset, file);
    } catch (const LayoutError& error) {
        std::string detail = error.what();
        const std::string prefix = file + ": " + error.Field() + ": ";
        // Fail puts the file and field in front again, so a message that already starts with them
        // is cut to avoid showing them twice.
        if (detail.rfind(prefix, 0) == 0) {
            detail = detail.substr(prefix.size());
        }
        Fail(file, error.Field(), "readable layout", detail);
        return;
    }
    for (const LayoutProblem& problem : LayoutChecker::Check(layout, skin)) {
        failures.push_back(problem.Describe(file));
    }
}

} // namespace game
