#include "support/GameHarness.hpp"
#include "support/LogCapture.hpp"

#include "game/board/LayoutChecker.hpp"
#include "game/board/LayoutReader.hpp"
#include "game/levels/LevelLoader.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;

namespace {

nlohmann::json ReadLevel(const std::string& _name) {
    nlohmann::json level;
    std::ifstream(testing_support::TestDataDirectory() / "Levels" / (_name + ".json")) >> level;
    return level;
}

// The first problem the checker finds after one change to the Straight test level.
std::string FirstProblem(const std::function<void(nlohmann::json&)>& _breakIt) {
    nlohmann::json level = ReadLevel("Straight");
    _breakIt(level["board"]);
    const std::vector<LayoutProblem> problems =
        LayoutChecker::Check(LayoutReader::Read(level, "Straight.json"));
    return problems.empty() ? std::string() : problems.front().Describe("Straight.json");
}

} // namespace

TEST(LayoutChecker, AcceptsTheTestLevels) {
    for (const char* name :
         {"Straight", "DockFull", "Deadline", "Boxed", "TwoRows", "Borders", "Gap", "Hidden"}) {
        EXPECT_TRUE(LayoutChecker::Check(LayoutReader::Read(ReadLevel(name), name)).empty()) << name;
    }
}

TEST(LayoutChecker, NamesTheRecordAndTheRuleOfEachBrokenLayout) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"no rows", [](nlohmann::json& _board) { _board["editorRows"] = 0; },
         "Straight.json: board: board grid"},
        {"two cells on one slot",
         [](nlohmann::json& _board) {
             _board["cellsData"][1]["position"] = _board["cellsData"][0]["position"];
         },
         "Straight.json: board.cellsData[1]: cells on the grid: same grid position as board.cellsData[0]"},
        {"off the lattice", [](nlohmann::json& _board) { _board["cellsData"][1]["position"][0] = 0.5; },
         "Straight.json: board.cellsData[1]: cells on the grid: position is off the grid step lattice"},
        {"a cell without its character", [](nlohmann::json& _board) { _board["charactersData"].erase(1); },
         "Straight.json: board.cellsData[1]: one character per cell"},
        {"a missing top cell", [](nlohmann::json& _board) { _board["topCellsData"].erase(0); },
         "Straight.json: board.topCellsData: top grid: no top cell at column 0"},
        {"a piece off every top cell",
         [](nlohmann::json& _board) { _board["piecesData"][0]["position"][0] = 0.3; },
         "Straight.json: board.piecesData[0]: pieces on top cells"},
        {"three corner flags",
         [](nlohmann::json& _board) {
             _board["cellsData"][0]["diagonalNeighbours"] = {true, false, true};
         },
         "Straight.json: board.cellsData[0]: corner flags"},
    };
    for (const Case& entry : cases) {
        const std::string problem = FirstProblem(entry.breakIt);
        EXPECT_EQ(problem.rfind(entry.expected, 0), 0u) << entry.what << ": " << problem;
    }
}

TEST(LayoutReader, NamesTheFileAndTheFieldOfUnreadableData) {
    nlohmann::json level = ReadLevel("Straight");
    level["board"]["charactersData"][1]["matchType"] = "Purple";
    try {
        LayoutReader::Read(level, "Levels/Straight.json");
        FAIL();
    } catch (const LayoutError& error) {
        EXPECT_EQ(error.File(), "Levels/Straight.json");
        EXPECT_EQ(error.Field(), "board.charactersData[1].matchType");
    }
    level = ReadLevel("Straight");
    level["board"].erase("cellSize");
    EXPECT_THROW(LayoutReader::Read(level, "x.json"), LayoutError);
}

TEST(LevelLoader, RefusesABrokenLayoutWithAClearMessageAndStartsNothing) {
    PatchedAssets assets("Levels/Straight",
                         [](nlohmann::json& _level) { _level["board"]["editorColumns"] = 0; });
    HarnessSettings settings;
    settings.assets = assets.Path();
    LogCapture log;
    GameHarness harness(settings);
    harness.Step(5);
    const std::vector<std::string> said = log.lines;
    EXPECT_EQ(LevelLoader::Instance()->GetCreatedLevel(), nullptr);
    ASSERT_FALSE(said.empty());
    const std::string& message = said.back();
    EXPECT_NE(message.find("Level refused"), std::string::npos) << message;
    EXPECT_NE(message.find("Straight.json"), std::string::npos) << message;
    EXPECT_NE(message.find("board grid"), std::string::npos) << message;
}
