#pragma once

#include "engine/core/SceneService.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/Touch.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class CursorMode {
    Auto,          // drawn by the system where it can
    ForceSoftware, // always drawn by the engine
};

// The pointer image a backend should show; the texture is an asset name.
struct CursorImage {
    std::string texture;
    glm::vec2 hotSpot{0.0f}; // pixels from the image's top-left corner
    CursorMode mode = CursorMode::Auto;
};

// Touches and keys as the game sees them, one consistent picture per frame.
// In the Input phase it polls its source and works out each finger's phase:
// - Began in the frame of the down event; Moved when the position changed
//   this frame, else Stationary; Ended or Canceled in the frame of the up or
//   cancel event, and the touch is gone the frame after.
// - Each finger and each key takes at most one step per frame: an up that
//   follows a down within one frame (and anything after it for that finger or
//   key) waits for the next frame, so a quick tap shows Began, then Ended.
// - With multi-touch off, only the first finger counts; fingers that come down
//   while another is tracked are ignored until they lift.
// Touches are listed oldest first.
class InputSystem : public SceneService {
public:
    // Takes the (non-null) source; returns it for scripting.
    template <typename T> T& SetSource(std::unique_ptr<T> _source) {
        T& added = *_source;
        source = std::move(_source);
        return added;
    }
    InputSource* GetSource() const { return source.get(); }

    int TouchCount() const { return static_cast<int>(touches.size()); }
    // A default touch, with an error logged, for an index out of range.
    Touch GetTouch(int _index) const;

    void SetMultiTouchEnabled(bool _enabled);
    bool IsMultiTouchEnabled() const { return isMultiTouchEnabled; }

    // The first touch's position; without a touch, the last position any
    // pointer had.
    glm::vec2 PointerPosition() const;

    bool GetKey(Key _key) const;     // held down
    bool GetKeyDown(Key _key) const; // went down this frame
    bool GetKeyUp(Key _key) const;   // went up this frame

    // The interface layer answers whether a screen position lies over one of
    // its elements; without a hook nothing is.
    void SetPointerOverInterfaceHook(std::function<bool(glm::vec2 _position)> _hook);
    // False when no current touch has that finger.
    bool IsPointerOverInterface(int _fingerId) const;
    bool IsPointerOverInterface() const; // at PointerPosition()

    // Empty for the system's own pointer.
    void SetCursor(std::optional<CursorImage> _cursor) { cursor = std::move(_cursor); }
    const std::optional<CursorImage>& GetCursor() const { return cursor; }

    void OnFramePhase(Scene& _scene, FramePhase _phase) override;

private:
    struct TrackedTouch {
        Touch touch;
        glm::vec2 frameStartPosition{0.0f};
        bool isNew = false;               // came down this frame
        std::optional<TouchPhase> ending; // Ended or Canceled, once lifted
    };
    struct KeyState {
        bool isHeld = false;
        bool wentDown = false;
        bool wentUp = false;
    };

    void ProcessFrame(std::int64_t _frame);
    TrackedTouch* FindTouch(int _fingerId);
    const TrackedTouch* FindTouch(int _fingerId) const;
    bool IsIgnored(int _fingerId) const;
    // False when the event has to wait for the next frame.
    bool ApplyFingerEvent(const InputEvent& _event);
    bool ApplyKeyEvent(const InputEvent& _event, std::array<bool, kKeyCount>& _changed);

    std::unique_ptr<InputSource> source;
    std::vector<TrackedTouch> touches; // oldest first
    std::vector<int> ignoredFingers;   // down while multi-touch was off
    std::vector<InputEvent> waiting;   // held over to the next frame
    std::array<KeyState, kKeyCount> keys{};
    glm::vec2 lastPointerPosition{0.0f};
    bool isMultiTouchEnabled = true;
    std::function<bool(glm::vec2)> pointerOverInterface;
    std::optional<CursorImage> cursor;
};

} // namespace engine
