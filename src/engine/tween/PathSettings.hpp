#pragma once

namespace engine {

enum class PathOrientation { None, AlongPath };

// How a path tween builds its spline and turns the object it moves.
struct PathSettings {
    int resolution = 10;                                 // points computed per segment
    PathOrientation orientation = PathOrientation::None; // AlongPath turns +z along the path, +y up
    float lookAhead = 0.01f;                             // fraction of the path ahead that the object faces
};

} // namespace engine
