/*
 * Feeds level JSON, mostly the Straight test level with one thing changed, through LayoutReader
 * and LayoutChecker, and pins down which file, record, field and rule a failure names. The reader
 * turns JSON into a BoardLayout and throws LayoutError for data it cannot read; the checker takes
 * a layout that could be read and returns its problems as a list. The LevelLoader tests run the
 * same two steps inside a whole game: they patch the level in the assets before the harness
 * starts, then expect a log line and no created level.
 */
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

// Parses a fresh copy of a test level on each call, so a test may change it freely without
// touching another case. A name with no file behind it makes the JSON parser throw, which fails
// the test instead of yielding an empty level.
nlohmann::json ReadLevel(const std::string& _name) {
    nlohmann::json level;
    std::ifstream(testing_support::TestDataDirectory() / "Levels" / (_name + ".json")) >> level;
    return level;
}

// The first problem the checker finds after one change to the Straight test level.
std::string FirstProblem(const std::function<void(nlohmann::json&)>& _breakIt) {
    nlohmann::json level = ReadLevel("Straight");
    // The change is made on the board object inside the copy, by reference, so it reaches the read
    // below.
    _breakIt(level["board"]);
    // The changed level must still be readable: Read runs before Check, and a LayoutError from it
    // would escape this helper instead of coming back as text.
    const std::vector<LayoutProblem> problems =
        LayoutChecker::Check(LayoutReader::Read(level, "Straight.json"));
    // An empty text stands for no problem. Only the front of the list is returned, so a case also
    // depends on the order in which the checker lists its findings when one change breaks several
    // rules.
    return problems.empty() ? std::string() : problems.front().Describe("Straight.json");
}

} // namespace

// Holds the levels used by the other tests to the same rules as the game's levels. A broken test
// level shows up here by name, not as an odd failure in some play test.
TEST(LayoutChecker, AcceptsEveryTestLevel) {
    int checked = 0;
    for (const std::filesystem::path& folder :
         {testing_support::TestDataDirectory() / "Levels",
          std::filesystem::path(SNIPWALK_SOURCE_DIR) / "tests" / "window" / "data"}) {
        // Takes whatever lies directly in the folder as a level, so a file that is not JSON makes
        // the parse throw.
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            nlohmann::json level;
            std::ifstream(file.path()) >> level;
            for (const LayoutProblem& problem :
                 LayoutChecker::Check(LayoutReader::Read(level, file.path().string()))) {
                // A non-fatal failure, so one run lists the problems of the levels in both folders
                // instead of stopping at the first.
                ADD_FAILURE() << problem.Describe(file.path().string());
            }
            ++checked;
        }
    }
    // Without this lower limit, folders that had lost their levels would pass with nothing
    // checked.
    EXPECT_GE(checked, 18);
}

