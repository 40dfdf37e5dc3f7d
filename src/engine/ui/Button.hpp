#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/PointerHandlers.hpp"

#include <functional>
#include <vector>

namespace engine {

// A list of callbacks run in the order added.
class UiAction {
public:
    void AddListener(std::function<void()> _listener) { listeners.push_back(std::move(_listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t Count() const { return listeners.size(); }
    void Invoke() const {
        const std::vector<std::function<void()>> snapshot = listeners;
        for (const auto& listener : snapshot) {
            listener();
        }
    }

private:
    std::vector<std::function<void()>> listeners;
};

// A touchable control: a click (press and release on it) runs onClick while
// it is interactable; presses and releases are reported either way. A button
// that is not interactable (itself or through a canvas group above it) is
// drawn greyed out.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    UiAction onClick;
    UiAction onPointerDown;
    UiAction onPointerUp;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool _interactable) { interactable = _interactable; }
    // Its own flag and every canvas group above it.
    bool IsEffectivelyInteractable() const;
    bool IsPressed() const { return isPressed; }

    void OnPointerDown(const PointerEvent& _event) override;
    void OnPointerUp(const PointerEvent& _event) override;
    void OnPointerClick(const PointerEvent& _event) override;

protected:
    void OnDisable() override { isPressed = false; }

private:
    bool interactable = true;
    bool isPressed = false;
};

} // namespace engine
