#pragma once

#include "engine/camera/Camera.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

// Capture aid: zooms the main camera to a chosen orthographic size when the
// space key goes down, or when ZoomOut is called. A zoom already running is
// left to run beside the new one.
class AdCamera : public engine::Component {
public:
    float targetOrthographicSize = 5.0f;
    float zoomDuration = 1.0f;              // seconds
    engine::Ref<engine::Camera> mainCamera; // taken when the component starts

    // Tweens the main camera's size to targetOrthographicSize over
    // zoomDuration with the default ease; nothing without a camera.
    void ZoomOut();

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
