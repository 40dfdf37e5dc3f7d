#pragma once

#include "engine/render/Color.hpp"

#include <string>

namespace engine {

// How a surface looks. Renderers hold materials through shared pointers, so
// one material can be shared by many renderers; copying a Material makes an
// independent one.
struct Material {
    std::string name;
    Color color{1.0f};
};

} // namespace engine
