#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class EventSystem;
class GameObject;

// Looks at the interface from outside, as a test or an automation would:
// elements by name or path, what a tap would hit, the texts on show.
class UiQuery {
public:
    // Object names from the canvas root down, joined by '/'.
    static std::string PathOf(const GameObject& _object);

    // The element with that name, or whose path ends with that path ("Popup/Close");
    // an active one before an inactive one, the one drawn last first. nullptr when none.
    static GameObject* Find(EventSystem& _events, std::string_view _nameOrPath);

    // Why a tap at the element's centre would not reach it, or empty when it
    // would: absent, inactive, covered by another element, or not touchable.
    static std::string TapProblem(EventSystem& _events, const GameObject* _element, std::string_view _asked,
                                  glm::vec2& _point);

    // Every active label with a text that is not fully faded, by path, in draw order.
    static std::vector<std::pair<std::string, std::string>> VisibleLabels(EventSystem& _events);

    // The active children of every canvas root, by path: the screens on show.
    static std::vector<std::string> OpenScreens(EventSystem& _events);
};

} // namespace engine
