/*
 * Runs the haptic player inside a full game harness and compares the traces a request leaves: the
 * log line, the Vibrate component on the game manager's object, and the playback recorded by the
 * harness. One test plays four presets with haptics on, the other asks for one after switching
 * them off in the saved data. Both take the playback count beforehand, so anything recorded during
 * start-up does not disturb the result.
 */
#include "support/GameHarness.hpp"
#include "support/LogCapture.hpp"

#include "engine/platform/Haptics.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/HapticPlayer.hpp"
#include "game/core/SavedData.hpp"
#include "game/core/Vibrate.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;

TEST(HapticPlayer, PlaysPresetsAndTheGamesOwnPatternsWithAVibrateEach) {
    GameHarness harness;
    harness.Step();
    std::vector<std::string> issued;
    const std::size_t before = harness.haptics->playbacks.size();
    {
        LogCapture log;
        HapticPlayer& player = GameManager::Instance()->GetHapticPlayer();
        player.PlayVibration(PresetType::CollectPiece);
        player.PlayVibration(PresetType::Match);
        player.PlayVibration(PresetType::None);
        player.PlayVibration(PresetType::Success);
        // The lines are copied out while the capture still exists, because the checks come after
        // its scope has closed.
        issued = log.lines;
    }

    // None still gets a component and a log line, so four are counted here against three playbacks
    // below. This has to come before the next step, which removes them.
    EXPECT_EQ(GameManager::Instance()->GetGameObject().GetComponents<Vibrate>().size(), 4u);
    EXPECT_EQ(issued, (std::vector<std::string>{"Vibrate: CollectPiece", "Vibrate: Match", "Vibrate: None",
                                                "Vibrate: Success"}));
    ASSERT_EQ(harness.haptics->playbacks.size(), before + 3); // None plays nothing
    EXPECT_EQ(harness.haptics->playbacks[before].pattern,
              (engine::HapticPattern{{0.0f, 0.02f}, {0.2f, 0.2f}}));
    EXPECT_EQ(harness.haptics->playbacks[before + 1].pattern,
              (engine::HapticPattern{{0.0f, 0.05f}, {0.3f, 0.3f}}));
    harness.Step(); // each removes itself at the end of the frame
    EXPECT_TRUE(GameManager::Instance()->GetGameObject().GetComponents<Vibrate>().empty());
}

TEST(HapticPlayer, SwitchedOffCreatesNothingAndLogsNothing) {
    GameHarness harness;
    harness.Step();
    SavedData::Instance().SetHapticOn(false);
    std::vector<std::string> issued;
    const std::size_t before = harness.haptics->playbacks.size();
    {
        LogCapture log;
        GameManager::Instance()->GetHapticPlayer().PlayVibration(PresetType::HeavyImpact);
        issued = log.lines;
    }
    EXPECT_TRUE(issued.empty());
    EXPECT_EQ(harness.haptics->playbacks.size(), before);
    EXPECT_TRUE(GameManager::Instance()->GetGameObject().GetComponents<Vibrate>().empty());
}
