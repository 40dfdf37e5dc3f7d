#include "game/core/LevelDesign.hpp"
#include "support/GameHarness.hpp"

#include "engine/platform/AssetError.hpp"
#include "game/core/GameSettings.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;

TEST(LevelDesign, MapsSavedLevelsPastTheAuthoredListIntoTheReplayList) {
    LevelDesign design;
    for (int index = 0; index < 10; ++index) {
        design.levelPrefabs.push_back("Levels/L" + std::to_string(index));
    }
    design.endlessIndexes = {5, 7};
    const std::vector<std::pair<int, int>> cases{{0, 0},  {9, 9},  {10, 5}, {11, 7},
                                                 {12, 5}, {13, 7}, {250, 5}};
    for (const auto& [saved, index] : cases) {
        EXPECT_EQ(design.GetLevelIndex(saved), index) << "saved level " << saved;
        EXPECT_EQ(design.GetLevelRef(saved), design.levelPrefabs[static_cast<std::size_t>(index)]);
    }
    EXPECT_FALSE(design.DidCompleteAllLevels(9));
    EXPECT_TRUE(design.DidCompleteAllLevels(10));

    design.endlessIndexes.clear();
    for (int saved : {10, 11, 250}) {
        EXPECT_EQ(design.GetLevelIndex(saved), 9);
    }
}

TEST(DesignSettings, LookupsTakeTheFirstMatchOrTheirFallback) {
    GameHarness harness;
    const Design& design = GameSettings::GetDesign();
    EXPECT_EQ(&design, &GameSettings::GetDesign()); // one copy per process

    Design copy = design;
    copy.powerups = {PowerupInfo{}};
    copy.powerups[0].powerupType = PowerupType::Type2;
    copy.powerups[0].buyCost = 77;
    const PowerupInfo fallback = copy.GetPowerupInfo(PowerupType::Type3);
    EXPECT_EQ(fallback.powerupType, PowerupType::Type2);
    EXPECT_EQ(fallback.buyCost, 77);

    auto first = std::make_shared<TutorialInfo>();
    first->level = 1;
    auto third = std::make_shared<TutorialInfo>();
    third->level = 3;
    copy.tutorialInfoList = {first, third};
    EXPECT_EQ(copy.GetTutorialInfo(3), third);
    EXPECT_EQ(copy.GetTutorialInfo(2), nullptr);

    GameSkin skin;
    skin.characterVisuals = {{MatchType::Type1, "Character_Type1", {"First", glm::vec4(1.0f)}},
                             {MatchType::Type1, "Character_Type2", {"Second", glm::vec4(0.5f)}}};
    EXPECT_EQ(skin.GetHoleMaterial(MatchType::Type1)->name, "First");
    ASSERT_NE(skin.GetCharacter(MatchType::Type1), nullptr);
    EXPECT_EQ(skin.GetCharacter(MatchType::Type1)->GetName(), "Character_Type1");
    EXPECT_EQ(skin.GetCharacter(MatchType::Type4), nullptr);
}

TEST(DesignSettings, BrokenDesignFileStopsStartUpNamingFileAndField) {
    testing_support::PatchedAssets assets("Settings/Design", [](nlohmann::json& _design) {
        _design["gameplay"]["dropPiece"]["time"] = "slow";
    });
    testing_support::HarnessSettings settings;
    settings.assets = assets.Path();
    GameHarness harness(settings);
    try {
        harness.Step();
        FAIL() << "a broken design must stop start-up";
    } catch (const engine::AssetError& error) {
        EXPECT_EQ(error.Field(), "gameplay.dropPiece.time");
        EXPECT_NE(std::string(error.what()).find("Design.json"), std::string::npos) << error.what();
    }
}
