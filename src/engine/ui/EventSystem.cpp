/*
 * Finds which interface object lies under each finger and turns touch phases into press, release,
 * click and focus changes. Each Input phase lays out the live canvases, then handles the touches
 * one by one: a raycast gives the hit object, a walk up its parents gives the handler, and the
 * finger's Pointer entry remembers the press until release. Raycasts and the frame's layout share
 * one node list, which each canvas overwrites. Objects are held between frames through Ref, so one
 * destroyed during a press is simply no longer found.
 */
#include "engine/ui/EventSystem.hpp"

#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine {
namespace {

// The object, from _object up through its parents, with a component of that kind.
template <typename Handler> GameObject* HandlerObject(GameObject* _object) {
    for (GameObject* object = _object; object != nullptr; object = object->GetParent()) {
        for (const auto& component : object->GetAllComponents()) {
            // A disabled handler doesn't stop the search; the climb goes on to the next parent.
            if (dynamic_cast<Handler*>(component.get()) != nullptr && component->IsActiveAndEnabled()) {
                return object;
            }
        }
    }
    return nullptr;
}

// Calls each enabled handler of the kind on this one object. The targets are gathered as Refs
// first, because a handler may add or destroy components while the calls run, and each is checked
// again just before its turn.
template <typename Handler, typename Call> void Send(GameObject* _object, Call _call) {
    if (_object == nullptr) {
        return;
    }
    std::vector<Ref<Component>> targets;
    for (const auto& component : _object->GetAllComponents()) {
        if (dynamic_cast<Handler*>(component.get()) != nullptr) {
            targets.emplace_back(*component);
        }
    }
    for (const Ref<Component>& target : targets) {
        if (Component* live = target.Get(); live && live->IsActiveAndEnabled()) {
            _call(*dynamic_cast<Handler*>(live));
        }
    }
}

// Tests in the node's own units, where the pivot is the origin: a 100x40 node with a centred pivot
// spans -50 to 50 and -20 to 20. Points on the edge count as inside. A node whose matrix can't be
// inverted, such as one scaled to zero, is never hit.
bool Inside(const UiNode& _node, const glm::vec2& _screenPoint) {
    glm::vec2 local(0.0f);
    if (!UiScreenToLocal(_node.world, _screenPoint, local)) {
        return false;
    }
    const glm::vec2 lowerLeft = -_node.pivot * _node.size;
    const glm::vec2 upperRight = lowerLeft + _node.size;
    return local.x >= lowerLeft.x && local.x <= upperRight.x && local.y >= lowerLeft.y &&
           local.y <= upperRight.y;
}

bool IsRaycastTarget(const GameObject& _object) {
    for (const auto& component : _object.GetAllComponents()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic != nullptr && graphic->raycastTarget && graphic->IsEnabled()) {
            return true;
        }
    }
    return false;
}

} // namespace

EventSystem::EventSystem(Scene& _scene) : scene(_scene) {
    // The hook is installed only if the input system exists by now; one added later doesn't get it
    // from here.
    if (InputSystem* input = _scene.GetService<InputSystem>()) {
        input->SetPointerOverInterfaceHook(
            [this](glm::vec2 _position) { return Raycast(_position) != nullptr; });
    }
}

EventSystem& EventSystem::Of(Scene& _scene) {
    if (EventSystem* found = _scene.GetService<EventSystem>()) {
        return *found;
    }
    return _scene.AddService<EventSystem>(_scene);
}

void EventSystem::Register(Canvas& _canvas) {
    // Prevents a double entry. A canvas enabled again therefore moves to the end of the
    // registration order.
    Unregister(_canvas);
    canvases.emplace_back(_canvas);
}

void EventSystem::Unregister(Canvas& _canvas) {
    const Ref<Canvas> target(_canvas);
    // Entries whose canvas no longer exists are swept out along the way.
    std::erase_if(canvases, [&](const Ref<Canvas>& _entry) { return _entry == target || !_entry; });
}

std::vector<Canvas*> EventSystem::GetCanvases() const {
    std::vector<Canvas*> live;
    for (const Ref<Canvas>& canvas : canvases) {
        if (Canvas* found = canvas.Get(); found && found->IsActiveAndEnabled()) {
            live.push_back(found);
        }
    }
    // Must be stable: canvases with equal sortingOrder keep their registration order, so drawing
    // and hit order don't flicker between them.
    std::stable_sort(live.begin(), live.end(),
                     [](const Canvas* _a, const Canvas* _b) { return _a->sortingOrder < _b->sortingOrder; });
    return live;
}

