#pragma once

#include "engine/core/Component.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class RectTransform;

// How a canvas scales its reference resolution to the screen.
enum class ScreenMatchMode {
    MatchWidthOrHeight, // between the two ratios, by matchWidthOrHeight (0 width, 1 height), in log space
    Expand,             // the smaller ratio: the whole reference rectangle always fits the screen
};

// One laid-out interface object, as the renderer and the hit test see it.
struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    glm::mat4 world{1.0f}; // own units to screen pixels
    glm::vec2 size{0.0f};  // own units
    glm::vec2 pivot{0.5f};
    float alpha = 1.0f; // product of the canvas groups above and on it
    bool blocksRaycasts = true;
    bool isDisabledLook = false; // under or on a button that is not interactable
};

// The root of an interface tree drawn over the scene. It sizes its own
// rectangle to the screen divided by the scale factor and places it over the
// screen, so the world position of every object below is in screen pixels
// (origin bottom-left, y up) and canvas units are reference pixels.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0; // canvases are drawn in this order, lower first

    // Screen pixels per canvas unit for the scene's current screen.
    float GetScaleFactor() const;
    glm::vec2 ScreenToCanvasPoint(const glm::vec2& _screenPoint) const;
    glm::vec2 CanvasToScreenPoint(const glm::vec2& _canvasPoint) const;

    // Fits the root to the screen, keeps every anchored position, and lists
    // the active objects with a rectangle in draw order (parents before
    // children, siblings in order).
    void Layout(std::vector<UiNode>& _nodes);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitToScreen();
    void Collect(GameObject& _object, const glm::mat4& _parentWorld, float _alpha, bool _blocks,
                 bool _disabled, std::vector<UiNode>& _nodes, bool _isRoot);
};

} // namespace engine
