/*
 * Finds the main camera once at start and tweens its orthographic size on a key press or a direct
 * call.
 */
#include "game/core/AdCamera.hpp"

#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

void AdCamera::Start() {
    // A main camera that appears later is not picked up, and ZoomOut then does nothing.
    if (engine::Camera* camera = engine::Camera::FindMain(GetScene())) {
        mainCamera = engine::Ref<engine::Camera>(*camera);
    }
}

void AdCamera::Update() {
    // Without an input service the key is ignored, but ZoomOut can still be called.
    const engine::InputSystem* input = GetScene().GetService<engine::InputSystem>();
    if (input != nullptr && input->GetKeyDown(engine::Key::Space)) {
        ZoomOut();
    }
}

void AdCamera::ZoomOut() {
    engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) {
        return;
    }
    engine::TweenManager::Of(GetScene())
        .To<float>(
            *camera, [camera] { return camera->orthographicSize; },
            [camera](const float& _size) { camera->orthographicSize = _size; }, targetOrthographicSize,
            zoomDuration);
}

} // namespace game
