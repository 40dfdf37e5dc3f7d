/*
 * Runs a game session frame by frame and checks how levels are loaded, created, restarted and
 * finished. A test first shapes the saved preferences or the assets, then builds a harness, raises
 * events on LevelEvents and reads the result from the loader, the saved data and the recorded
 * analytics events. Saved levels count from 0 and reported ones from 1, so a saved 0 is reported
 * as 1. A template takes frames to load, so tests poll with StepUntil before they use a created
 * level.
 */
#include "support/GameHarness.hpp"
#include "support/LogCapture.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/levels/LevelLoader.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace game;
using engine::AnalyticsEvent;
using engine::AnalyticsEventType;
using engine::GameOutcome;
using testing_support::GameHarness;
using testing_support::HarnessSettings;

namespace {

// Filters by type because wins and losses land in the same event list as starts.
int CountStarts(const GameHarness& _harness) {
    int starts = 0;
    for (const AnalyticsEvent& event : _harness.analytics->events) {
        starts += event.type == AnalyticsEventType::GameStarted ? 1 : 0;
    }
    return starts;
}

} // namespace

TEST(LevelLoader, FirstStartWaitsForTheTemplateAndCreatesTheLevelOnce) {
    GameHarness harness;
    harness.Step(); // landing: the template load is requested
    LevelLoader* loader = LevelLoader::Instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->GetCreatedLevel(), nullptr);
    ASSERT_TRUE(harness.StepUntil([&] { return loader->GetCreatedLevel() != nullptr; }, 10));
    EXPECT_EQ(CountStarts(harness), 1);
    EXPECT_EQ(harness.analytics->events.front().levelNumber, 1);
    EXPECT_NE(harness.Find("Board"), nullptr);
}

TEST(LevelLoader, RestartReplacesTheInstanceAtOnceAndReportsAnotherStart) {
    GameHarness harness;
    LevelLoader* loader = nullptr;
    // The predicate fetches the loader afresh and tests it for null, so polling can begin before
    // the loader exists.
    ASSERT_TRUE(harness.StepUntil([&] {
        loader = LevelLoader::Instance();
        return loader != nullptr && loader->GetCreatedLevel() != nullptr;
    }));
    // The Ref turns false once its object is destroyed, so it can still be asked after the
    // restart, when a raw pointer would dangle.
    engine::Ref<engine::GameObject> first(loader->GetCreatedLevel());
    LevelEvents::Instance().SendOnStartLevel(true);
    EXPECT_FALSE(first); // destroyed immediately, not at the end of the frame
    EXPECT_NE(loader->GetCreatedLevel(), nullptr);
    EXPECT_EQ(CountStarts(harness), 2);
}

TEST(LevelLoader, WinReportsAdvancesTheSavedLevelAndPreloadsTheNext) {
    GameHarness harness;
    ASSERT_TRUE(harness.StepUntil([&] { return LevelLoader::Instance()->GetCreatedLevel() != nullptr; }));
    // Kept for an identity check at the end: the win must not replace the instance.
    engine::GameObject* won = LevelLoader::Instance()->GetCreatedLevel();
    LevelEvents::Instance().SendOnLevelWin();
    // A reference into the event list, read before further frames can add to that list.
    const AnalyticsEvent& finished = harness.analytics->events.back();
    EXPECT_EQ(finished.type, AnalyticsEventType::GameFinished);
    EXPECT_EQ(finished.outcome, GameOutcome::Won);
    EXPECT_EQ(finished.levelNumber, 1);
    // The event carries 1, the displayed number of the level just won, while the saved index has
    // moved from 0 to 1. The two agree here by counting from different bases.
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), 1);
    EXPECT_EQ(harness.Session().GetPreferences().GetInt("CurrentLevel"), 1);
    harness.Step(2);
    // The argument is an index from 0, so 1 is the second level, the one the win has made current.
    EXPECT_TRUE(LevelLoader::Instance()->IsLevelLoaded(1));
    EXPECT_EQ(LevelLoader::Instance()->GetCreatedLevel(), won); // stays until the next landing
}

TEST(LevelLoader, TwoStartsWhileLoadingBothCreateAndTheSecondInstanceStays) {
    HarnessSettings settings;
    settings.prepareSave = [](engine::PreferencesStore& _store) {
        _store.SetInt("Hearts", 0);
    }; // landing opens the menu
    GameHarness harness(settings);
    harness.Step();
    EXPECT_EQ(CountStarts(harness), 0);
    LevelEvents::Instance().SendOnLoadLevel(); // already loading: no second request
    // Neither start can create a level yet, as the template is still loading. Both are kept until
    // it arrives, which gives two reported starts, and the second creation replaces the first.
    LevelEvents::Instance().SendOnStartLevel(false);
    LevelEvents::Instance().SendOnStartLevel(false);
    harness.Step(5);
    EXPECT_EQ(CountStarts(harness), 2);
    int levels = 0;
    for (engine::GameObject* child : harness.Find("LevelRoot")->GetChildren()) {
        // The camera shares LevelRoot with the level, so it is left out by name and what remains
        // are level instances.
        levels += child->GetName() != "GameplayCamera" ? 1 : 0;
    }
    EXPECT_EQ(levels, 1);
}