TEST(LayoutChecker, NamesTheRecordAndTheRuleOfEachBrokenLayout) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        // The start of the message, not the whole of it. Cases that stop at the rule's name leave
        // the rest of the wording free to change.
        const char* expected;
    };
    // The extreme values are chosen to get past the reader: 1e30 and 1e38 still fit a float, whose
    // limit is about 3.4e38, so it is the checker's bounds that must refuse them.
    const std::vector<Case> cases{
        {"no rows", [](nlohmann::json& _board) { _board["editorRows"] = 0; },
         "Straight.json: board.editorRows: bounds: 0 is outside 1 to 64"},
        {"a board grid of two billion columns",
         [](nlohmann::json& _board) { _board["editorColumns"] = 2000000000; },
         "Straight.json: board.editorColumns: bounds"},
        {"a top grid of a million rows", [](nlohmann::json& _board) { _board["topEditorRows"] = 1000000; },
         "Straight.json: board.topEditorRows: bounds"},
        {"a million dock holes", [](nlohmann::json& _board) { _board["dockCellsNb"] = 1000000; },
         "Straight.json: board.dockCellsNb: bounds: 1000000 is outside 0 to 16"},
        {"negative dock holes", [](nlohmann::json& _board) { _board["dockCellsNb"] = -3; },
         "Straight.json: board.dockCellsNb: bounds"},
        {"a far position", [](nlohmann::json& _board) { _board["cellsData"][1]["position"][2] = 1e30; },
         "Straight.json: board.cellsData[1].position: bounds"},
        {"a huge cell size", [](nlohmann::json& _board) { _board["cellSize"] = 1e38; },
         "Straight.json: board.cellSize: bounds"},
        {"a vanishing top step",
         [](nlohmann::json& _board) {
             // The rule looks at the sum of size and spacing, so the spacing is set to zero as
             // well. The step is then 1e-20 + 0, while an ordinary spacing left in place would
             // hide the tiny size.
             _board["topCellSize"] = 1e-20;
             _board["topCellSpacing"] = 0;
         },
         "Straight.json: board: bounds: topCellSize + topCellSpacing"},
        {"two cells on one slot",
         [](nlohmann::json& _board) {
             // Of two cells that clash, the later one is reported and the earlier one is named in
             // the detail: here cell 1 against cell 0.
             _board["cellsData"][1]["position"] = _board["cellsData"][0]["position"];
         },
         "Straight.json: board.cellsData[1]: cells on the grid: same grid position as board.cellsData[0]"},
        {"off the lattice", [](nlohmann::json& _board) { _board["cellsData"][1]["position"][0] = 0.5; },
         "Straight.json: board.cellsData[1]: cells on the grid: position is off the grid step lattice"},
        {"a cell without its character", [](nlohmann::json& _board) { _board["charactersData"].erase(1); },
         "Straight.json: board.cellsData[1]: one character per cell"},
        {"a missing top cell", [](nlohmann::json& _board) { _board["topCellsData"].erase(0); },
         "Straight.json: board.topCellsData: top grid: 1 top cell(s) missing, the first at column 0"},
        {"a piece off every top cell",
         [](nlohmann::json& _board) { _board["piecesData"][0]["position"][0] = 0.3; },
         "Straight.json: board.piecesData[0]: pieces on top cells"},
        {"a piece close to but not exactly on a top cell",
         [](nlohmann::json& _board) { _board["piecesData"][0]["position"][2] = 2.66; },
         "Straight.json: board.piecesData[0]: pieces on top cells: not exactly at the position of a top "
         "cell"},
        {"a piece on the deadline row",
         [](nlohmann::json& _board) {
             // Copying a top cell's position exactly keeps the rule on exact positions satisfied,
             // so the row is what gets reported.
             _board["piecesData"][0]["position"] = _board["topCellsData"][0]["position"];
         },
         "Straight.json: board.piecesData[0]: pieces on top cells: stands on row 0"},
        {"a top row off the pitch the advance reads",
         [](nlohmann::json& _board) { _board["topCellsData"][2]["position"][2] = 2.67; },
         "Straight.json: board.topCellsData: top grid: column 0, row 2 is not one row pitch"},
        {"a board taller than the camera",
         [](nlohmann::json& _board) {
             // Cells and characters move by the same 5.5. Cells moved alone would no longer match
             // their characters, and the pairing rule could answer in place of the camera rule.
             for (nlohmann::json& cell : _board["cellsData"]) {
                 cell["position"][2] = cell["position"][2].get<double>() - 5.5;
             }
             for (nlohmann::json& character : _board["charactersData"]) {
                 character["position"][2] = character["position"][2].get<double>() - 5.5;
             }
         },
         "Straight.json: board.cellsData[0]: fits the camera"},
        {"a piece of a colour no character has",
         [](nlohmann::json& _board) { _board["piecesData"][1]["matchType"] = "Type2"; },
         "Straight.json: board.piecesData[1]: enough characters: Type2: 1 piece but 0 characters, so the "
         "level can never be won"},
        {"more pieces of a colour than its characters",
         [](nlohmann::json& _board) { _board["charactersData"][0]["matchType"] = "Type4"; },
         "Straight.json: board.piecesData[1]: enough characters: Type1: 2 pieces but 1 character"},
        {"three corner flags",
         [](nlohmann::json& _board) {
             _board["cellsData"][0]["diagonalNeighbours"] = {true, false, true};
         },
         "Straight.json: board.cellsData[0]: corner flags"},
    };
    for (const Case& entry : cases) {
        const std::string problem = FirstProblem(entry.breakIt);
        // Searching backwards from index 0 can match only at index 0, so this tests that the
        // problem starts with the expected text. An empty problem gives npos and fails, so a
        // change the checker accepts is caught too.
        EXPECT_EQ(problem.rfind(entry.expected, 0), 0u) << entry.what << ": " << problem;
    }
}

// The file name passed to Read must come back unchanged in the error, and the field must lead to
// the exact list entry, counted from zero.
TEST(LayoutReader, NamesTheFileAndTheFieldOfUnreadableData) {
    nlohmann::json level = ReadLevel("Straight");
    level["board"]["charactersData"][1]["matchType"] = "Purple";
    // The error is caught by hand because its file and field are inspected; FAIL covers a Read
    // that returns normally.
    try {
        LayoutReader::Read(level, "Levels/Straight.json");
        FAIL();
    } catch (const LayoutError& error) {
        EXPECT_EQ(error.File(), "Levels/Straight.json");
        EXPECT_EQ(error.Field(), "board.charactersData[1].matchType");
    }
}

