#include "support/GameHarness.hpp"

#include "engine/camera/Camera.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/Cell.hpp"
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
        {1000, 2000, 8.0f},                    // 0.5
        {554, 1000, 8.0f * 1000 / 554 * 0.5f}, // 0.554 rounds to 0.55
        {555, 1000, 8.0f / 1.11f},             // 0.555 rounds to 0.56
        {1080, 1920, 8.0f / 1.125f},           // 0.5625 rounds to 0.56
    };
    for (const Case& entry : cases) {
        const float aspect = static_cast<float>(entry.width) / static_cast<float>(entry.height);
        EXPECT_NEAR(GameplayCamera::FitOrthographicSize(8.0f, aspect, entry.width, entry.height, 4.0f),
                    entry.expected, 1e-4f)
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

// The restart comes while the shake still runs: the framing stops it, so the
// camera stays where it was placed for the rest of the shake's time and after.
TEST(GameplayCamera, ARestartDuringAShakeEndsAtTheInitialPosition) {
    auto harness = GameHarness::ForLevel(0);
    GameplayCamera* camera = harness->FindComponent<GameplayCamera>();
    const float duration = camera->shakeInfo().duration;
    ASSERT_GT(duration, 0.1f);

    LevelEvents::Instance().SendOnLevelDie();
    harness->Step(3);
    ASSERT_NE(camera->GetTransform().GetPosition(), camera->initialPosition);
    LevelEvents::Instance().SendOnStartLevel(true);
    const int frames = static_cast<int>(duration * 60.0f) + 10;
    for (int frame = 0; frame < frames; ++frame) {
        harness->Step(1);
        ASSERT_EQ(camera->GetTransform().GetPosition(), camera->initialPosition) << "frame " << frame;
    }
}

// The tilted view keeps the width framing and the finger's aim: every cell's
// centre, seen on the screen and cast back, lands on that cell.
TEST(GameplayCamera, LooksAtTheBoardFromThePlayersSideWithExactRays) {
    auto harness = GameHarness::ForLevel(0);
    GameplayCamera* camera = harness->FindComponent<GameplayCamera>();
    const glm::vec3 forward = camera->GetTransform().Forward();
    EXPECT_LT(forward.y, -0.5f); // looks down
    EXPECT_GT(forward.z, 0.3f);  // toward the far side
    EXPECT_NEAR(camera->GetTransform().Right().x, 1.0f, 1e-5f);

    engine::Camera& view = *camera->gameplayCamera();
    const std::vector<Cell*> cells = harness->Scene().FindComponents<Cell>();
    ASSERT_FALSE(cells.empty());
    for (const Cell* cell : cells) {
        const std::string& name = cell->GetGameObject().GetName();
        const glm::vec3 centre = cell->GetTransform().GetPosition();
        const glm::vec3 screen = view.WorldToScreenPoint(centre);
        const engine::Ray ray = view.ScreenPointToRay(glm::vec2(screen));
        const float along = (centre.y - ray.origin.y) / ray.direction.y;
        const glm::vec3 ground = ray.origin + ray.direction * along;
        EXPECT_NEAR(ground.x, centre.x, 1e-3f) << name;
        EXPECT_NEAR(ground.z, centre.z, 1e-3f) << name;
        EXPECT_LT(along, 100.0f);
    }
}
