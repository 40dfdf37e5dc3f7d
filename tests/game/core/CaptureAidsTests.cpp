/*
 * Checks the camera zoom, the frame-time label and the hand cursor in small bare scenes instead of
 * a full level. A headless driver steps each scene by fixed frame times, which makes tween
 * progress and smoothed values predictable. Results are read back from the services the aids write
 * to: the camera's size, the tween manager, the screen labels and the input system's cursor. The
 * aids do their set-up in the first stepped frame, so a scene has to be stepped once before they
 * act.
 */
#include "engine/camera/Camera.hpp"
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInputSource.hpp"
#include "engine/render/ScreenLabels.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/core/AdCamera.hpp"
#include "game/core/CaptureAids.hpp"
#include "game/core/CursorManager.hpp"
#include "game/core/FPSCounter.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// A scene with a main camera, scripted keys and tweens, as the aids expect.
struct ZoomScene {
    // Declared before the driver that is bound to it, and so destroyed after it. The raw pointers
    // below are borrowed from objects the scene holds.
    Scene scene;
    HeadlessDriver driver{scene};
    ScriptedInputSource* keys = nullptr;
    Camera* camera = nullptr;
    game::AdCamera* zoom = nullptr;

    ZoomScene() {
        // The source is handed over to the input system; the reference it returns lets the tests
        // go on pushing keys.
        keys = &scene.AddService<InputSystem>().SetSource(std::make_unique<ScriptedInputSource>());
        TweenManager::Of(scene);
        camera = &scene.CreateObject("GameplayCamera").AddComponent<Camera>();
        camera->orthographicSize = 8.0f;
        zoom = &scene.CreateObject("CaptureAids").AddComponent<game::AdCamera>();
        driver.StepFrame(); // the aid starts and takes the camera
    }

    // Takes one frame for the press. The release is only queued and is handled in the next frame
    // stepped, so a later call counts as a new press.
    void PressSpace() {
        keys->Push(InputEvent::KeyDown(Key::Space));
        driver.StepFrame();
        keys->Push(InputEvent::KeyUp(Key::Space));
    }
};

} // namespace

TEST(AdCamera, SpaceZoomsTheMainCameraToSizeFiveInOneSecond) {
    ZoomScene zoom;
    EXPECT_EQ(zoom.zoom->mainCamera.Get(), zoom.camera);

    zoom.PressSpace();
    EXPECT_FLOAT_EQ(zoom.camera->orthographicSize, 8.0f); // a tween moves from the next frame on
    zoom.driver.StepSeconds(0.5f);
    EXPECT_LT(zoom.camera->orthographicSize, 8.0f);
    EXPECT_GT(zoom.camera->orthographicSize, 5.0f);
    zoom.driver.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(zoom.camera->orthographicSize, 5.0f);
    // A finished tween leaves the manager; it doesn't stay on as an idle entry.
    EXPECT_EQ(TweenManager::Of(zoom.scene).GetActiveCount(), 0u);
}

// The second press comes half a second into the first zoom and doesn't replace it, so both write
// the same camera size until the first one ends.
TEST(AdCamera, ASecondPressStartsASecondZoomBesideTheRunningOne) {
    ZoomScene zoom;
    zoom.PressSpace();
    zoom.driver.StepSeconds(0.5f);
    zoom.PressSpace();
    EXPECT_EQ(TweenManager::Of(zoom.scene).GetActiveCount(), 2u);

    // The first zoom has ended; the second, a second long, still runs.
    zoom.driver.StepSeconds(0.5f);
    EXPECT_EQ(TweenManager::Of(zoom.scene).GetActiveCount(), 1u);
    // The first zoom has already reached 5, so a larger size shows that the second zoom's value is
    // the one that stands.
    EXPECT_GT(zoom.camera->orthographicSize, 5.0f);
    zoom.driver.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(zoom.camera->orthographicSize, 5.0f);

    // ZoomOut starts one too, without a key.
    zoom.zoom->targetOrthographicSize = 7.0f;
    // The new target of 7 is above the current 5: the same call can enlarge the size as well as
    // shrink it.
    zoom.zoom->ZoomOut();
    zoom.driver.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(zoom.camera->orthographicSize, 7.0f);
}

