#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class GameObject;

// Placement of a game object relative to its parent. World values are
// derived on request from the chain of parents.
class Transform {
public:
    explicit Transform(GameObject& _owner) : owner(_owner) {}

    glm::vec3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& _position) {
        localPosition = _position;
        ++version;
    }
    glm::quat GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& _rotation) {
        localRotation = _rotation;
        ++version;
    }
    glm::vec3 GetLocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& _scale) {
        localScale = _scale;
        ++version;
    }

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& _position);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& _rotation);
    glm::vec3 GetLossyScale() const;

    glm::mat4 GetLocalMatrix() const;
    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& _point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& _point) const;

    glm::vec3 Forward() const; // +z of the object in world space
    glm::vec3 Up() const;      // +y
    glm::vec3 Right() const;   // +x

    // Turns the object so its +z points at _target, keeping +y up.
    void LookAt(const glm::vec3& _target, const glm::vec3& _up = glm::vec3(0.0f, 1.0f, 0.0f));

    GameObject& GetGameObject() const { return owner; }

    // Changes with every change of the local placement and of the parent, so
    // a value derived from the chain of parents can tell when it is stale.
    std::uint32_t GetVersion() const { return version; }
    void MarkChanged() { ++version; }

private:
    GameObject& owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    std::uint32_t version = 0;
};

// Rotation whose +z points along _forward with +y as close to _up as possible.
glm::quat LookRotation(const glm::vec3& _forward, const glm::vec3& _up = glm::vec3(0.0f, 1.0f, 0.0f));

} // namespace engine
