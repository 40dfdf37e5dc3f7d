#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Color.hpp"

namespace engine {

// Something an interface object draws: an image or a label. Its colour's
// alpha fades it; a raycast target takes touches over its rectangle.
class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;

    float GetAlpha() const { return color.w; }
    void SetAlpha(float _alpha) { color.w = _alpha; }
};

} // namespace engine
