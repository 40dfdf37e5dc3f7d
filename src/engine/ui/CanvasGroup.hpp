#pragma once

#include "engine/core/Component.hpp"

namespace engine {

// Fades and switches off a whole subtree: its alpha multiplies every graphic
// below, and a group that is not interactable or does not block raycasts
// makes its buttons inert or lets touches through.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine
