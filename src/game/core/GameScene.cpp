#include "game/core/GameScene.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayCamera.hpp"
#include "game/core/InputChecker.hpp"
#include "game/levels/Level.hpp"
#include "game/levels/LevelLoader.hpp"
#include "game/ui/core/UIManager.hpp"

#include <glm/gtc/quaternion.hpp>

namespace game {

void GameScene::Build(engine::Scene& _scene) {
    _scene.CreateObject("GameManager").AddComponent<GameManager>();

    engine::GameObject& levelRoot = _scene.CreateObject("LevelRoot");
    levelRoot.AddComponent<LevelLoader>();
    levelRoot.AddComponent<Level>();

    // Looks straight down on the ground plane with +z up the screen.
    engine::GameObject& cameraObject = _scene.CreateObject("GameplayCamera", &levelRoot);
    cameraObject.GetTransform().SetPosition({0.0f, 30.0f, 0.0f});
    cameraObject.GetTransform().SetRotation(engine::LookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;
    camera.backgroundColor = {0.42f, 0.53f, 0.62f, 1.0f}; // light enough for the dark frame-time label
    cameraObject.AddComponent<GameplayCamera>();

    // Screens are drawn over the board, laid out for a portrait phone; the
    // whole reference rectangle always fits, from 9:21 phones to landscape windows.
    engine::GameObject& interfaceRoot = _scene.CreateObject("InterfaceRoot");
    engine::Canvas& canvas = interfaceRoot.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    interfaceRoot.AddComponent<UIManager>();
    _scene.CreateObject("InputChecker").AddComponent<InputChecker>();
}

} // namespace game
