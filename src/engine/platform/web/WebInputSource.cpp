/*
 * Turns the browser's touch, mouse and key callbacks into queued engine events that the game
 * collects when it polls. The free callbacks translate browser event types and pass them to the
 * source through their user data pointer; OnTouch, OnMouse and OnKey then convert positions, keep
 * track of what is down and add to the queue. Poll hands the queue over and empties it. Finger
 * state outlives a poll, so that an up, move or cancel can be matched with its earlier down.
 */
#include "engine/platform/web/WebInputSource.hpp"

#include <emscripten/html5.h>

#include <optional>
#include <utility>

namespace engine {
namespace {

// Maps the browser's name for a key to the engine's, or to nothing when there is none. The
// arithmetic needs the letters and the digits to stand in unbroken order in Key: 'c' and 'C' both
// give Key::A + 2. A non-ASCII character takes several UTF-8 bytes, so it goes on to the table of
// names and finds no match there.
std::optional<Key> KeyOf(const std::string& _key) {
    if (_key.size() == 1) {
        const char c = _key[0];
        if (c >= 'a' && c <= 'z') {
            return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        }
        if (c >= 'A' && c <= 'Z') {
            return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        }
        if (c >= '0' && c <= '9') {
            return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
        }
        if (c == ' ') {
            return Key::Space;
        }
        return std::nullopt;
    }
    static const std::pair<const char*, Key> named[] = {
        {"Escape", Key::Escape},       {"Enter", Key::Return},        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace}, {"ArrowLeft", Key::LeftArrow}, {"ArrowRight", Key::RightArrow},
        {"ArrowUp", Key::UpArrow},     {"ArrowDown", Key::DownArrow},
    };
    for (const auto& [name, key] : named) {
        if (_key == name) {
            return key;
        }
    }
    return std::nullopt;
}

EM_BOOL OnTouchEvent(int _eventType, const EmscriptenTouchEvent* _event, void* _source) {
    auto* source = static_cast<WebInputSource*>(_source);
    InputEventType type = InputEventType::FingerMove;
    switch (_eventType) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        type = InputEventType::FingerDown;
        break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
        type = InputEventType::FingerUp;
        break;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        type = InputEventType::FingerCancel;
        break;
    default:
        break;
    }
    for (int i = 0; i < _event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = _event->touches[i];
        // One event lists the other fingers on the screen too; without this test a finger lifting
        // would also report an up for those still resting.
        if (point.isChanged) {
            source->OnTouch(type, point.identifier, static_cast<float>(point.targetX),
                            static_cast<float>(point.targetY));
        }
    }
    return EM_TRUE; // no scrolling, no zooming, no mouse events made from the touch
}

EM_BOOL OnMouseEvent(int _eventType, const EmscriptenMouseEvent* _event, void* _source) {
    auto* source = static_cast<WebInputSource*>(_source);
    const float x = static_cast<float>(_event->targetX);
    const float y = static_cast<float>(_event->targetY);
    switch (_eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        // Other buttons are left to the browser, which keeps its own handling of them.
        if (_event->button != 0) {
            return EM_FALSE;
        }
        source->OnMouse(InputEventType::FingerDown, x, y);
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (_event->button != 0) {
            return EM_FALSE;
        }
        source->OnMouse(InputEventType::FingerUp, x, y);
        break;
    // The mouse-up callback sits on the canvas, so a release outside it would go unseen; leaving
    // therefore ends the press as a cancel.
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
        source->OnMouse(InputEventType::FingerCancel, x, y);
        break;
    default:
        source->OnMouse(InputEventType::FingerMove, x, y);
        break;
    }
    return EM_TRUE;
}

EM_BOOL OnKeyEvent(int _eventType, const EmscriptenKeyboardEvent* _event, void* _source) {
    // A held key makes the browser repeat its key-down; dropping the repeats leaves one KeyDown
    // for each press.
    if (_event->repeat) {
        return EM_FALSE;
    }
    static_cast<WebInputSource*>(_source)->OnKey(_eventType == EMSCRIPTEN_EVENT_KEYDOWN, _event->key);
    return EM_FALSE; // the browser's own keys (reload, zoom) keep working
}

} // namespace

WebInputSource::WebInputSource(std::string _canvas) : canvas(std::move(_canvas)) {
    // The browser keeps this object's address as user data, so the object must stay where it is
    // until the destructor has run. Keys are heard on the window because a canvas gets them only
    // while it has the focus.
    const char* target = canvas.c_str();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchend_callback(target, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, OnTouchEvent);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, OnMouseEvent);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, OnMouseEvent);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, OnMouseEvent);
    emscripten_set_mouseleave_callback(target, this, EM_TRUE, OnMouseEvent);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
}

