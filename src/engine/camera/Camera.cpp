/*
 * Converts between screen pixels and world space, and builds the view and projection matrices,
 * from the object's transform, the lens fields and the scene's screen. ToNormalized brings pixels
 * to -1..1, HalfExtent scales that to world units, and the result is laid along the axes from
 * ViewFrame; WorldToScreenPoint goes the same way backwards. This code stores no results, so a
 * moved object or a resized screen counts from the next call.
 */
#include "engine/camera/Camera.hpp"

#include "engine/core/Scene.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Camera* Camera::FindMain(const Scene& _scene) {
    for (Camera* camera : _scene.FindComponents<Camera>()) {
        if (camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

float Camera::Aspect() const {
    return GetScene().GetScreen().Aspect();
}

int Camera::PixelWidth() const {
    return GetScene().GetScreen().width;
}

int Camera::PixelHeight() const {
    return GetScene().GetScreen().height;
}

Camera::Frame Camera::ViewFrame() const {
    const Transform& transform = GetTransform();
    const glm::quat rotation = transform.GetRotation();
    return Frame{transform.GetPosition(), rotation * glm::vec3(1.0f, 0.0f, 0.0f),
                 rotation * glm::vec3(0.0f, 1.0f, 0.0f), rotation * glm::vec3(0.0f, 0.0f, 1.0f)};
}

glm::vec2 Camera::ToNormalized(const glm::vec2& _screenPoint) const {
    // At least one pixel, so a screen without a size does not divide by zero. On a width of 800, x
    // = 600 gives 600 / 800 * 2 - 1 = 0.5, halfway from the centre to the right edge.
    const float width = static_cast<float>(std::max(1, PixelWidth()));
    const float height = static_cast<float>(std::max(1, PixelHeight()));
    return glm::vec2(_screenPoint.x / width * 2.0f - 1.0f, _screenPoint.y / height * 2.0f - 1.0f);
}

glm::vec2 Camera::HalfExtent() const {
    // In perspective this is the half height at depth 1: a field of view of 60 gives tan(30
    // degrees), about 0.577, and a point at depth 10 needs ten times that.
    const float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return glm::vec2(halfHeight * Aspect(), halfHeight);
}

Ray Camera::ScreenPointToRay(const glm::vec2& _screenPoint) const {
    const Frame frame = ViewFrame();
    const glm::vec2 offset = ToNormalized(_screenPoint) * HalfExtent();
    if (orthographic) {
        const glm::vec3 origin =
            frame.position + frame.right * offset.x + frame.up * offset.y + frame.forward * nearClipPlane;
        return Ray{origin, frame.forward};
    }
    const glm::vec3 direction = glm::normalize(frame.forward + frame.right * offset.x + frame.up * offset.y);
    // A slanted ray travels further than nearClipPlane to reach the near plane, so the distance is
    // divided by the cosine to forward: at a cosine of 0.5, a near plane at 0.3 is met after 0.6.
    return Ray{frame.position + direction * (nearClipPlane / glm::dot(direction, frame.forward)), direction};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& _screenPointWithDepth) const {
    const Frame frame = ViewFrame();
    const float depth = _screenPointWithDepth.z;
    glm::vec2 offset = ToNormalized(glm::vec2(_screenPointWithDepth)) * HalfExtent();
    if (!orthographic) {
        offset *= depth;
    }
    return frame.position + frame.right * offset.x + frame.up * offset.y + frame.forward * depth;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& _worldPoint) const {
    const Frame frame = ViewFrame();
    const glm::vec3 relative = _worldPoint - frame.position;
    const float depth = glm::dot(relative, frame.forward);
    glm::vec2 offset(glm::dot(relative, frame.right), glm::dot(relative, frame.up));
    if (!orthographic) {
        // Undoes the widening of the view with depth. A point behind the camera has a negative
        // depth, which mirrors its x and y; the returned z tells such points apart.
        offset /= depth;
    }
    const glm::vec2 normalized = offset / HalfExtent();
    return glm::vec3((normalized.x + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
                     (normalized.y + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), depth);
}

glm::mat4 Camera::ViewMatrix() const {
    const Frame frame = ViewFrame();
    glm::mat4 view(1.0f); // column-major: view[column][row]
    // The axes are perpendicular unit vectors, so using them as rows inverts the camera's
    // rotation, and the last column then brings its position to the origin. Forward is negated to
    // put what lies ahead at negative z: with an unrotated camera at z = -10, the world origin
    // lands at view z = -10.
    const glm::vec3 rows[3] = {frame.right, frame.up, -frame.forward};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            view[column][row] = rows[row][column];
        }
        view[3][row] = -glm::dot(rows[row], frame.position);
    }
    return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const glm::vec2 half = HalfExtent();
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

} // namespace engine
