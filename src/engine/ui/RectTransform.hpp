#pragma once

#include "engine/core/Component.hpp"

#include <glm/glm.hpp>

namespace engine {

// A screen point in the plane of an interface object's matrix (own units to
// screen pixels); only x and y count, so a flattened z scale does no harm.
// Returns false for a matrix that squashes the plane to a line.
bool UiScreenToLocal(const glm::mat4& _world, const glm::vec2& _screenPoint, glm::vec2& _local);

// An axis-aligned rectangle in its parent's rectangle, for interface objects.
// The object's Transform stays the truth for where it stands: its local
// position is the pivot's place relative to the parent rectangle's pivot, in
// canvas units, so local moves, scale tweens and re-parenting keep working.
// The anchored position is derived from it: the pivot's offset from the anchor
// reference point (the anchors' rectangle in the parent, taken at the pivot).
// Every setter keeps the anchored position, and a change of the parent's
// rectangle keeps it too once the canvas lays the tree out again.
class RectTransform : public Component {
public:
    glm::vec2 GetAnchorMin() const { return anchorMin; }
    glm::vec2 GetAnchorMax() const { return anchorMax; }
    glm::vec2 GetPivot() const { return pivot; }
    glm::vec2 GetSizeDelta() const { return sizeDelta; }
    void SetAnchorMin(const glm::vec2& _anchor);
    void SetAnchorMax(const glm::vec2& _anchor);
    void SetAnchors(const glm::vec2& _min, const glm::vec2& _max);
    void SetPivot(const glm::vec2& _pivot);
    void SetSizeDelta(const glm::vec2& _size);

    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& _position);

    // Size of the rectangle in its own units (before its scale).
    glm::vec2 GetSize() const;
    glm::vec2 GetParentSize() const;
    // Corners relative to the pivot, in its own units: x,y the lower left, z,w the upper right.
    glm::vec4 GetLocalRect() const;
    // The rectangle's four corners in screen pixels (origin bottom-left, y up).
    void GetScreenCorners(glm::vec2 (&_corners)[4]) const;
    glm::vec2 GetScreenCentre() const;
    bool ContainsScreenPoint(const glm::vec2& _screenPoint) const;
    // A screen point in this rectangle's local units, relative to its pivot.
    glm::vec2 ScreenToLocalPoint(const glm::vec2& _screenPoint) const;

    // Keeps the anchored position after the parent's rectangle changed; the
    // canvas calls it for every object as it lays the tree out.
    void Refresh();

private:
    glm::vec2 ReferencePoint() const;
    glm::vec2 CurrentReference() const;

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    // The reference point the local position was last measured from, and
    // against which parent: a re-parented object starts anew.
    mutable glm::vec2 cachedReference{0.0f};
    mutable const GameObject* cachedParent = nullptr;
    mutable bool hasCache = false;
};

} // namespace engine