WebInputSource::~WebInputSource() {
    // A null callback removes the handler. Each one set in the constructor needs its counterpart
    // here, with the same target, or the browser would go on calling into a destroyed object.
    const char* target = canvas.c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseleave_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

// Scales a point from CSS to canvas pixels and turns y upwards. On a canvas of 400 by 800 CSS
// pixels and 800 by 1600 canvas pixels, (100, 200) becomes (200, 1600 - 400) = (200, 1200). Both
// sizes are read on each call, so a resize counts at once; a CSS size of zero gives scale 1
// instead of a division by zero.
glm::vec2 WebInputSource::FromCss(float _x, float _y) const {
    double cssWidth = 1.0;
    double cssHeight = 1.0;
    int width = 1;
    int height = 1;
    emscripten_get_element_css_size(canvas.c_str(), &cssWidth, &cssHeight);
    emscripten_get_canvas_element_size(canvas.c_str(), &width, &height);
    const float scaleX = cssWidth > 0.0 ? static_cast<float>(width / cssWidth) : 1.0f;
    const float scaleY = cssHeight > 0.0 ? static_cast<float>(height / cssHeight) : 1.0f;
    return {_x * scaleX, static_cast<float>(height) - _y * scaleY};
}

void WebInputSource::OnTouch(InputEventType _type, long _identifier, float _x, float _y) {
    const glm::vec2 position = FromCss(_x, _y);
    auto found = touchFingers.find(_identifier);
    if (_type == InputEventType::FingerDown) {
        if (found != touchFingers.end()) {
            return; // already down
        }
        // Ids count up while any finger is down and start again at 1 when the last one lifts. With
        // 1 and 2 down, lifting 1 and touching again gives 3, so an id is not reused within one
        // gesture, and 0 stays with the mouse.
        const int fingerId = nextFingerId++;
        touchFingers[_identifier] = {fingerId, position};
        queued.push_back(InputEvent::FingerDown(fingerId, position));
        return;
    }
    if (found == touchFingers.end()) {
        return; // a finger that came down before the game listened
    }
    const int fingerId = found->second.fingerId;
    found->second.position = position;
    // The key only fills the last field; no key is involved in a touch.
    queued.push_back(InputEvent{_type, fingerId, position, Key::Space});
    if (_type == InputEventType::FingerUp || _type == InputEventType::FingerCancel) {
        touchFingers.erase(found);
        if (touchFingers.empty()) {
            nextFingerId = 1;
        }
    }
}

void WebInputSource::OnMouse(InputEventType _type, float _x, float _y) {
    // Stored even when no event follows, so that CancelFingers can report the last known place.
    mousePosition = FromCss(_x, _y);
    switch (_type) {
    case InputEventType::FingerDown:
        // The flag keeps downs and ends in pairs: an up or a leave without a press queues nothing,
        // and a leave right after a release adds no second end.
        if (!isMouseDown) {
            isMouseDown = true;
            queued.push_back(InputEvent::FingerDown(kMouseFingerId, mousePosition));
        }
        break;
    case InputEventType::FingerUp:
    case InputEventType::FingerCancel:
        if (isMouseDown) {
            isMouseDown = false;
            queued.push_back(InputEvent{_type, kMouseFingerId, mousePosition, Key::Space});
        }
        break;
    default:
        queued.push_back(isMouseDown ? InputEvent::FingerMove(kMouseFingerId, mousePosition)
                                     : InputEvent::PointerMove(mousePosition));
        break;
    }
}

void WebInputSource::OnKey(bool _isDown, const std::string& _key) {
    if (const std::optional<Key> key = KeyOf(_key)) {
        queued.push_back(_isDown ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
    }
}

// Each cancel uses the last position seen, as no browser event supplies one here. Since the
// tracking is cleared as well, a browser up that arrives later finds no finger and is dropped, so
// nothing ends twice.
void WebInputSource::CancelFingers() {
    if (isMouseDown) {
        isMouseDown = false;
        queued.push_back(InputEvent::FingerCancel(kMouseFingerId, mousePosition));
    }
    for (const auto& [identifier, finger] : touchFingers) {
        queued.push_back(InputEvent::FingerCancel(finger.fingerId, finger.position));
    }
    touchFingers.clear();
    nextFingerId = 1;
}

void WebInputSource::Poll(std::int64_t /*_frame*/, std::vector<InputEvent>& _events) {
    // Events are added after whatever the caller already holds, in the order they arrived;
    // clearing the queue makes sure that each is delivered once.
    _events.insert(_events.end(), queued.begin(), queued.end());
    queued.clear();
}

} // namespace engine
