/*
 * Checks how design data is looked up and what happens when its files are incomplete or wrong. The
 * lookup tests work on values built or copied in memory. The file tests patch an asset through a
 * JSON callback, point a harness at the patched folder and step it, since loading errors surface
 * in the first step. An asset that is needed must stop start-up with an error naming file and
 * field, while an unread one only leaves a message in the written log.
 */
#include "game/core/LevelDesign.hpp"
#include "support/GameHarness.hpp"
#include "support/LogCapture.hpp"
#include "support/WrittenLog.hpp"

#include "engine/platform/AssetError.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/LevelLoader.hpp"

#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;

TEST(LevelDesign, MapsSavedLevelsPastTheAuthoredListIntoTheReplayList) {
    LevelDesign design;
    for (int index = 0; index < 10; ++index) {
        design.levelPrefabs.push_back("Levels/L" + std::to_string(index));
    }
    // Saved levels count from 0, so 10 is the first past the ten authored ones. From there the
    // replay list repeats: 10 gives 5, 11 gives 7, 12 gives 5 again, and 250 lands on 5.
    design.endlessIndexes = {5, 7};
    const std::vector<std::pair<int, int>> cases{{0, 0},  {9, 9},  {10, 5}, {11, 7},
                                                 {12, 5}, {13, 7}, {250, 5}};
    for (const auto& [saved, index] : cases) {
        EXPECT_EQ(design.GetLevelIndex(saved), index) << "saved level " << saved;
        EXPECT_EQ(design.GetLevelRef(saved), design.levelPrefabs[static_cast<std::size_t>(index)]);
    }
    // Saved level 9 is the last authored one and still to be played; completion begins when the
    // number equals the list's size.
    EXPECT_FALSE(design.DidCompleteAllLevels(9));
    EXPECT_TRUE(design.DidCompleteAllLevels(10));

    // With no replay list to cycle through, each later level falls back to the last authored one,
    // index 9.
    design.endlessIndexes.clear();
    for (int saved : {10, 11, 250}) {
        EXPECT_EQ(design.GetLevelIndex(saved), 9);
    }
}

TEST(DesignSettings, LookupsTakeTheFirstMatchOrTheirFallback) {
    GameHarness harness;
    const Design& design = GameSettings::GetDesign();
    EXPECT_EQ(&design, &GameSettings::GetDesign()); // one copy per process

    // The edits go to a copy because the design itself is const and shared by the whole process.
    Design copy = design;
    copy.powerups = {PowerupInfo{}};
    copy.powerups[0].powerupType = PowerupType::Type2;
    copy.powerups[0].buyCost = 77;
    // No entry has Type3, so the first one comes back with its own type, Type2. A caller can't
    // assume that the result has the type it asked for.
    const PowerupInfo fallback = copy.GetPowerupInfo(PowerupType::Type3);
    EXPECT_EQ(fallback.powerupType, PowerupType::Type2);
    EXPECT_EQ(fallback.buyCost, 77);

    auto first = std::make_shared<TutorialInfo>();
    first->level = 1;
    auto third = std::make_shared<TutorialInfo>();
    third->level = 3;
    copy.tutorialInfoList = {first, third};
    EXPECT_EQ(copy.GetTutorialInfo(3), third);
    // Unlike the powerup lookup, a tutorial level without an entry gives null.
    EXPECT_EQ(copy.GetTutorialInfo(2), nullptr);

    GameSkin skin;
    // Two entries share Type1 to show that the earlier one wins, for the material and for the
    // character alike.
    skin.characterVisuals = {{MatchType::Type1, "Character_Type1", {"First", glm::vec4(1.0f)}},
                             {MatchType::Type1, "Character_Type2", {"Second", glm::vec4(0.5f)}}};
    EXPECT_EQ(skin.GetHoleMaterial(MatchType::Type1)->name, "First");
    ASSERT_NE(skin.GetCharacter(MatchType::Type1), nullptr);
    EXPECT_EQ(skin.GetCharacter(MatchType::Type1)->GetName(), "Character_Type1");
    EXPECT_EQ(skin.GetCharacter(MatchType::Type4), nullptr);
}

TEST(DesignSettings, BrokenDesignFileStopsStartUpNamingFileAndField) {
    // Declared before the harness, so the patched folder outlives the game that reads from it.
    testing_support::PatchedAssets assets("Settings/Design", [](nlohmann::json& _design) {
        _design["gameplay"]["dropPiece"]["time"] = "slow";
    });
    testing_support::HarnessSettings settings;
    settings.assets = assets.Path();
    GameHarness harness(settings);
    try {
        // Only the step is inside the try block: building the harness must succeed even with a
        // broken design file.
        harness.Step();
        FAIL() << "a broken design must stop start-up";
    } catch (const engine::AssetError& error) {
        EXPECT_EQ(error.Field(), "gameplay.dropPiece.time");
        EXPECT_NE(std::string(error.what()).find("Design.json"), std::string::npos) << error.what();
    }
}

