#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/PrimitiveShape.hpp"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

// Draws a built-in mesh at its object, with a material. It is drawn while its
// object is active, the component enabled and `visible` set.
// Materials: GetSharedMaterial() is the material as assigned, possibly shared
// with other renderers; GetMaterial() gives this renderer its own copy on first
// access (and after every SetMaterial), so changing it touches no one else.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    explicit MeshRenderer(PrimitiveShape _shape, std::shared_ptr<Material> _material = nullptr);

    PrimitiveShape shape = PrimitiveShape::Cube;
    glm::vec3 meshOffset{0.0f}; // local, before the object's transform
    glm::vec3 meshScale{1.0f};
    bool visible = true;

    std::shared_ptr<Material> GetSharedMaterial() const { return material; }
    std::shared_ptr<Material> GetMaterial();
    // A null material stands for a fresh default one.
    void SetMaterial(std::shared_ptr<Material> _material);
    bool HasOwnMaterial() const { return isOwnMaterial; }

    // Mesh space to world space: offset and mesh scale, then the object.
    glm::mat4 MeshToWorldMatrix() const;

private:
    std::shared_ptr<Material> material; // never null
    bool isOwnMaterial = false;
};

} // namespace engine
