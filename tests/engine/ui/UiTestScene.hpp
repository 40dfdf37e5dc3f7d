/*
 * Sets up what an interface test needs and gives short ways to add boxes and drive touches. The
 * constructor fixes the screen size, adds the input and event services and makes the canvas; Rect
 * and Box then hang elements under it or under a given parent. Pushed events wait until the scene
 * is stepped, which Tap does itself and other callers do through Step.
 */
#pragma once

// A bare scene with input, an event system and one canvas, for the
// interface's own tests; touches go in through a scripted source.

#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInputSource.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

#include <string>

namespace testing_support {

class UiTestScene {
public:
    explicit UiTestScene(int _width = 1080, int _height = 1920) {
        scene.GetScreen().width = _width;
        scene.GetScreen().height = _height;
        engine::InputSystem& input = scene.AddService<engine::InputSystem>();
        touches = &input.SetSource(std::make_unique<engine::ScriptedInputSource>());
        events = &engine::EventSystem::Of(scene);
        canvas = &scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
    }

    // A child rectangle, anchored at a point of its parent.
    engine::RectTransform& Rect(const std::string& _name, engine::GameObject* _parent, glm::vec2 _anchor,
                                glm::vec2 _position, glm::vec2 _size) {
        engine::GameObject& object =
            scene.CreateObject(_name, _parent != nullptr ? _parent : &canvas->GetGameObject());
        engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
        // With both anchors on one point, the size delta is the full size and the position is the
        // offset from that point: anchor (0.5, 1), position (0, -100) and height 200 cover y 1720
        // to 1920.
        rect.SetAnchors(_anchor, _anchor);
        rect.SetSizeDelta(_size);
        rect.SetAnchoredPosition(_position);
        return rect;
    }
    engine::Image& Box(const std::string& _name, engine::GameObject* _parent, glm::vec2 _anchor,
                       glm::vec2 _position, glm::vec2 _size) {
        return Rect(_name, _parent, _anchor, _position, _size).GetGameObject().AddComponent<engine::Image>();
    }

    // A tap: down, held a frame, up.
    void Tap(glm::vec2 _point) {
        touches->Push(engine::InputEvent::FingerDown(0, _point));
        scene.Step(1.0f / 60.0f);
        scene.Step(1.0f / 60.0f);
        touches->Push(engine::InputEvent::FingerUp(0, _point));
        scene.Step(1.0f / 60.0f);
        scene.Step(1.0f / 60.0f);
    }
    void Step(int _frames = 1) {
        for (int frame = 0; frame < _frames; ++frame) {
            scene.Step(1.0f / 60.0f);
        }
    }

    // The scene owns what the three pointers below lead to; they are valid only while it lives.
    engine::Scene scene;
    engine::ScriptedInputSource* touches = nullptr;
    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace testing_support