TEST(DesignSettings, AnEmptyPowerupListIsAcceptedAndBuildsNothing) {
    testing_support::PatchedAssets assets(
        "Settings/Design", [](nlohmann::json& _design) { _design["powerups"] = nlohmann::json::array(); });
    testing_support::HarnessSettings settings;
    settings.assets = assets.Path();
    GameHarness harness(settings);
    harness.Step(5);
    EXPECT_TRUE(GameSettings::GetDesign().powerups.empty());
}

TEST(DesignSettings, AMissingSubAssetThatNothingReadsIsSaidOnceAndStartUpGoesOn) {
    testing_support::PatchedAssets assets(
        "Settings/Design", [](nlohmann::json& _design) { _design["soundDesignName"] = "Gone"; });
    testing_support::HarnessSettings settings;
    settings.assets = assets.Path();
    // Both logs are set up before the harness, so they are in place for messages written while the
    // game starts.
    LogCapture quiet; // the logger off, as in the game
    WrittenLog written;
    GameHarness harness(settings);
    harness.Step(5);
    EXPECT_NE(LevelLoader::Instance()->GetCreatedLevel(), nullptr);
    EXPECT_EQ(written.Count("Settings/Sounds/Gone.json: file not found"), 1);
}

TEST(DesignSettings, AMissingSubAssetOrFieldThatIsReadStillStopsStartUp) {
    // `file` has to appear somewhere in the message, while `field` must match exactly. An empty
    // field means that the error names none; together with Design.json it also selects the edit by
    // hand in the loop.
    struct Case {
        const char* asset;
        std::function<void(nlohmann::json&)> breakIt;
        const char* file;
        const char* field;
    };
    // The numbers fail in different ways. 1e39 and -1e300 don't fit a float, whose limit is about
    // 3.4e38. 1e30 does fit and is still refused as a time. 1e400 is too large even for a double.
    const std::vector<Case> cases{
        {"Settings/Design", [](nlohmann::json& _design) { _design["uiDesignName"] = "Gone"; },
         "Settings/UI/Gone.json", ""},
        {"Settings/Design", [](nlohmann::json& _design) { _design["gameplay"].erase("characterMoveSpeed"); },
         "Settings/Design.json", "gameplay.characterMoveSpeed"},
        {"Settings/Design",
         [](nlohmann::json& _design) { _design["heartsInfo"]["heartsMaxCount"] = nullptr; },
         "Settings/Design.json", ""},
        {"Settings/Design", [](nlohmann::json& _design) { _design["gameplay"]["dropPiece"]["time"] = 1e30; },
         "Settings/Design.json", "gameplay.dropPiece.time"},
        {"Settings/Design",
         [](nlohmann::json& _design) {
             _design["gameplay"]["dropPiece"]["curve"]["keys"][0]["value"] = 1e39;
         },
         "Settings/Design.json", "gameplay.dropPiece.curve.keys[0].value"},
        {"Settings/Design", [](nlohmann::json& _design) { _design["cameraMinHight"] = -1e300; },
         "Settings/Design.json", "cameraMinHight"},
    };
    for (const Case& entry : cases) {
        // A new patched copy for each case, so one case's damage doesn't carry over to the next.
        testing_support::PatchedAssets assets(entry.asset, entry.breakIt);
        if (std::string(entry.field).empty() && std::string(entry.file) == "Settings/Design.json") {
            // The library cannot write 1e400: it goes in by hand.
            const std::filesystem::path file = assets.Path() / "Settings" / "Design.json";
            std::ifstream in(file);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::size_t at = text.find("\"heartsMaxCount\"");
            ASSERT_NE(at, std::string::npos);
            // The value ends at the next comma or closing brace. That holds because the patch has
            // set it to null, which contains neither.
            const std::size_t end = text.find_first_of(",}", at);
            text.replace(at, end - at, "\"heartsMaxCount\": 1e400");
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the harness loads it.
            std::ofstream(file, std::ios::trunc) << text;
        }
        testing_support::HarnessSettings settings;
        settings.assets = assets.Path();
        GameHarness harness(settings);
        try {
            harness.Step();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << entry.file << " " << entry.field << " did not stop start-up";
        } catch (const engine::AssetError& error) {
            EXPECT_NE(std::string(error.what()).find(entry.file), std::string::npos) << error.what();
            EXPECT_EQ(error.Field(), entry.field) << error.what();
            // The JSON library starts its own messages with this text; the error has to be put in
            // the game's words instead.
            EXPECT_EQ(std::string(error.what()).find("[json.exception"), std::string::npos) << error.what();
        }
    }
}

TEST(LevelDesign, ANullOrEmptyLevelEntryIsSaidEvenWithTheLoggerOff) {
    testing_support::PatchedAssets assets("Settings/Levels/Default", [](nlohmann::json& _levels) {
        _levels["levelPrefabs"].push_back(nullptr);
        _levels["levelPrefabs"].push_back("");
    });
    testing_support::HarnessSettings settings;
    settings.assets = assets.Path();
    LogCapture quiet; // the logger off, as in the game
    WrittenLog written;
    GameHarness harness(settings);
    harness.Step(3);
    // This prefix is common to both messages; the next two checks tell them apart, one for null
    // and one for the empty string.
    EXPECT_EQ(written.Count("levelPrefabs["), 2);
    EXPECT_EQ(written.Count("null entry"), 1);
    EXPECT_EQ(written.Count("empty entry"), 1);
}