TEST(FPSCounter, SettlesOnTheFrameTimeOfASteadySixtyFramesASecond) {
    Scene scene;
    HeadlessDriver driver(scene, 1.0f / 60.0f, 1080, 2000);
    scene.GetTime().timeScale = 0.0f; // a pausing popup: the counter reads real time
    auto& counter = scene.CreateObject("CaptureAids").AddComponent<game::FPSCounter>();
    EXPECT_FLOAT_EQ(counter.deltaTime, 0.0f);

    // Each frame leaves nine tenths of the gap, and 0.9 to the power of 200 is about 7e-10, so
    // what remains is far below the tolerance.
    driver.StepFrames(200);
    EXPECT_NEAR(counter.deltaTime, 1.0f / 60.0f, 1e-6f);
    const std::vector<ScreenLabel>& labels = ScreenLabels::Of(scene).GetLabels();
    ASSERT_EQ(labels.size(), 1u); // one a frame: the list starts empty every frame
    const ScreenLabel& label = labels.front();
    EXPECT_EQ(label.text, "16.7 ms (60 fps)");
    EXPECT_EQ(label.position, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(label.size, glm::vec2(1080.0f, 40.0f));
    EXPECT_EQ(label.fontSize, 40);
    EXPECT_EQ(label.color, Color(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(label.alignment, TextAlignment::Left);
}

TEST(FPSCounter, ClosesATenthOfTheGapEachFrame) {
    Scene scene;
    HeadlessDriver driver(scene, 0.1f);
    auto& counter = scene.CreateObject("CaptureAids").AddComponent<game::FPSCounter>();
    driver.StepFrame();
    // From 0 towards 0.1: 0 + 0.1 * 0.1 = 0.01, then 0.01 + 0.1 * 0.09 = 0.019.
    EXPECT_FLOAT_EQ(counter.deltaTime, 0.01f);
    driver.StepFrame();
    EXPECT_FLOAT_EQ(counter.deltaTime, 0.019f);
    EXPECT_EQ(game::FPSCounter::FormatLabel(0.02f), "20.0 ms (50 fps)");
}

TEST(FPSCounter, RoundsHalvesAwayFromZeroInTheLabelOfTheLoop) {
    Scene scene;
    HeadlessDriver driver(scene, 0.03125f);
    auto& counter = scene.CreateObject("CaptureAids").AddComponent<game::FPSCounter>();
    // 1/32 is exact in binary, so 31.25 is a true tie: rounding half to even would print 31.2.
    // Starting at the frame time leaves no gap to close, so the value stays exact through the
    // step.
    counter.deltaTime = 0.03125f; // already settled: 31.25 ms, 32 fps
    driver.StepFrame();
    ASSERT_EQ(ScreenLabels::Of(scene).GetLabels().size(), 1u);
    EXPECT_EQ(ScreenLabels::Of(scene).GetLabels().front().text, "31.3 ms (32 fps)");
}

TEST(FPSCounter, LabelUsesTheRegionalDecimalSeparatorAndRoundsHalvesAwayFromZero) {
    // Both numbers in the label are rounded. 0.4 s gives 2.5 fps, shown as 3, and 0.00125 s gives
    // 1.25 ms, shown as 1.3. A zero frame time shows the infinity sign for the rate.
    const struct {
        float deltaTime;
        const char* locale;
        const char* text;
    } cases[] = {
        {0.03125f, "C", "31.3 ms (32 fps)"},
        {0.03125f, "de_DE.UTF-8", "31,3 ms (32 fps)"},
        {1.0f / 60.0f, "de_DE.UTF-8", "16,7 ms (60 fps)"},
        {0.4f, "C", "400.0 ms (3 fps)"}, // 2.5 fps
        {0.00125f, "C", "1.3 ms (800 fps)"},
        {0.09999f, "C", "100.0 ms (10 fps)"}, // the carry reaches a new digit
        {0.0f, "C", "0.0 ms (\u221e fps)"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(game::FPSCounter::FormatLabel(entry.deltaTime, entry.locale), entry.text)
            << entry.deltaTime << " s, " << entry.locale;
    }
}

TEST(CursorManager, ShowsTheHandDrawnByTheEngineWhenItStartsThenSaysHere) {
    LogCapture log;
    Scene scene;
    HeadlessDriver driver(scene);
    InputSystem& input = scene.AddService<InputSystem>();
    game::CaptureAids::Place(scene);
    auto* cursor = scene.FindComponent<game::CursorManager>();
    ASSERT_NE(cursor, nullptr);
    // Placing the aids sets no cursor yet; that waits for the first frame.
    EXPECT_FALSE(input.GetCursor().has_value());

    driver.StepFrame();
    ASSERT_TRUE(input.GetCursor().has_value());
    EXPECT_EQ(input.GetCursor()->texture, game::CaptureAids::kHandCursorTexture);
    EXPECT_EQ(input.GetCursor()->hotSpot, cursor->hotSpot);
    EXPECT_EQ(input.GetCursor()->mode, CursorMode::ForceSoftware);
    EXPECT_EQ(log.lines, std::vector<std::string>{"HERE"});

    cursor->ChangeCursor("Textures/Other");
    EXPECT_EQ(input.GetCursor()->texture, "Textures/Other");
    // Only the start-up cursor forces software drawing. A change switches to Auto, and the reset
    // below brings back the hand texture but not the first mode.
    EXPECT_EQ(input.GetCursor()->mode, CursorMode::Auto);
    cursor->ResetCursor();
    EXPECT_EQ(input.GetCursor()->texture, game::CaptureAids::kHandCursorTexture);
    EXPECT_EQ(input.GetCursor()->mode, CursorMode::Auto);
}
