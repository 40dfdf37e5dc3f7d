#pragma once

#include "engine/core/SceneService.hpp"
#include "engine/render/Color.hpp"
#include "engine/render/WorldText.hpp"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {

// One line of text drawn over the picture for a single frame. Its rectangle is
// in screen pixels measured from the top-left corner, y down, as interface
// layouts are; the text sits at the rectangle's top, aligned within its width.
struct ScreenLabel {
    std::string text;
    glm::vec2 position{0.0f}; // top-left corner of the rectangle
    glm::vec2 size{0.0f};
    int fontSize = 16; // pixels
    Color color{1.0f};
    TextAlignment alignment = TextAlignment::Left;
};

// Immediate-mode labels: components add them during the frame (Update or
// LateUpdate) and the front end draws what is there after the step. The list
// empties at the start of every frame, so a label shows only while someone
// keeps adding it.
class ScreenLabels : public SceneService {
public:
    // The scene's labels, added on first use.
    static ScreenLabels& Of(Scene& _scene);

    void Add(ScreenLabel _label) { labels.push_back(std::move(_label)); }
    const std::vector<ScreenLabel>& GetLabels() const { return labels; }

    void OnFramePhase(Scene& _scene, FramePhase _phase) override;

private:
    std::vector<ScreenLabel> labels;
};

} // namespace engine
