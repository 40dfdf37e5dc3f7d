#include "support/GameHarness.hpp"

#include "engine/camera/Camera.hpp"
#include "game/board/BoardData.hpp"
#include "game/core/GameplayCamera.hpp"
#include "game/levels/LevelEvents.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;

TEST(GameplayCamera, FitsTheLevelWidthByTheRoundedAspect) {
    struct Case {
        int width;
        int height;
        float expected;
    };
    // Width 8, minimum height 4: below a rounded 0.56 the width sets the size outright.
    const std::vector<Case> cases{
        {1000, 2000, 8.0f},                 // 0.5
        {554, 1000, 8.0f * 1000 / 554 * 0.5f}, // 0.554 rounds to 0.55
        {555, 1000, 8.0f / 1.11f},          // 0.555 rounds to 0.56
        {1080, 1920, 8.0f / 1.125f},        // 0.5625 rounds to 0.56
    };
    for (const Case& entry : cases) {
        const float aspect = static_cast<float>(entry.width) / static_cast<float>(entry.height);
        EXPECT_NEAR(GameplayCamera::FitOrthographicSize(8.0f, aspect, entry.width, entry.height, 4.0f), entry.expected,
                    1e-4f)
            << entry.width << "x" << entry.height;
    }
    // The minimum height wins on wide screens.
    EXPECT_FLOAT_EQ(GameplayCamera::FitOrthographicSize(8.0f, 0.5625f, 1080, 1920, 16.0f), 8.0f);
    EXPECT_FLOAT_EQ(GameplayCamera::FitOrthographicSize(8.0f, 0.5f, 1000, 2000, 40.0f), 8.0f);
}

TEST(GameplayCamera, FramesEachNewLevelAndARestartUndoesTheShake) {
    HarnessSettings settings;
    settings.screenWidth = 1000;
    settings.screenHeight = 2000;
    auto harness = GameHarness::ForLevel(0, settings);
    GameplayCamera* camera = harness->FindComponent<GameplayCamera>();
    const float width = harness->FindComponent<BoardData>()->cameraWidth;
    EXPECT_FLOAT_EQ(camera->gameplayCamera()->orthographicSize, width * 2000.0f / 1000.0f * 0.5f);

    LevelEvents::Instance().SendOnLevelDie(); // shakes
    harness->Step(5);
    EXPECT_NE(camera->GetTransform().GetPosition(), camera->initialPosition);
    LevelEvents::Instance().SendOnStartLevel(true);
    EXPECT_EQ(camera->GetTransform().GetPosition(), camera->initialPosition);
}