TEST(LayoutReader, RefusesWrongTypesAndNumbersOutOfRangeWithTheField) {
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* problem;
    };
    // The two large whole numbers are 2^32 + 3 and its negative. Cut down to 32 bits they would
    // turn into 3 and -3, so the range has to be tested before the value is narrowed. Their
    // suffixes make one an unsigned and the other a signed JSON number.
    const std::vector<Case> cases{
        {"isHard", "yes", "expected true or false"},
        {"cellSize", "1", "expected a number"},
        {"editorColumns", 4294967299ULL, "out of range for a 32-bit integer"},
        {"editorRows", -4294967299LL, "out of range for a 32-bit integer"},
        {"dockCellsNb", 2.5, "expected a whole number"},
        {"cameraWidth", 1e300, "out of range"},
        {"cellsData", "none", "expected a list"},
    };
    for (const Case& entry : cases) {
        // Each case starts from an unchanged level, since a bad value left by an earlier case
        // could raise the error first.
        nlohmann::json level = ReadLevel("Straight");
        level["board"][entry.field] = entry.value;
        try {
            LayoutReader::Read(level, "Straight.json");
            ADD_FAILURE() << entry.field << " was accepted";
        } catch (const LayoutError& error) {
            EXPECT_EQ(error.Field(), std::string("board.") + entry.field);
            EXPECT_NE(std::string(error.what()).find(entry.problem), std::string::npos) << error.what();
        }
    }
    nlohmann::json level = ReadLevel("Straight");
    // A valid double, but beyond the range of a float. The field must name the single coordinate,
    // not just the position.
    level["board"]["piecesData"][0]["position"][1] = -1e39;
    try {
        LayoutReader::Read(level, "Straight.json");
        ADD_FAILURE() << "a position beyond a float was accepted";
    } catch (const LayoutError& error) {
        EXPECT_EQ(error.Field(), "board.piecesData[0].position[1]");
    }
}

// Covers both ways a field can be unset, a missing key and an explicit null, at the level of the
// board and inside its records.
TEST(LayoutReader, ReadsUnsetFieldsAsZeroFalseOrAbsent) {
    nlohmann::json level = ReadLevel("Straight");
    nlohmann::json& board = level["board"];
    for (const char* unset :
         {"isHard", "startEmptyRows", "topBoardDockZOffset", "loadInSkin", "containers"}) {
        board.erase(unset);
    }
    board["dockCellsNb"] = nullptr;
    board["piecesData"][0].erase("isHidden");
    board["charactersData"][0].erase("isHidden");
    board["cellsData"][0]["edgesToHide"] = nullptr;
    const BoardLayout layout = LayoutReader::Read(level, "Straight.json");
    EXPECT_FALSE(layout.isHard);
    EXPECT_EQ(layout.startEmptyRows, 0);
    EXPECT_EQ(layout.dockCellsNb, 0);
    EXPECT_EQ(layout.loadInSkin, "");
    EXPECT_FALSE(layout.piecesData[0].isHidden);
    // The optional keeps an absent list apart from a list that is present but empty.
    EXPECT_FALSE(layout.cellsData[0].edgesToHide.has_value());
    EXPECT_EQ(layout.dockContainerPosition, glm::vec3(0.0f));
    // The defaults must also form a valid layout: zero dock holes, for example, lies within the
    // allowed 0 to 16.
    EXPECT_TRUE(LayoutChecker::Check(layout).empty());

    // An unset list is empty; the checker then names what is missing.
    board.erase("piecesData");
    EXPECT_TRUE(LayoutReader::Read(level, "Straight.json").piecesData.empty());
}

// Unknown names are dropped without an error and the rest keep their order. The match is
// case-sensitive: "left" is ignored while "Left" counts, so five entries become Up and Left.
TEST(LayoutReader, IgnoresEdgesToHideThatAreNotOneOfTheFourSides) {
    nlohmann::json level = ReadLevel("Straight");
    level["board"]["cellsData"][0]["edgesToHide"] = {"Sideways", "Up", "Unknown", "left", "Left"};
    const BoardLayout layout = LayoutReader::Read(level, "Straight.json");
    ASSERT_TRUE(layout.cellsData[0].edgesToHide.has_value());
    EXPECT_EQ(*layout.cellsData[0].edgesToHide, (std::vector<Direction>{Direction::Up, Direction::Left}));
}

