#pragma once

#include "engine/input/InputSource.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Touches, the mouse and keys from the browser (html5.h callbacks on the
// canvas). Touch points keep their own finger ids (1 and up); the left mouse
// button acts as finger 0. Touch callbacks take the events, so the page never
// scrolls or zooms under a finger and the browser makes no mouse events of
// them. Positions are converted from CSS pixels to canvas pixels with the
// origin at the bottom-left, y up, as the scene's screen is.
class WebInputSource : public InputSource {
public:
    static constexpr int kMouseFingerId = 0;

    // _canvas is the canvas's CSS selector ("#canvas").
    explicit WebInputSource(std::string _canvas);
    ~WebInputSource() override;
    WebInputSource(const WebInputSource&) = delete;
    WebInputSource& operator=(const WebInputSource&) = delete;

    // Cancels every finger that is down, as when the page is hidden.
    void CancelFingers();

    void Poll(std::int64_t _frame, std::vector<InputEvent>& _events) override;

    // Called by the html5 callbacks; positions in CSS pixels from the canvas's top-left.
    void OnTouch(InputEventType _type, long _identifier, float _x, float _y);
    void OnMouse(InputEventType _type, float _x, float _y);
    void OnKey(bool _isDown, const std::string& _key);

private:
    glm::vec2 FromCss(float _x, float _y) const;

    std::string canvas;
    std::vector<InputEvent> queued;
    struct TrackedFinger {
        int fingerId = 0;
        glm::vec2 position{0.0f};
    };
    std::map<long, TrackedFinger> touchFingers; // by the browser's touch identifier
    int nextFingerId = 1;
    bool isMouseDown = false;
    glm::vec2 mousePosition{0.0f};
};

} // namespace engine