bool EventSystem::PassesFilters(const GameObject& _object, const glm::vec2& _screenPoint) const {
    for (const GameObject* object = &_object; object != nullptr; object = object->GetParent()) {
        for (const auto& component : object->GetAllComponents()) {
            const auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
            if (filter != nullptr && component->IsEnabled() &&
                !filter->IsRaycastLocationValid(_screenPoint, nullptr)) {
                return false;
            }
        }
        // Checked after the object's own filters, so those on the nearest canvas still count while
        // those above it don't.
        if (object->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return true;
}

// Goes through canvases and nodes from last to first, so the first match is the topmost. Each
// canvas is laid out again on the way, so the test uses current positions; the call thus writes to
// transforms and replaces the shared node list.
GameObject* EventSystem::Raycast(const glm::vec2& _screenPoint) {
    const std::vector<Canvas*> ordered = GetCanvases();
    for (auto canvas = ordered.rbegin(); canvas != ordered.rend(); ++canvas) {
        nodes.clear();
        (*canvas)->Layout(nodes);
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            if (!node->blocksRaycasts || !IsRaycastTarget(*node->object) || !Inside(*node, _screenPoint)) {
                continue;
            }
            // A refusal doesn't end the search: the point falls through to whatever lies beneath.
            if (PassesFilters(*node->object, _screenPoint)) {
                return node->object;
            }
        }
    }
    return nullptr;
}

// Finds the finger's entry or adds an empty one. The reference points into the vector, and adding
// another finger can move the entries, so don't keep it across calls.
EventSystem::Pointer& EventSystem::PointerFor(int _fingerId) {
    for (Pointer& pointer : pointers) {
        if (pointer.fingerId == _fingerId) {
            return pointer;
        }
    }
    pointers.push_back(Pointer{_fingerId, {}, {}});
    return pointers.back();
}

bool EventSystem::IsPointerOverGameObject(int _fingerId) const {
    for (const Pointer& pointer : pointers) {
        if (pointer.fingerId == _fingerId) {
            return pointer.hovered.IsAlive();
        }
    }
    return false;
}

GameObject* EventSystem::GetPressed(int _fingerId) const {
    for (const Pointer& pointer : pointers) {
        if (pointer.fingerId == _fingerId) {
            return pointer.pressed.Get();
        }
    }
    return nullptr;
}

InputField* EventSystem::GetFocused() const {
    return focused.Get();
}

void EventSystem::SetFocused(InputField* _field) {
    InputField* previous = focused.Get();
    if (previous == _field) {
        return;
    }
    // Stored before the callbacks, so an onEndEdit listener that asks for the focus already gets
    // the new field. The old field ends its edit before the new one starts.
    focused = Ref<InputField>(_field);
    if (previous != nullptr) {
        previous->DeactivateInputField();
    }
    if (_field != nullptr) {
        _field->ActivateInputField();
    }
}

void EventSystem::OnFramePhase(Scene& /*_scene*/, FramePhase _phase) {
    if (_phase != FramePhase::Input) {
        return;
    }
    // Every frame, touched or not, so anchored positions follow a resized screen.
    for (Canvas* canvas : GetCanvases()) {
        nodes.clear();
        canvas->Layout(nodes);
    }
    ProcessTouches();
}

void EventSystem::ProcessTouches() {
    const InputSystem* input = scene.GetService<InputSystem>();
    if (input == nullptr) {
        return;
    }
    std::vector<int> present;
    for (int index = 0; index < input->TouchCount(); ++index) {
        const Touch touch = input->GetTouch(index);
        // Noted for the clean-up after the loop, which forgets fingers that are no longer
        // reported.
        present.push_back(touch.fingerId);
        const PointerEvent event{touch.fingerId, touch.position};
        GameObject* hit = Raycast(touch.position);
        Pointer& pointer = PointerFor(touch.fingerId);
        pointer.hovered = Ref<GameObject>(hit);
        switch (touch.phase) {
        case TouchPhase::Began: {
            GameObject* press = HandlerObject<PointerDownHandler>(hit);
            // An object that handles only clicks must still be recorded as pressed, or its click
            // could never complete.
            if (press == nullptr) {
                press = HandlerObject<PointerClickHandler>(hit);
            }
            pointer.pressed = Ref<GameObject>(press);
            InputField* field = hit ? hit->GetComponentInParent<InputField>() : nullptr;
            // Runs before the press is delivered, so the old field's onEndEdit listeners finish
            // before any OnPointerDown. A touch on anything but an enabled field clears the focus.
            SetFocused(field != nullptr && field->IsActiveAndEnabled() ? field : nullptr);
            Send<PointerDownHandler>(press,
                                     [&](PointerDownHandler& _handler) { _handler.OnPointerDown(event); });
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            GameObject* pressed = pointer.pressed.Get();
            // Cleared before the handlers run, so GetPressed already returns nullptr for this
            // finger inside OnPointerUp.
            pointer.pressed.Reset();
            Send<PointerUpHandler>(pressed, [&](PointerUpHandler& _handler) { _handler.OnPointerUp(event); });
            // A cancelled touch gets the release but no click. Both ends are compared by handler
            // object, so pressing a button's icon and lifting over its label still clicks. If a
            // child with its own PointerDownHandler takes the press, the two objects differ and
            // the button around it gets no click.
            if (touch.phase == TouchPhase::Ended && pressed != nullptr &&
                HandlerObject<PointerClickHandler>(hit) == pressed) {
                Send<PointerClickHandler>(
                    pressed, [&](PointerClickHandler& _handler) { _handler.OnPointerClick(event); });
            }
            break;
        }
        }
    }
    // Done by absence, not on Ended, so a lifted finger's hovered object can still be queried as
    // long as the input system lists the touch.
    std::erase_if(pointers, [&](const Pointer& _pointer) {
        return std::find(present.begin(), present.end(), _pointer.fingerId) == present.end();
    });
}

} // namespace engine
