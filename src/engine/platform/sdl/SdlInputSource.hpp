#pragma once

#include "engine/input/InputSource.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

// Touches and keys from SDL. Touch-screen fingers keep their own ids (1 and
// up); the left mouse button acts as finger 0, and a mouse moving with no
// button down is a hovering pointer. Only real mouse events are read: SDL's
// mouse events made from touches, and its fingers made from the mouse, are
// dropped, so one hand never counts twice. Positions are converted to drawable
// pixels with the origin at the bottom-left, y up, as the scene's screen is.
// The front end hands every SDL event to HandleEvent; the input system polls
// what was taken since its last poll.
class SdlInputSource : public InputSource {
public:
    static constexpr int kMouseFingerId = 0;

    explicit SdlInputSource(SDL_Window* _window) : window(_window) {}

    // True when the event was input and has been taken.
    bool HandleEvent(const SDL_Event& _event);
    // Cancels every finger that is down, as when the window loses focus.
    void CancelFingers();

    void Poll(std::int64_t _frame, std::vector<InputEvent>& _events) override;

private:
    glm::vec2 FromWindow(float _x, float _y) const;
    glm::vec2 FromNormalized(float _x, float _y) const;

    SDL_Window* window;
    std::vector<InputEvent> queued;
    struct TrackedFinger {
        int fingerId = 0;
        glm::vec2 position{0.0f};
    };
    std::map<std::int64_t, TrackedFinger> touchFingers; // by SDL's finger id
    int nextFingerId = 1;
    bool isMouseDown = false;
    glm::vec2 mousePosition{0.0f};
};

} // namespace engine
