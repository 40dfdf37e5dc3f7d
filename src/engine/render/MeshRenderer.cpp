/*
 * Keeps a renderer's material non-null and gives it a private copy on demand. SetMaterial stores a
 * shared material and clears the ownership flag; the next GetMaterial then clones it once and
 * returns that clone until SetMaterial runs again.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

MeshRenderer::MeshRenderer() : MeshRenderer(PrimitiveShape::Cube) {}

MeshRenderer::MeshRenderer(PrimitiveShape _shape, std::shared_ptr<Material> _material) : shape(_shape) {
    SetMaterial(std::move(_material));
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    if (!isOwnMaterial) {
        // Pointers handed out earlier by GetSharedMaterial stay on the old material, so fetch it
        // again after this.
        auto own = std::make_shared<Material>(*material);
        own->name += " (Instance)";
        material = std::move(own);
        isOwnMaterial = true;
    }
    return material;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> _material) {
    material =
        _material ? std::move(_material) : std::make_shared<Material>(Material{"Default", Color(1.0f)});
    isOwnMaterial = false;
}

glm::mat4 MeshRenderer::MeshToWorldMatrix() const {
    const glm::mat4 mesh = glm::scale(glm::translate(glm::mat4(1.0f), meshOffset), meshScale);
    return GetTransform().GetLocalToWorldMatrix() * mesh;
}

} // namespace engine
