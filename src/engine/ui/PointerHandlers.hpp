#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Camera;

// What the event system tells a component about a finger.
struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0.0f}; // screen pixels, origin bottom-left, y up
};

// Components take part in the interface's events by also deriving from these.
// The event system sends each event to the nearest object, from the touched
// element up through its parents, that has a component of the kind.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& _event) = 0;
};

// Sent to the object that took the press, wherever the finger lifts.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& _event) = 0;
};

// A press and a release on the same object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& _event) = 0;
};

// A hit filter: an element that passes the rectangle test is hit only when
// every filter on it and on its parents agrees.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const glm::vec2& _screenPoint, const Camera* _eventCamera) const = 0;
};

} // namespace engine