TEST(LayoutChecker, ReportsManyMissingTopCellsOnce) {
    nlohmann::json level = ReadLevel("Straight");
    // A 64 x 64 top grid asks for 4096 top cells, far more than the level lists. The checker must
    // sum them up in one problem instead of adding one per empty slot.
    level["board"]["topEditorColumns"] = 64;
    level["board"]["topEditorRows"] = 64;
    const std::vector<LayoutProblem> problems =
        LayoutChecker::Check(LayoutReader::Read(level, "Straight.json"));
    std::size_t missing = 0;
    for (const LayoutProblem& problem : problems) {
        missing += problem.detail.find("missing") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 1u);
}

TEST(LevelLoader, RefusesABrokenLayoutWithAClearMessageAndStartsNothing) {
    // Declared before the harness so that it is destroyed after it; the patched assets stay in
    // place for as long as the game runs.
    PatchedAssets assets("Levels/Straight",
                         [](nlohmann::json& _level) { _level["board"]["editorColumns"] = 2000000000; });
    HarnessSettings settings;
    settings.assets = assets.Path();
    // Capturing starts before the harness is built, so lines logged while the game starts up are
    // kept too.
    LogCapture log;
    GameHarness harness(settings);
    harness.Step(5);
    // A copy, so that the checks below read the log as it stood after the five frames. The refusal
    // must be the last line in it.
    const std::vector<std::string> said = log.lines;
    EXPECT_EQ(LevelLoader::Instance()->GetCreatedLevel(), nullptr);
    ASSERT_FALSE(said.empty());
    const std::string& message = said.back();
    EXPECT_NE(message.find("Level refused"), std::string::npos) << message;
    EXPECT_NE(message.find("Straight.json"), std::string::npos) << message;
    EXPECT_NE(message.find("board.editorColumns: bounds"), std::string::npos) << message;
}

TEST(LevelLoader, RefusesALevelOutsideTheCameraView) {
    // The layout can still be read with this width; it is the view that becomes too narrow for the
    // board, so the refusal comes from the checker's camera rule.
    PatchedAssets assets("Levels/Straight",
                         [](nlohmann::json& _level) { _level["board"]["cameraWidth"] = 0.5; });
    HarnessSettings settings;
    settings.assets = assets.Path();
    LogCapture log;
    GameHarness harness(settings);
    harness.Step(5);
    EXPECT_EQ(LevelLoader::Instance()->GetCreatedLevel(), nullptr);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("fits the camera"), std::string::npos) << log.lines.back();
}

// Six pieces of one colour must give one problem, not six. The list follows the colours and not
// the pieces: Type5 comes before Type6 although its record, piece 1, comes after piece 0.
TEST(LayoutChecker, NamesEachColourWithMorePiecesThanCharactersOnce) {
    nlohmann::json level = ReadLevel("TwoRows");
    for (nlohmann::json& piece : level["board"]["piecesData"]) {
        if (piece["matchType"] == "Type2") {
            piece["matchType"] = "Type5";
        }
    }
    // Done after the loop, so piece 0 ends up as Type6 whatever colour it had, which leaves piece
    // 1 as the first Type5 piece.
    level["board"]["piecesData"][0]["matchType"] = "Type6";
    std::vector<std::string> found;
    for (const LayoutProblem& problem : LayoutChecker::Check(LayoutReader::Read(level, "TwoRows.json"))) {
        found.push_back(problem.Describe("TwoRows.json"));
    }
    EXPECT_EQ(found, (std::vector<std::string>{
                         "TwoRows.json: board.piecesData[1]: enough characters: Type5: 6 pieces but 0 "
                         "characters, so the level can never be won",
                         "TwoRows.json: board.piecesData[0]: enough characters: Type6: 1 piece but 0 "
                         "characters, so the level can never be won",
                     }));
}

TEST(LevelLoader, RefusesALevelWhoseBoardWouldEmptyWithPiecesLeft) {
    PatchedAssets assets("Levels/Straight", [](nlohmann::json& _level) {
        // No character has this colour, so the piece could never be collected, and cutting every
        // cell would still leave it standing. The level must be refused before play rather than
        // become impossible to win.
        _level["board"]["piecesData"][0]["matchType"] = "Type3";
    });
    HarnessSettings settings;
    settings.assets = assets.Path();
    LogCapture log;
    GameHarness harness(settings);
    harness.Step(5);
    EXPECT_EQ(LevelLoader::Instance()->GetCreatedLevel(), nullptr);
    ASSERT_FALSE(log.lines.empty());
    const std::string& message = log.lines.back();
    EXPECT_NE(message.find("Level refused"), std::string::npos) << message;
    EXPECT_NE(message.find("Straight.json"), std::string::npos) << message;
    EXPECT_NE(message.find("board.piecesData[0]: enough characters: Type3: 1 piece but 0 characters"),
              std::string::npos)
        << message;
}
