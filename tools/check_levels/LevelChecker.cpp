#include "check_levels/LevelChecker.hpp"

#include "engine/core/TemplateLibrary.hpp"
#include "engine/platform/AssetStore.hpp"
#include "game/board/LayoutChecker.hpp"
#include "game/board/LayoutReader.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/SkinTemplates.hpp"
#include "game/tutorial/TutorialTemplates.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace game {
namespace {

// The camera shows at least this far up and down from the board's centre
// (16 world units on a 9:16 screen, less a margin).
constexpr float kVisibleHalfHeight = 7.5f;
constexpr float kSlack = 1e-3f;

std::string Format(float _value) {
    std::ostringstream text;
    text << _value;
    return text.str();
}

} // namespace

LevelChecker::LevelChecker() = default;

LevelChecker::~LevelChecker() {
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
    GamePlatform::Install(platform);
    try {
        const Design& design = GameSettings::GetDesign();
        skin = &design.gameSkin();
        const std::vector<std::string>& references = design.levelDesign().levelPrefabs;
        for (std::size_t index = 0; index < references.size(); ++index) {
            const std::string record = "levelPrefabs[" + std::to_string(index) + "]";
            const std::string list = assets->DisplayPath("Settings/Levels/" + design.levelDesignName);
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

std::vector<std::filesystem::path> LevelChecker::ListedLevels() const { return listed; }

void LevelChecker::CheckFile(const std::filesystem::path& _file) {
    ++checked;
    const std::string file = _file.string();
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        Fail(file, "file", "readable", "cannot be opened");
        return;
    }
    nlohmann::json asset;
    try {
        asset = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& error) {
        Fail(file, "file", "valid JSON", error.what());
        return;
    }
    BoardLayout layout;
    try {
        layout = LayoutReader::Read(asset, file);
    } catch (const LayoutError& error) {
        std::string problem = error.what();
        const std::string prefix = file + ": " + error.Field() + ": ";
        if (problem.rfind(prefix, 0) == 0) {
            problem = problem.substr(prefix.size());
        }
        Fail(file, error.Field(), "readable layout", problem);
        return;
    }
    for (const LayoutProblem& problem : LayoutChecker::Check(layout, skin)) {
        failures.push_back(problem.Describe(file));
    }

    // Everything must lie in the camera's view: |x| within half the camera
    // width, |z| within the visible half height.
    const float halfWidth = layout.cameraWidth / 2.0f;
    auto inView = [&](const std::string& _record, const glm::vec3& _position) {
        if (std::fabs(_position.x) > halfWidth + kSlack || std::fabs(_position.z) > kVisibleHalfHeight + kSlack) {
            Fail(file, _record, "fits the camera",
                 "position (" + Format(_position.x) + ", " + Format(_position.z) + ") is outside x within +-" +
                     Format(halfWidth) + " and z within +-" + Format(kVisibleHalfHeight));
        }
    };
    for (std::size_t index = 0; index < layout.cellsData.size(); ++index) {
        inView("board.cellsData[" + std::to_string(index) + "]",
               layout.cellsData[index].position + layout.cellsContainerPosition);
    }
    for (std::size_t index = 0; index < layout.topCellsData.size(); ++index) {
        inView("board.topCellsData[" + std::to_string(index) + "]",
               layout.topCellsData[index].position + layout.topCellsContainerPosition);
    }
    for (int hole = 0; hole < layout.dockCellsNb; ++hole) {
        const float x = (static_cast<float>(hole) - static_cast<float>(layout.dockCellsNb - 1) / 2.0f) *
                        layout.dockCellDistance;
        inView("board.dock hole " + std::to_string(hole), layout.dockContainerPosition + glm::vec3(x, 0.0f, 0.0f));
    }
}

} // namespace game
