#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AssetStore;
class TemplateLibrary;
} // namespace engine

namespace game {

class GameSkin;

// Checks level files the way the game reads them: the layout reader, the
// layout rules (and, with an assets folder, its skin and level list), and
// that everything lies inside the part of the world the camera shows.
// Every failure is one line "file: record: rule: detail".
class LevelChecker {
public:
    LevelChecker();
    ~LevelChecker();

    // Loads the design of that assets folder; false (with failures) if it cannot.
    bool UseAssets(const std::filesystem::path& _assets);
    // The level files of the assets folder's level list.
    std::vector<std::filesystem::path> ListedLevels() const;
    void CheckFile(const std::filesystem::path& _file);

    const std::vector<std::string>& Failures() const { return failures; }
    int Checked() const { return checked; }

private:
    void Fail(const std::string& _file, const std::string& _record, const std::string& _rule,
              const std::string& _detail);

    std::unique_ptr<engine::AssetStore> assets;
    std::unique_ptr<engine::TemplateLibrary> templates;
    const GameSkin* skin = nullptr;
    std::vector<std::filesystem::path> listed;
    std::vector<std::string> failures;
    int checked = 0;
};

} // namespace game
