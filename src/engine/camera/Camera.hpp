#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/Ray.hpp"
#include "engine/render/Color.hpp"

#include <glm/glm.hpp>

namespace engine {

// A view of the scene from its object's position: it looks along the object's
// +z, with the object's +y up and +x to the right on the screen. Screen points
// are pixels of the scene's screen, origin at the bottom-left, y up; the z of a
// screen point is its depth in world units along the view direction.
class Camera : public Component {
public:
    // The main camera, the one front ends draw from: the first enabled camera
    // on an active object, depth first over the scene; nullptr when none is.
    static Camera* FindMain(const Scene& _scene);

    bool orthographic = true;
    float orthographicSize = 5.0f; // half the view height in world units
    float fieldOfView = 60.0f;     // vertical, in degrees; perspective only
    float nearClipPlane = 0.3f;    // world units in front of the camera
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // View width over view height, taken from the scene's screen.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // The ray from the near plane through a screen point, with a unit direction.
    Ray ScreenPointToRay(const glm::vec2& _screenPoint) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& _screenPointWithDepth) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& _worldPoint) const;

    // World to view space in the OpenGL convention (right-handed, looking down
    // -z). Since the camera's own frame has +x right and +z forward, this view
    // is a mirror: a renderer sees triangle winding flipped.
    glm::mat4 ViewMatrix() const;
    // View space to OpenGL clip space (depth -1 at the near plane, +1 at far).
    glm::mat4 ProjectionMatrix() const;

private:
    struct Frame {
        glm::vec3 position;
        glm::vec3 right;
        glm::vec3 up;
        glm::vec3 forward;
    };
    Frame ViewFrame() const;
    // Screen pixels to -1..1 across the view.
    glm::vec2 ToNormalized(const glm::vec2& _screenPoint) const;
    // Half the view's width and height at one unit of depth (perspective) or
    // at any depth (orthographic).
    glm::vec2 HalfExtent() const;
};

} // namespace engine
