/*
 * Turns raw events into one settled picture of touches and keys per frame. ProcessFrame clears
 * last frame's leftovers, then replays the held-over events followed by the newly polled ones
 * through ApplyFingerEvent and ApplyKeyEvent. An event that one of them refuses goes back to the
 * waiting list for the next frame. Only after the replay are touch phases and deltas worked out,
 * so the getters read finished results between Input phases.
 */
#include "engine/input/InputSystem.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <string>

namespace engine {

namespace {
bool IsFingerEvent(InputEventType _type) {
    return _type == InputEventType::FingerDown || _type == InputEventType::FingerMove ||
           _type == InputEventType::FingerUp || _type == InputEventType::FingerCancel;
}

// A negative or too large value ends up at or beyond kKeyCount after the cast, so one upper-bound
// check before indexing is enough.
std::size_t KeyIndex(Key _key) {
    return static_cast<std::size_t>(_key);
}
} // namespace

Touch InputSystem::GetTouch(int _index) const {
    if (_index < 0 || _index >= TouchCount()) {
        Log::Error("InputSystem.GetTouch: index " + std::to_string(_index) +
                   " is out of range (touch count " + std::to_string(TouchCount()) + ")");
        return Touch{};
    }
    return touches[static_cast<std::size_t>(_index)].touch;
}

// Switching off keeps the oldest touch and drops the rest at once, without an Ended or Canceled
// frame. Switching on again does not revive ignored fingers: they stay ignored until they lift.
void InputSystem::SetMultiTouchEnabled(bool _enabled) {
    isMultiTouchEnabled = _enabled;
    if (_enabled || touches.size() <= 1) {
        return;
    }
    // The fingers beyond the first stop counting at once; a lifted one is
    // gone anyway.
    for (std::size_t index = 1; index < touches.size(); ++index) {
        // An ending finger has already had its lift consumed. If it were listed as ignored, no
        // lift would come to remove it, and its next press would be swallowed.
        if (!touches[index].ending) {
            ignoredFingers.push_back(touches[index].touch.fingerId);
        }
    }
    touches.resize(1);
}

glm::vec2 InputSystem::PointerPosition() const {
    return touches.empty() ? lastPointerPosition : touches.front().touch.position;
}

bool InputSystem::GetKey(Key _key) const {
    return KeyIndex(_key) < kKeyCount && keys[KeyIndex(_key)].isHeld;
}

bool InputSystem::GetKeyDown(Key _key) const {
    return KeyIndex(_key) < kKeyCount && keys[KeyIndex(_key)].wentDown;
}

bool InputSystem::GetKeyUp(Key _key) const {
    return KeyIndex(_key) < kKeyCount && keys[KeyIndex(_key)].wentUp;
}

void InputSystem::SetPointerOverInterfaceHook(std::function<bool(glm::vec2 _position)> _hook) {
    pointerOverInterface = std::move(_hook);
}

// A touch that was lifted this frame is still listed, so the question can be asked during its last
// frame too.
bool InputSystem::IsPointerOverInterface(int _fingerId) const {
    const TrackedTouch* tracked = FindTouch(_fingerId);
    return tracked != nullptr && pointerOverInterface && pointerOverInterface(tracked->touch.position);
}

bool InputSystem::IsPointerOverInterface() const {
    return pointerOverInterface && pointerOverInterface(PointerPosition());
}

// The pointer goes into the touches vector, so adding or erasing a touch invalidates it.
InputSystem::TrackedTouch* InputSystem::FindTouch(int _fingerId) {
    auto found = std::find_if(touches.begin(), touches.end(), [&](const TrackedTouch& _tracked) {
        return _tracked.touch.fingerId == _fingerId;
    });
    return found == touches.end() ? nullptr : &*found;
}

const InputSystem::TrackedTouch* InputSystem::FindTouch(int _fingerId) const {
    // The other overload only searches and changes nothing, so casting const away here modifies no
    // state.
    return const_cast<InputSystem*>(this)->FindTouch(_fingerId);
}

bool InputSystem::IsIgnored(int _fingerId) const {
    return std::find(ignoredFingers.begin(), ignoredFingers.end(), _fingerId) != ignoredFingers.end();
}

void InputSystem::OnFramePhase(Scene& _scene, FramePhase _phase) {
    if (_phase == FramePhase::Input) {
        ProcessFrame(_scene.GetTime().frameCount);
    }
}

void InputSystem::ProcessFrame(std::int64_t _frame) {
    // Lifted touches go before any event is replayed, so a waiting down of the same finger finds
    // no old touch and begins a new one.
    std::erase_if(touches, [](const TrackedTouch& _tracked) { return _tracked.ending.has_value(); });
    for (TrackedTouch& tracked : touches) {
        tracked.frameStartPosition = tracked.touch.position;
        tracked.isNew = false;
    }
    for (KeyState& key : keys) {
        key.wentDown = false;
        key.wentUp = false;
    }

    // Held-over events come first and the source appends behind them, which keeps time order. The
    // waiting list must be empty here because the loop below refills it.
    std::vector<InputEvent> events = std::move(waiting);
    waiting.clear();
    if (source) {
        source->Poll(_frame, events);
    }

    // Once one event of a finger or key waits, every later one of it waits too,
    // so their order survives.
    std::vector<int> heldFingers;
    // heldKeys marks keys with a waiting event; changedKeys marks keys that have already taken
    // their one step this frame.
    std::array<bool, kKeyCount> heldKeys{};
    std::array<bool, kKeyCount> changedKeys{};
    for (const InputEvent& event : events) {
        if (IsFingerEvent(event.type)) {
            const bool isHeld =
                std::find(heldFingers.begin(), heldFingers.end(), event.fingerId) != heldFingers.end();
            // For down, up, down of one finger in a single poll, this frame applies the first down
            // and holds the other two. The next frame applies the up and holds the last down, and
            // the third frame shows it as a new touch.
            if (isHeld || !ApplyFingerEvent(event)) {
                waiting.push_back(event);
                if (!isHeld) {
                    heldFingers.push_back(event.fingerId);
                }
            }
        } else if (event.type == InputEventType::PointerMove) {
            lastPointerPosition = event.position;
        } else if (KeyIndex(event.key) < kKeyCount) {
            // In down, up, down of one key, the up waits. Without this flag the last down would
            // find the key still held, pass for auto-repeat and be lost, leaving the key up after
            // the next frame.
            bool& isHeld = heldKeys[KeyIndex(event.key)];
            if (isHeld || !ApplyKeyEvent(event, changedKeys)) {
                waiting.push_back(event);
                isHeld = true;
            }
        }
    }

    for (TrackedTouch& tracked : touches) {
        Touch& touch = tracked.touch;
        // A new touch reports no delta even if it moved within its first frame. Down at x 10 and a
        // move to x 14 gives Began at 14 with delta 0, and the next frame measures from 14.
        touch.deltaPosition = tracked.isNew ? glm::vec2(0.0f) : touch.position - tracked.frameStartPosition;
        if (tracked.isNew) {
            touch.phase = TouchPhase::Began;
        } else if (tracked.ending) {
            touch.phase = *tracked.ending;
        } else {
            // Only the net movement counts: a finger that moves away and returns within the frame
            // is Stationary.
            touch.phase = touch.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
    }
    // A listed touch overrides a hover position from the same frame. This also keeps the position
    // of a lifted touch for PointerPosition once the touch is gone.
    if (!touches.empty()) {
        lastPointerPosition = touches.front().touch.position;
    }
}

// True means the event is used up, whether it was applied or dropped. The checks run in order:
// ignored fingers, then downs, then moves and lifts of tracked fingers.
bool InputSystem::ApplyFingerEvent(const InputEvent& _event) {
    const bool isLift =
        _event.type == InputEventType::FingerUp || _event.type == InputEventType::FingerCancel;
    if (IsIgnored(_event.fingerId)) {
        if (isLift) {
            // The lift ends the ignoring, so the finger's next down is judged afresh.
            std::erase(ignoredFingers, _event.fingerId);
        }
        return true;
    }
    TrackedTouch* tracked = FindTouch(_event.fingerId);
    if (_event.type == InputEventType::FingerDown) {
        if (tracked == nullptr) {
            // A touch lifted this frame still counts as tracked, so another finger landing in that
            // same frame is ignored as well.
            if (!isMultiTouchEnabled && !touches.empty()) {
                ignoredFingers.push_back(_event.fingerId);
                return true;
            }
            TrackedTouch added;
            added.touch = Touch{_event.fingerId, _event.position, glm::vec2(0.0f), TouchPhase::Began};
            added.frameStartPosition = _event.position;
            added.isNew = true;
            touches.push_back(added);
            return true;
        }
        if (tracked->ending) {
            return false; // the same finger again: after its lift has been seen
        }
        tracked->touch.position = _event.position; // a repeated down reads as a move
        return true;
    }
    if (tracked == nullptr || tracked->ending) {
        return true; // nothing down with that finger: dropped
    }
    if (isLift && tracked->isNew) {
        return false; // let the touch show one Began frame first
    }
    // A lift carries a position too, so an Ended or Canceled touch can have a delta other than
    // zero.
    tracked->touch.position = _event.position;
    if (isLift) {
        tracked->ending = _event.type == InputEventType::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
    }
    return true;
}

// Expects a key index below kKeyCount, which ProcessFrame checks. Events that change nothing are
// consumed before the one-step test, so auto-repeat does not pile up in the waiting list. Because
// a second change is refused, wentDown and wentUp are not both set in one frame.
bool InputSystem::ApplyKeyEvent(const InputEvent& _event, std::array<bool, kKeyCount>& _changed) {
    KeyState& key = keys[KeyIndex(_event.key)];
    const bool isDown = _event.type == InputEventType::KeyDown;
    if (key.isHeld == isDown) {
        return true; // auto-repeat, or an up without a down
    }
    bool& changed = _changed[KeyIndex(_event.key)];
    if (changed) {
        return false;
    }
    changed = true;
    key.isHeld = isDown;
    key.wentDown = isDown;
    key.wentUp = !isDown;
    return true;
}

} // namespace engine
