#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Color.hpp"

#include <string>

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A line of text placed in the world at its object. Unless it faces the
// camera, it lies in the object's x-y plane, read from the object's -z side
// (the side a camera looking along +z sees), and the object's +x runs along
// the text. Its size follows the object's scale too.
class WorldText : public Component {
public:
    WorldText() = default;
    explicit WorldText(std::string _text) : text(std::move(_text)) {}

    std::string text;
    Color color{1.0f};
    float fontSize = 1.0f;                           // line height, world units
    TextAlignment alignment = TextAlignment::Center; // about the object's origin
    bool facingCamera = false;
    bool visible = true;
};

} // namespace engine
