#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"

#include <vector>

namespace game {

// A hit filter that blocks touches everywhere on its element except inside
// its holes, where they reach whatever lies below (the board, say).
class InfoOverlay : public engine::Component, public engine::RaycastFilter {
public:
    std::vector<engine::Ref<engine::RectTransform>> holes;

    bool IsRaycastLocationValid(const glm::vec2& _screenPoint,
                                const engine::Camera* _eventCamera) const override;
};

} // namespace game
