#pragma once

#include "engine/ui/Graphic.hpp"

#include <string>
#include <utility>

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// A text in the game's font, placed in its rectangle; lines break at '\n'.
class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f; // canvas units, about a capital letter plus ascender
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    float outline = 0.0f; // canvas units of a ring around the glyphs; 0 for none
    Color outlineColor{0.08f, 0.07f, 0.10f, 1.0f};
    bool shadow = false; // a dark copy a little below and to the right
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.45f};

    const std::string& GetText() const { return text; }
    void SetText(std::string _text) { text = std::move(_text); }
};

} // namespace engine
