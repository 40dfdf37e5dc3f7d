#pragma once

#include "engine/input/Key.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class InputEventType {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    PointerMove, // a hovering pointer (a mouse without a button down)
    KeyDown,
    KeyUp,
};

// One raw happening from the platform, in screen pixels (origin bottom-left, y up).
struct InputEvent {
    InputEventType type = InputEventType::FingerDown;
    int fingerId = 0;
    glm::vec2 position{0.0f};
    Key key = Key::Space;

    static InputEvent FingerDown(int _fingerId, const glm::vec2& _position) {
        return {InputEventType::FingerDown, _fingerId, _position, Key::Space};
    }
    static InputEvent FingerMove(int _fingerId, const glm::vec2& _position) {
        return {InputEventType::FingerMove, _fingerId, _position, Key::Space};
    }
    static InputEvent FingerUp(int _fingerId, const glm::vec2& _position) {
        return {InputEventType::FingerUp, _fingerId, _position, Key::Space};
    }
    static InputEvent FingerCancel(int _fingerId, const glm::vec2& _position) {
        return {InputEventType::FingerCancel, _fingerId, _position, Key::Space};
    }
    static InputEvent PointerMove(const glm::vec2& _position) {
        return {InputEventType::PointerMove, 0, _position, Key::Space};
    }
    static InputEvent KeyDown(Key _key) { return {InputEventType::KeyDown, 0, glm::vec2(0.0f), _key}; }
    static InputEvent KeyUp(Key _key) { return {InputEventType::KeyUp, 0, glm::vec2(0.0f), _key}; }
};

// Where the input system gets its events: a platform backend, or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends, in the order they happened, the events since the last poll.
    // Called once per frame from the Input phase; _frame is Time::frameCount.
    virtual void Poll(std::int64_t _frame, std::vector<InputEvent>& _events) = 0;
};

} // namespace engine
