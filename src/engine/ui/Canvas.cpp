/*
 * Fits a root rectangle to the screen and flattens the objects below it into nodes with finished
 * matrices, opacity and touch flags. Layout fits the root first, because the sizes and matrices
 * that Collect gathers derive from it. Collect passes inherited state down by value, so one branch
 * can't affect its siblings. While enabled, the canvas is registered with the scene's event
 * system, which calls Layout for frames and hit tests.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::GetScaleFactor() const {
    const Screen& screen = GetScene().GetScreen();
    // The floor of one keeps both ratios above zero, so the logarithms and the divisions by the
    // scale stay finite.
    const float width = static_cast<float>(std::max(1, screen.width));
    const float height = static_cast<float>(std::max(1, screen.height));
    const float byWidth = width / std::max(1.0f, referenceResolution.x);
    const float byHeight = height / std::max(1.0f, referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return std::min(byWidth, byHeight);
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Averages in log space: with ratios 2 and 1 and a match of 0.5 the result is about 1.41, not
    // 1.5.
    return std::exp2(std::log2(byWidth) * (1.0f - match) + std::log2(byHeight) * match);
}

glm::vec2 Canvas::ScreenToCanvasPoint(const glm::vec2& _screenPoint) const {
    return _screenPoint / GetScaleFactor();
}

glm::vec2 Canvas::CanvasToScreenPoint(const glm::vec2& _canvasPoint) const {
    return _canvasPoint * GetScaleFactor();
}

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        GetGameObject().AddComponent<RectTransform>();
    }
    FitToScreen();
}

void Canvas::OnEnable() {
    EventSystem::Of(GetScene()).Register(*this);
}

void Canvas::OnDisable() {
    EventSystem::Of(GetScene()).Unregister(*this);
}

void Canvas::FitToScreen() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const Screen& screen = GetScene().GetScreen();
    const float scale = GetScaleFactor();
    const glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
    // With both anchors equal, the size delta is the whole size. A 540x1200 screen at scale 0.5
    // gives 1080x2400 units.
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->SetPivot(glm::vec2(0.5f));
    rect->SetSizeDelta(pixels / scale);
    GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    // Comes last, because the anchor and pivot setters also write the local position.
    GetTransform().SetPosition(glm::vec3(pixels * 0.5f, 0.0f));
}

void Canvas::Layout(std::vector<UiNode>& _nodes) {
    FitToScreen();
    GameObject& root = GetGameObject();
    const GameObject* parent = root.GetParent();
    const glm::mat4 parentWorld = parent ? parent->GetTransform().GetLocalToWorldMatrix() : glm::mat4(1.0f);
    Collect(root, parentWorld, 1.0f, true, false, _nodes, true);
}

void Canvas::Collect(GameObject& _object, const glm::mat4& _parentWorld, float _alpha, bool _blocks,
                     bool _disabled, std::vector<UiNode>& _nodes, bool _isRoot) {
    if (!_object.IsActiveSelf()) {
        return;
    }
    RectTransform* rect = _object.GetComponent<RectTransform>();
    // Ends the branch: children of an object without a rectangle aren't listed either.
    if (rect == nullptr) {
        return;
    }
    if (!_isRoot && _object.GetComponent<Canvas>() != nullptr) {
        return; // a nested canvas lays itself out
    }
    // May move the object, so it has to run before the local matrix is read.
    rect->Refresh();
    for (const CanvasGroup* group : _object.GetComponents<CanvasGroup>()) {
        if (group->IsEnabled()) {
            _alpha *= group->alpha;
            _blocks = _blocks && group->blocksRaycasts;
        }
    }
    if (const Button* button = _object.GetComponent<Button>(); button && button->IsEnabled()) {
        // Passed on to the children, so a label on an inert button looks disabled too.
        _disabled = _disabled || !button->IsEffectivelyInteractable();
    }
    UiNode node;
    node.object = &_object;
    node.rect = rect;
    node.world = _parentWorld * _object.GetTransform().GetLocalMatrix();
    node.size = rect->GetSize();
    node.pivot = rect->GetPivot();
    node.alpha = _alpha;
    node.blocksRaycasts = _blocks;
    node.isDisabledLook = _disabled;
    _nodes.push_back(node);
    const glm::mat4 world = node.world;
    for (std::size_t index = 0; index < _object.GetChildCount(); ++index) {
        Collect(_object.GetChild(index), world, _alpha, _blocks, _disabled, _nodes, false);
    }
}

} // namespace engine