TEST(LevelLoader, LossReportsAndUnloadWithoutAnInstanceDoesNothing) {
    HarnessSettings settings;
    // With no hearts the landing starts no level, so the unload below meets a loader without an
    // instance.
    settings.prepareSave = [](engine::PreferencesStore& _store) { _store.SetInt("Hearts", 0); };
    GameHarness harness(settings);
    harness.Step(3);
    LevelEvents::Instance().SendOnUnloadLevel(false);
    LevelEvents::Instance().SendOnLevelDie();
    // One event in total: the unload added nothing and no start came before. The loss still
    // carries number 1, so the number does not depend on a created level.
    ASSERT_EQ(harness.analytics->events.size(), 1u);
    EXPECT_EQ(harness.analytics->events[0].outcome, GameOutcome::Lost);
    EXPECT_EQ(harness.analytics->events[0].levelNumber, 1);
}

TEST(LevelLoader, EmptyReferenceIsReportedAndLoadsNothing) {
    // Entry 0 is the one a fresh save plays, so the null is met at the first landing. The patched
    // assets are declared before the harness and therefore outlive it.
    testing_support::PatchedAssets assets(
        "Settings/Levels/Default", [](nlohmann::json& _levels) { _levels["levelPrefabs"][0] = nullptr; });
    HarnessSettings settings;
    settings.assets = assets.Path();
    LogCapture log;
    GameHarness harness(settings);
    harness.Step(5);
    const std::vector<std::string> issued = log.lines;
    EXPECT_NE(std::find(issued.begin(), issued.end(), "Current Level with index: 0 has null reference"),
              issued.end());
    EXPECT_EQ(LevelLoader::Instance()->GetCreatedLevel(), nullptr);
}

TEST(LevelLoader, AWinPastTheAuthoredListMovesTheSavedLevelOnByOne) {
    HarnessSettings settings;
    settings.prepareSave = [](engine::PreferencesStore& _store) { _store.SetInt("CurrentLevel", 20); };
    GameHarness harness(settings); // 15 test levels, replay list [0]: saved 20 plays level 0
    ASSERT_TRUE(harness.StepUntil([&] { return LevelLoader::Instance()->GetCreatedLevel() != nullptr; }));
    // The displayed number follows the save, 20 + 1 = 21, although the level played is index 0.
    EXPECT_EQ(harness.analytics->events.front().levelNumber, 21);
    LevelEvents::Instance().SendOnLevelWin();
    // The advance starts from the saved 20, not from the replayed index, which would have given 1.
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), 21);
    EXPECT_EQ(harness.analytics->events.back().levelNumber, 21);
}

TEST(LevelLoader, ATemplateListedTwiceServesBothLevelsWhetherCachedOrStillLoading) {
    testing_support::PatchedAssets assets("Settings/Levels/Default", [](nlohmann::json& _levels) {
        // Indices 0 and 1 name the same template, so a single load has to count for both.
        _levels["levelPrefabs"] = {"Levels/Straight", "Levels/Straight"};
    });
    HarnessSettings settings;
    settings.assets = assets.Path();

    // Cached: the first level is won, and the next landing finds its template loaded for the other index.
    {
        GameHarness harness(settings);
        ASSERT_TRUE(harness.StepUntil([&] { return LevelLoader::Instance()->GetCreatedLevel() != nullptr; }));
        LevelEvents::Instance().SendOnLevelWin();
        // The won level stays until a landing, so the second start needs this call.
        GameManager::Instance()->LoadLandingScreen();
        ASSERT_TRUE(harness.StepUntil([&] { return CountStarts(harness) == 2; }, 30));
        EXPECT_EQ(harness.analytics->events.back().levelNumber, 2);
    }
    // Loading: the saved level moves on while the one load is under way.
    {
        GameHarness harness(settings);
        harness.Step(); // the landing asks for index 0
        // The saved level changes after the request for index 0 went out. When that load finishes,
        // the start must use the current index, 1, and so report level 2.
        SavedData::Instance().SetCurrentLevel(1);
        LevelEvents::Instance().SendOnLoadLevel(); // index 1, same template, already loading
        ASSERT_TRUE(harness.StepUntil([&] { return CountStarts(harness) == 1; }, 30));
        EXPECT_EQ(harness.analytics->events.back().levelNumber, 2);
        EXPECT_TRUE(LevelLoader::Instance()->IsLevelLoaded(0));
        EXPECT_TRUE(LevelLoader::Instance()->IsLevelLoaded(1));
    }
}

TEST(LevelLoader, AtTheLargestSavedLevelNothingWrapsToANegativeNumber) {
    // A constexpr constant can be read in the lambda below without a capture.
    constexpr int kLargest = std::numeric_limits<int>::max();
    HarnessSettings settings;
    settings.prepareSave = [](engine::PreferencesStore& _store) {
        _store.SetInt("CurrentLevel", kLargest);
        _store.SetInt("Hearts", 0); // the landing opens the main page
    };
    GameHarness harness(settings);
    harness.Step(3);
    // Started by hand, because with no hearts the landing does not do it.
    LevelEvents::Instance().SendOnStartLevel(false);
    ASSERT_TRUE(harness.StepUntil([&] { return CountStarts(harness) == 1; }, 30));
    LevelEvents::Instance().SendOnLevelDie();
    LevelEvents::Instance().SendOnLevelWin();
    // Start, loss and win give three events. Displaying the largest int plus one would overflow,
    // so the number stays at the largest, and the win's advance of the saved level stops there
    // too.
    ASSERT_EQ(harness.analytics->events.size(), 3u);
    for (const AnalyticsEvent& event : harness.analytics->events) {
        EXPECT_EQ(event.levelNumber, kLargest); // the displayed number saturates
    }
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), kLargest);
    EXPECT_EQ(harness.Session().GetPreferences().GetInt("CurrentLevel"), kLargest);
}
