/*
 * Checks the decision taken at start-up, which either starts the saved level or opens the main
 * page. The tests drive it through saved entries and patched interface settings, step enough
 * frames for it to finish, and read the outcome from the main page and the recorded analytics
 * events. Further tests repeat the landing call and add a second game manager.
 */
#include "support/GameHarness.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/levels/LevelLoader.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/UIManager.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;

namespace {

// The saved level counts from 0 and the displayed one is one higher. The level starts when the
// displayed number does not exceed returnToMainMenuLevel and a life is left: saved 4 shows 5,
// within a limit of 5, while saved 5 shows 6 and goes to the main page.
struct LandingCase {
    int savedLevel;
    int returnToMainMenuLevel;
    int hearts;
    bool startsLevel;
};

// Runs the start-up and reports whether it started the level or opened the main page.
struct Landing {
    int mainPages = 0;
    int levelsStarted = 0;
};

Landing RunStartUp(GameHarness& _harness) {
    Landing landing;
    _harness.Step(30);
    landing.mainPages = UIManager::Instance()->mainPage.IsAlive() ? 1 : 0;
    // A started level is taken to record one analytics event, so another event during start-up
    // would also raise this count.
    landing.levelsStarted = static_cast<int>(_harness.analytics->events.size());
    return landing;
}

} // namespace

TEST(Landing, StartsTheLevelOnlyWithinTheChainedLevelsAndWithLivesLeft) {
    // For the largest saved level, adding 1 in an int could wrap to a negative number and fall
    // under the limit of 100, while stopping at the largest int would equal the last limit and
    // start the level.
    const std::vector<LandingCase> cases{
        {4, 5, 2, true},   // displayed 5 of 5: starts
        {5, 5, 2, false},  // displayed 6: main page
        {0, 0, 5, false},  // nothing chains
        {0, -3, 5, false},
        {1, 5, 0, false},  // no lives left
        {std::numeric_limits<int>::max(), 100, 5, false}, // displayed past any int: main page
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 5, false},
    };
    for (const LandingCase& entry : cases) {
        PatchedAssets assets("Settings/UI/Default",
                             [&](nlohmann::json& _ui) { _ui["returnToMainMenuLevel"] = entry.returnToMainMenuLevel; });
        HarnessSettings settings;
        settings.assets = assets.Path();
        settings.prepareSave = [&](engine::PreferencesStore& _store) {
            _store.SetInt("CurrentLevel", entry.savedLevel);
            _store.SetInt("Hearts", entry.hearts);
        };
        GameHarness harness(settings);
        const Landing landing = RunStartUp(harness);
        EXPECT_EQ(landing.levelsStarted, entry.startsLevel ? 1 : 0) << "saved " << entry.savedLevel;
        EXPECT_EQ(landing.mainPages, entry.startsLevel ? 0 : 1) << "saved " << entry.savedLevel;
    }
}

TEST(Landing, RunsOnceAtStartUpAndASecondCallBeforeTheLivesLoadLeavesOneDecision) {
    GameHarness harness;
    int unloads = 0;
    int loads = 0;
    struct Counter {
        int* unloads;
        int* loads;
        void OnUnload(bool) { ++*unloads; }
        void OnLoad() { ++*loads; }
    } counter{&unloads, &loads};
    LevelEvents::Instance().onUnloadLevel.Subscribe(counter, &Counter::OnUnload);
    LevelEvents::Instance().onLoadLevel.Subscribe(counter, &Counter::OnLoad);

    harness.Step(); // start-up: the landing runs once and waits for the lives
    EXPECT_EQ(unloads, 1);
    GameManager::Instance()->LoadLandingScreen(); // lives already loaded: this one decides
    GameManager::Instance()->LoadLandingScreen();
    harness.Step(30);
    // All three landings unload and load, yet only one may go on to start the level.
    EXPECT_EQ(unloads, 3);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(harness.analytics->events.size(), 1u); // the level started once

    // The counter is destroyed before the harness, so it must leave the events first.
    LevelEvents::Instance().onUnloadLevel.Unsubscribe(counter, &Counter::OnUnload);
    LevelEvents::Instance().onLoadLevel.Unsubscribe(counter, &Counter::OnLoad);
}

TEST(Landing, SecondGameManagerDestroysItsOwnObjectAndTheLoggerStaysOff) {
    GameHarness harness;
    GameManager* first = GameManager::Instance();
    engine::GameObject& duplicate = harness.Scene().CreateObject("SecondManager");
    duplicate.AddComponent<GameManager>();
    // The Ref can be tested after the object is destroyed, when the plain reference would dangle.
    engine::Ref<engine::GameObject> duplicateRef(duplicate);
    harness.Step(2);
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_FALSE(engine::Log::IsEnabled());
    EXPECT_EQ(harness.Scene().GetTime().targetFrameRate, 60);
}
