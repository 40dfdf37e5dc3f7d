#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/SceneService.hpp"
#include "engine/ui/Canvas.hpp"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class GameObject;
class InputField;
class Scene;

// The interface's share of the touches. In the Input phase of every frame,
// after the input system, it finds the element under each finger (the last
// one drawn wins: hit order is the reverse of draw order), sends pointer
// down to the element's nearest handler on a finger's first frame, pointer
// up to that same object when it lifts, and a click when it lifts over the
// object it pressed. An element is hit when it is active, carries an enabled
// graphic that is a raycast target, contains the point, is not under a
// canvas group that lets touches through, and every hit filter on it and its
// parents agrees. It also keeps the focused input field, and answers the
// input system's question whether a point lies over the interface.
class EventSystem : public SceneService {
public:
    explicit EventSystem(Scene& _scene);

    // The scene's event system, added on first use (after the input system,
    // when there is one, so that it sees this frame's touches).
    static EventSystem& Of(Scene& _scene);

    void Register(Canvas& _canvas);
    void Unregister(Canvas& _canvas);
    // Enabled canvases in draw order.
    std::vector<Canvas*> GetCanvases() const;

    // The topmost element hit at a screen point, or nullptr.
    GameObject* Raycast(const glm::vec2& _screenPoint);
    bool IsPointerOverGameObject(int _fingerId) const;
    // The object that took the finger's press, while it is down.
    GameObject* GetPressed(int _fingerId) const;

    InputField* GetFocused() const;
    void SetFocused(InputField* _field);

    void OnFramePhase(Scene& _scene, FramePhase _phase) override;

private:
    struct Pointer {
        int fingerId = 0;
        Ref<GameObject> pressed;
        Ref<GameObject> hovered;
    };

    void ProcessTouches();
    Pointer& PointerFor(int _fingerId);
    bool PassesFilters(const GameObject& _object, const glm::vec2& _screenPoint) const;

    Scene& scene;
    std::vector<Ref<Canvas>> canvases; // in registration order
    std::vector<Pointer> pointers;
    std::vector<UiNode> nodes; // reused by every raycast
    Ref<InputField> focused;
};

} // namespace engine
