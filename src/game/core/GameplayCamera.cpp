/*
 * Positions and sizes the game camera and converts between screen and world points. Awake ties it
 * to the level events: a created level resets the position and refits the orthographic size, a
 * lost one starts a shake. Start stores the camera component and the resting position that each
 * refit returns to, so the object must already be placed by then.
 */
#include "game/core/GameplayCamera.hpp"

#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/board/BoardData.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/Level.hpp"
#include "game/levels/LevelEvents.hpp"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Rounds to two decimals, an exact half going to the even neighbour.
double RoundTwoDecimals(double _value) {
    // For example 0.5625 becomes 56.25, then 56, then 0.56.
    return std::nearbyint(_value * 100.0) / 100.0;
}

} // namespace

void GameplayCamera::Awake() {
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &GameplayCamera::OnLevelDie);
    LevelEvents::Instance().onLevelCreated.Subscribe(*this, &GameplayCamera::CalculateCameraAspect2D);
}

// Mirrors Awake, so that the events keep no handler of a destroyed camera.
void GameplayCamera::OnDestroy() {
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &GameplayCamera::OnLevelDie);
    LevelEvents::Instance().onLevelCreated.Unsubscribe(*this, &GameplayCamera::CalculateCameraAspect2D);
}

void GameplayCamera::Start() {
    camera = GetComponent<engine::Camera>();
    initialPosition = GetTransform().GetPosition();
}

CameraShake GameplayCamera::shakeInfo() const {
    return GameSettings::GetDesign().cameraShakeInfo;
}

float GameplayCamera::minHeight() const {
    return GameSettings::GetDesign().cameraMinHight;
}

// The camera stands kDistance back along its own view direction, so it looks at the origin. With
// 58 degrees and 30 units, forward is about (0, -0.85, 0.53) and the position about (0, 25.4,
// -15.9).
void GameplayCamera::Place(engine::Transform& _transform) {
    const float tilt = glm::radians(kTiltDegrees);
    const glm::vec3 forward(0.0f, -std::sin(tilt), std::cos(tilt));
    _transform.SetPosition(-forward * kDistance);
    _transform.SetRotation(engine::LookRotation(forward, {0.0f, 0.0f, 1.0f}));
}

float GameplayCamera::FitOrthographicSize(float _cameraWidth, float _aspect, int _screenWidth,
                                          int _screenHeight, float _cameraMinHeight) {
    const double target = RoundTwoDecimals(0.5625);
    const double aspect = RoundTwoDecimals(static_cast<double>(_aspect));
    // Both branches give half the height at which the level width fills the screen; only the
    // second has a lower bound. Width 10 on 1080x2400 (aspect 0.45) gives 10 * 2400 / 1080 * 0.5,
    // about 11.1. On 1080x1920 both sides round to 0.56, so the second branch runs: 10 / 1.125 is
    // about 8.9, but a minimum height of 20 raises it to 10.
    if (target > aspect) {
        return _cameraWidth * static_cast<float>(_screenHeight) / static_cast<float>(_screenWidth) * 0.5f;
    }
    return std::max(_cameraWidth / (_aspect + _aspect), _cameraMinHeight * 0.5f);
}

void GameplayCamera::CalculateCameraAspect2D() {
    moveTween.Kill(); // a shake still running would move the camera off again
    GetTransform().SetPosition(initialPosition);
    // The board data of the level instance just created under the level root.
    Level* level = GetComponentInParent<Level>();
    BoardData* data = level ? level->GetGameObject().GetComponentInChildren<BoardData>() : nullptr;
    // Without board data or a camera the old size stays, though the position has already been
    // restored.
    if (data == nullptr || camera == nullptr) {
        return;
    }
    const engine::Screen& screen = GetScene().GetScreen();
    camera->orthographicSize = FitOrthographicSize(data->cameraWidth, camera->Aspect(), screen.width,
                                                   screen.height, GameSettings::GetDesign().cameraMinHight);
}

void GameplayCamera::OnLevelDie() {
    // Ends an earlier shake first, so that two never move the camera at the same time.
    moveTween.Kill();
    const CameraShake shake = shakeInfo();
    moveTween =
        engine::TweenManager::Of(GetScene())
            .ShakePosition(GetGameObject(), shake.duration, shake.strength, shake.vibrato, shake.randomness);
}

// The camera pointer is set in Start and used here unchecked, so this and the conversions below
// must not be called earlier.
engine::Ray GameplayCamera::GetRay() const {
    const engine::InputSystem& input = *GetScene().GetService<engine::InputSystem>();
    return camera->ScreenPointToRay(input.PointerPosition());
}

glm::vec3 GameplayCamera::ScreenToWorldPosition() const {
    const engine::InputSystem& input = *GetScene().GetService<engine::InputSystem>();
    const glm::vec2 pointer = input.PointerPosition();
    return camera->ScreenToWorldPoint(
        glm::vec3(pointer.x, pointer.y, std::fabs(GetTransform().GetPosition().z)));
}

glm::vec3 GameplayCamera::WorldToScreenPoint(const glm::vec3& _worldPosition) const {
    return camera->WorldToScreenPoint(_worldPosition);
}

glm::vec3 GameplayCamera::ScreenToWorldPoint(const glm::vec3& _screenPosition) const {
    return camera->ScreenToWorldPoint(_screenPosition);
}

} // namespace game
