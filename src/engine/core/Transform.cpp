/*
 * Derives world placement by walking up the parents on each call, with nothing cached; a root's
 * local values are its world values. The world setters convert the wanted value into the parent's
 * space, store it as the local one and raise the version. Points pass through full matrices, while
 * rotation and scale are combined separately along the chain.
 */
#include "engine/core/Transform.hpp"

#include "engine/core/GameObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

namespace {
const Transform* ParentTransform(const GameObject& _object) {
    const GameObject* parent = _object.GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}
} // namespace

// Scales first, then turns, then moves: with scale 2, no rotation and position (5, 0, 0), the
// point (1, 0, 0) maps to (7, 0, 0).
glm::mat4 Transform::GetLocalMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), localPosition);
    matrix *= glm::mat4_cast(localRotation);
    return glm::scale(matrix, localScale);
}

glm::mat4 Transform::GetLocalToWorldMatrix() const {
    const Transform* parent = ParentTransform(owner);
    return parent ? parent->GetLocalToWorldMatrix() * GetLocalMatrix() : GetLocalMatrix();
}

glm::mat4 Transform::GetWorldToLocalMatrix() const {
    // Needs a nonzero scale on each axis here and in the parents, as a flattened matrix has no
    // inverse. SetPosition on a child depends on this too.
    return glm::inverse(GetLocalToWorldMatrix());
}

glm::vec3 Transform::GetPosition() const {
    const Transform* parent = ParentTransform(owner);
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& _position) {
    const Transform* parent = ParentTransform(owner);
    localPosition = parent ? parent->InverseTransformPoint(_position) : _position;
    ++version;
}

glm::quat Transform::GetRotation() const {
    const Transform* parent = ParentTransform(owner);
    return parent ? parent->GetRotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& _rotation) {
    const Transform* parent = ParentTransform(owner);
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products depend on their order.
    localRotation = parent ? glm::inverse(parent->GetRotation()) * _rotation : _rotation;
    ++version;
}

glm::vec3 Transform::GetLossyScale() const {
    const Transform* parent = ParentTransform(owner);
    // Multiplies axis by axis and ignores rotation, so it is only approximate when a turned child
    // sits under an unevenly scaled parent.
    return parent ? parent->GetLossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& _point) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(_point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& _point) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(_point, 1.0f));
}

glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Transform::Right() const {
    return GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

void Transform::LookAt(const glm::vec3& _target, const glm::vec3& _up) {
    glm::vec3 direction = _target - GetPosition();
    // Closer than about 1e-6 units there is no usable direction to normalize, so the rotation
    // stays as it was.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    SetRotation(LookRotation(direction, _up));
}

glm::quat LookRotation(const glm::vec3& _forward, const glm::vec3& _up) {
    glm::vec3 forward = glm::normalize(_forward);
    glm::vec3 right = glm::cross(_up, forward);
    // For forward (0, 1, 0) and the same up, the first choice below gives right (0, 0, 1), and up
    // then becomes (1, 0, 0).
    if (glm::dot(right, right) < 1e-12f) {
        // Looking straight along the up axis: pick any right vector.
        right = std::abs(forward.x) < 0.9f ? glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), forward)
                                           : glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), forward);
    }
    right = glm::normalize(right);
    // Recomputed from the other two axes, so the basis is perpendicular even when _up is tilted
    // towards forward.
    glm::vec3 up = glm::cross(forward, right);
    glm::mat3 basis(right, up, forward); // columns: x, y, z axes
    return glm::normalize(glm::quat_cast(basis));
}

} // namespace engine
