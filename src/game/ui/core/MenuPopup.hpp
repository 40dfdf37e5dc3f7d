#pragma once

#include "engine/core/Component.hpp"

#include <any>

namespace game {

// Marks the root of a popup template: a screen shown over the page. At most
// one popup is open at a time; pages and popups are independent slots.
class MenuPopup : public engine::Component {
public:
    std::any popupInfo; // set by the opener before the popup comes alive; empty reads as false

    // Closes the open popup, becomes the current one and comes alive.
    void Open();
    void Open(std::any _popupInfo);
    // Destroyed at the end of the frame.
    void ClosePopup();

    // The payload as a bool: false when none was given or it is no bool.
    bool PayloadFlag() const;
};

} // namespace game
