#pragma once

namespace engine {
class TemplateLibrary;
}

namespace game {

// The world steps of the tutorials, built in code and registered under the
// names the design's tutorial entries use: the drag on the first level, the
// goal, the dock and the hidden characters.
class TutorialTemplates {
public:
    static void Register(engine::TemplateLibrary& _library);
};

} // namespace game
