/*
 * Searches the canvases known to the event system and reports on what they show. Objects are named
 * by paths built in PathOf, and Find accepts the endings of those same paths, so a path reported
 * by one query can be given to another. A tap test normally goes from Find to TapProblem, which
 * takes the null of a failed search and turns it into a message.
 */
#include "engine/ui/UiQuery.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// Lists a parent before its children and siblings by index; Find relies on this order to prefer
// the later object.
void CollectAll(GameObject& _object, std::vector<GameObject*>& _found) {
    _found.push_back(&_object);
    for (std::size_t index = 0; index < _object.GetChildCount(); ++index) {
        CollectAll(_object.GetChild(index), _found);
    }
}

// The ending has to start at a whole name: "Popup/Close" matches "Main/Popup/Close" but not
// "Main/BigPopup/Close", where a 'g' stands before it instead of a slash.
bool PathEndsWith(const std::string& _path, std::string_view _suffix) {
    if (_path.size() < _suffix.size() ||
        _path.compare(_path.size() - _suffix.size(), _suffix.size(), _suffix) != 0) {
        return false;
    }
    return _path.size() == _suffix.size() || _path[_path.size() - _suffix.size() - 1] == '/';
}

} // namespace

// Climbs up to and including the nearest parent with a Canvas. The object's own Canvas does not
// stop the climb, so a nested canvas is named from the one around it.
std::string UiQuery::PathOf(const GameObject& _object) {
    std::string path = _object.GetName();
    for (const GameObject* parent = _object.GetParent(); parent != nullptr; parent = parent->GetParent()) {
        path = parent->GetName() + "/" + path;
        if (parent->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return path;
}

GameObject* UiQuery::Find(EventSystem& _events, std::string_view _nameOrPath) {
    GameObject* inactive = nullptr;
    GameObject* active = nullptr;
    for (Canvas* canvas : _events.GetCanvases()) {
        std::vector<GameObject*> objects;
        CollectAll(canvas->GetGameObject(), objects);
        for (GameObject* object : objects) {
            // Without a slash the whole name must be equal; with one, the ending of the path is
            // compared.
            const bool matches = _nameOrPath.find('/') == std::string_view::npos
                                     ? object->GetName() == _nameOrPath
                                     : PathEndsWith(PathOf(*object), _nameOrPath);
            if (!matches || object->IsDestroyPending()) {
                continue;
            }
            if (object->IsActiveInHierarchy()) {
                active = object; // later in draw order wins
            } else if (inactive == nullptr) {
                // The first inactive match is kept, and is returned only if no canvas holds an
                // active one.
                inactive = object;
            }
        }
    }
    return active != nullptr ? active : inactive;
}

// The tests run from the plainest cause to the raycast, and the first that fails gives the
// message. _point is written only once a rectangle is found; before that the caller's value is
// left as it was.
std::string UiQuery::TapProblem(EventSystem& _events, const GameObject* _element, std::string_view _asked,
                                glm::vec2& _point) {
    if (_element == nullptr) {
        return "no element \"" + std::string(_asked) + "\" on the screen";
    }
    const std::string path = PathOf(*_element);
    if (!_element->IsActiveInHierarchy()) {
        return "\"" + path + "\" is inactive";
    }
    const RectTransform* rect = _element->GetComponent<RectTransform>();
    if (rect == nullptr) {
        return "\"" + path + "\" has no rectangle";
    }
    _point = rect->GetScreenCentre();
    const GameObject* hit = _events.Raycast(_point);
    if (hit == nullptr) {
        return "\"" + path + "\" takes no touches at its centre (nothing there is a raycast target)";
    }
    // A hit on a child or a parent of the element also counts as reaching it, for instance a label
    // inside the button that was asked for.
    if (hit != _element && !hit->IsDescendantOf(*_element) && !_element->IsDescendantOf(*hit)) {
        return "\"" + path + "\" is covered by \"" + PathOf(*hit) + "\"";
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> UiQuery::VisibleLabels(EventSystem& _events) {
    std::vector<std::pair<std::string, std::string>> labels;
    std::vector<UiNode> nodes;
    for (Canvas* canvas : _events.GetCanvases()) {
        nodes.clear();
        canvas->Layout(nodes);
        for (const UiNode& node : nodes) {
            for (const Label* label : node.object->GetComponents<Label>()) {
                // The two alphas multiply: a label of alpha 1 on a node of alpha 0 gives 0 and is
                // left out.
                if (label->IsEnabled() && !label->text.empty() && label->color.w * node.alpha > 0.0f) {
                    labels.emplace_back(PathOf(*node.object), label->text);
                }
            }
        }
    }
    return labels;
}

std::vector<std::string> UiQuery::OpenScreens(EventSystem& _events) {
    std::vector<std::string> screens;
    for (Canvas* canvas : _events.GetCanvases()) {
        const GameObject& root = canvas->GetGameObject();
        for (std::size_t index = 0; index < root.GetChildCount(); ++index) {
            const GameObject& child = root.GetChild(index);
            // Only direct children count, each judged by its own active flag.
            if (child.IsActiveSelf() && !child.IsDestroyPending()) {
                screens.push_back(PathOf(child));
            }
        }
    }
    return screens;
}

} // namespace engine
