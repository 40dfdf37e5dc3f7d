#pragma once

#include "engine/camera/Camera.hpp"
#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/DesignTypes.hpp"

#include <glm/vec3.hpp>

namespace game {

// The orthographic game camera: frames every new level so its camera width
// fills the screen, shakes on a loss and gives the finger's ray.
class GameplayCamera : public engine::Component {
public:
    engine::Camera* gameplayCamera() const { return camera; }
    glm::vec3 initialPosition{0.0f};

    CameraShake shakeInfo() const;
    float minHeight() const;

    void CalculateCameraAspect2D();
    void OnLevelDie();

    engine::Ray GetRay() const;
    glm::vec3 ScreenToWorldPosition() const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& _worldPosition) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& _screenPosition) const;

    // Where the game camera stands: tilted toward the far side of the board,
    // as a player sees a game on a table, aimed at the ground's origin from
    // far enough that every finger ray reaches the board.
    static constexpr float kTiltDegrees = 58.0f; // down from the horizon
    static constexpr float kDistance = 30.0f;    // from the aimed-at point
    static void Place(engine::Transform& _transform);

    // The orthographic size for a level width on a screen; the rounding of the
    // aspect decides between fitting the width and keeping a minimum height.
    static float FitOrthographicSize(float _cameraWidth, float _aspect, int _screenWidth, int _screenHeight,
                                     float _cameraMinHeight);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Camera* camera = nullptr; // on this object
    engine::Tween moveTween;
};

} // namespace game
