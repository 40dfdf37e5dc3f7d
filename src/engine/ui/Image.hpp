#pragma once

#include "engine/ui/Graphic.hpp"

#include <string>

namespace engine {

// A rectangle in a plain colour or a picture from the assets, with rounded
// corners; the colour tints the picture.
class Image : public Graphic {
public:
    std::string texture;       // asset name of a PNG below the assets folder ("Textures/Coin"); empty: plain
    float cornerRadius = 0.0f; // canvas units; half the shorter side makes a circle or a pill
};

} // namespace engine
