/*
 * Translates SDL mouse, touch and key events into the engine's input events and holds them until
 * the next poll. HandleEvent converts positions, gives each touch finger a small id and appends to
 * queued; Poll hands the queue over and empties it. The mouse flag and the finger map record what
 * is down, so an up without a matching down is dropped and CancelFingers knows what to end.
 */
#include "engine/platform/sdl/SdlInputSource.hpp"

#include <SDL.h>

#include <optional>

namespace engine {
namespace {

std::optional<Key> KeyOf(SDL_Keycode _code) {
    // Relies on Key listing its letters in the same unbroken order as SDL: SDLK_c is two past
    // SDLK_a, so it gives the value two past Key::A. The digits below work the same way.
    if (_code >= SDLK_a && _code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (_code - SDLK_a));
    }
    if (_code >= SDLK_0 && _code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (_code - SDLK_0));
    }
    switch (_code) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    default:
        return std::nullopt;
    }
}

} // namespace

// Scales window units to drawable pixels and flips y. In an 800x600 window with a 1600x1200
// drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
glm::vec2 SdlInputSource::FromWindow(float _x, float _y) const {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // A width of zero would divide by zero, so the scale falls back to 1.
    const float scaleX =
        windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float scaleY =
        windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    return {_x * scaleX, static_cast<float>(drawableHeight) - _y * scaleY};
}

// Touches arrive as fractions of the window with y down, so no window size is needed: (0.5, 0.25)
// on a 1600x1200 drawable becomes (800, 900).
glm::vec2 SdlInputSource::FromNormalized(float _x, float _y) const {
    int drawableWidth = 1;
    int drawableHeight = 1;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    return {_x * static_cast<float>(drawableWidth), (1.0f - _y) * static_cast<float>(drawableHeight)};
}

bool SdlInputSource::HandleEvent(const SDL_Event& _event) {
    switch (_event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Other buttons and mouse events made from touches count as taken but queue nothing.
        if (_event.button.which == SDL_TOUCH_MOUSEID || _event.button.button != SDL_BUTTON_LEFT) {
            return true;
        }
        mousePosition = FromWindow(static_cast<float>(_event.button.x), static_cast<float>(_event.button.y));
        // The flag keeps downs and ups paired: a second down, or an up after CancelFingers ended
        // the press, queues nothing.
        if (_event.type == SDL_MOUSEBUTTONDOWN && !isMouseDown) {
            isMouseDown = true;
            queued.push_back(InputEvent::FingerDown(kMouseFingerId, mousePosition));
        } else if (_event.type == SDL_MOUSEBUTTONUP && isMouseDown) {
            isMouseDown = false;
            queued.push_back(InputEvent::FingerUp(kMouseFingerId, mousePosition));
        }
        return true;
    case SDL_MOUSEMOTION:
        if (_event.motion.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        mousePosition = FromWindow(static_cast<float>(_event.motion.x), static_cast<float>(_event.motion.y));
        queued.push_back(isMouseDown ? InputEvent::FingerMove(kMouseFingerId, mousePosition)
                                     : InputEvent::PointerMove(mousePosition));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (_event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return true;
        }
        const glm::vec2 position = FromNormalized(_event.tfinger.x, _event.tfinger.y);
        const std::int64_t sdlFinger = static_cast<std::int64_t>(_event.tfinger.fingerId);
        auto known = touchFingers.find(sdlFinger);
        if (_event.type == SDL_FINGERDOWN) {
            // A finger that is already tracked keeps its id.
            if (known == touchFingers.end()) {
                known = touchFingers.emplace(sdlFinger, TrackedFinger{nextFingerId++, position}).first;
            }
            known->second.position = position;
            queued.push_back(InputEvent::FingerDown(known->second.fingerId, position));
        } else if (known != touchFingers.end()) {
            // Moves and ups of unknown fingers never get here, which covers those still arriving
            // after CancelFingers cleared the map.
            known->second.position = position;
            if (_event.type == SDL_FINGERMOTION) {
                queued.push_back(InputEvent::FingerMove(known->second.fingerId, position));
            } else {
                queued.push_back(InputEvent::FingerUp(known->second.fingerId, position));
                touchFingers.erase(known);
                // Ids restart only when no finger is left, so two fingers that are down never
                // share one: with 1 and 2 down, lifting 1 makes the next finger 3.
                if (touchFingers.empty()) {
                    nextFingerId = 1;
                }
            }
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat of a held key is swallowed, so one press gives a single KeyDown.
        if (_event.key.repeat != 0) {
            return true;
        }
        if (const std::optional<Key> key = KeyOf(_event.key.keysym.sym)) {
            queued.push_back(_event.type == SDL_KEYDOWN ? InputEvent::KeyDown(*key)
                                                        : InputEvent::KeyUp(*key));
        }
        return true;
    }
    default:
        return false;
    }
}

// There is no event to take a position from, so each cancel carries the last one seen.
void SdlInputSource::CancelFingers() {
    if (isMouseDown) {
        isMouseDown = false;
        queued.push_back(InputEvent::FingerCancel(kMouseFingerId, mousePosition));
    }
    for (const auto& [sdlFinger, finger] : touchFingers) {
        queued.push_back(InputEvent::FingerCancel(finger.fingerId, finger.position));
    }
    touchFingers.clear();
    nextFingerId = 1;
}

// Appends after whatever the caller's vector already holds; clearing the queue keeps an event from
// being delivered twice.
void SdlInputSource::Poll(std::int64_t /*_frame*/, std::vector<InputEvent>& _events) {
    _events.insert(_events.end(), queued.begin(), queued.end());
    queued.clear();
}

} // namespace engine
