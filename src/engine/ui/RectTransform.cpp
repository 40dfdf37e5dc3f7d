/*
 * Derives a rectangle's size and place from its parent's rectangle, its anchors and its pivot, and
 * converts screen points to local units. The transform's local position is the stored truth; the
 * anchored position is its offset from a reference point on the parent. That point is cached as it
 * was when the position was last set, so Refresh can notice that the parent changed and move the
 * object along.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/GameObject.hpp"

#include <cmath>

namespace engine {

namespace {
const RectTransform* ParentRect(const GameObject& _object) {
    const GameObject* parent = _object.GetParent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}
} // namespace

glm::vec2 RectTransform::GetParentSize() const {
    const RectTransform* parent = ParentRect(GetGameObject());
    return parent ? parent->GetSize() : glm::vec2(0.0f);
}

glm::vec2 RectTransform::GetSize() const {
    // Asks up the chain of parents each time. Anchors 0 to 1 in a parent 1080 wide with a delta of
    // -40 give 1040.
    return sizeDelta + (anchorMax - anchorMin) * GetParentSize();
}

// Measured from the parent's pivot. In a 1000x200 parent with a centred pivot, both anchors at (1,
// 0) give (500, -100). When the anchors differ, this object's pivot picks the point between them.
glm::vec2 RectTransform::ReferencePoint() const {
    const RectTransform* parent = ParentRect(GetGameObject());
    if (parent == nullptr) {
        return glm::vec2(0.0f);
    }
    const glm::vec2 parentSize = parent->GetSize();
    const glm::vec2 parentLowerLeft = -parent->GetPivot() * parentSize;
    return parentLowerLeft + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
}

glm::vec2 RectTransform::CurrentReference() const {
    // A parent that merely changed size doesn't renew the cache here; the old point is what the
    // current local position was based on.
    if (!hasCache || cachedParent != GetGameObject().GetParent()) {
        cachedReference = ReferencePoint();
        cachedParent = GetGameObject().GetParent();
        hasCache = true;
    }
    return cachedReference;
}

glm::vec2 RectTransform::GetAnchoredPosition() const {
    return glm::vec2(GetTransform().GetLocalPosition()) - CurrentReference();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& _position) {
    cachedReference = ReferencePoint();
    cachedParent = GetGameObject().GetParent();
    hasCache = true;
    glm::vec3 local = GetTransform().GetLocalPosition();
    local.x = cachedReference.x + _position.x;
    local.y = cachedReference.y + _position.y;
    GetTransform().SetLocalPosition(local);
}

// Keeps the anchored position when the parent's geometry changes. If a right-hand reference moves
// from 500 to 600, an object at 480 stays 20 to its left and lands at 580. On first use or under a
// new parent, the local position is kept instead and the offset follows from it.
void RectTransform::Refresh() {
    if (!hasCache || cachedParent != GetGameObject().GetParent()) {
        CurrentReference();
        return;
    }
    const glm::vec2 now = ReferencePoint();
    if (now != cachedReference) {
        SetAnchoredPosition(glm::vec2(GetTransform().GetLocalPosition()) - cachedReference);
    }
}

void RectTransform::SetAnchorMin(const glm::vec2& _anchor) {
    SetAnchors(_anchor, anchorMax);
}
void RectTransform::SetAnchorMax(const glm::vec2& _anchor) {
    SetAnchors(anchorMin, _anchor);
}

void RectTransform::SetAnchors(const glm::vec2& _min, const glm::vec2& _max) {
    // Read before the anchors change, since they move the reference point. The offset is then
    // applied to the new point, so the object itself moves.
    const glm::vec2 anchored = GetAnchoredPosition();
    anchorMin = _min;
    anchorMax = _max;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(const glm::vec2& _pivot) {
    const glm::vec2 anchored = GetAnchoredPosition();
    pivot = _pivot;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(const glm::vec2& _size) {
    // No reposition is needed: the reference point doesn't depend on this object's own size, and
    // children catch up in their own Refresh.
    sizeDelta = _size;
}

glm::vec4 RectTransform::GetLocalRect() const {
    const glm::vec2 size = GetSize();
    const glm::vec2 lowerLeft = -pivot * size;
    return glm::vec4(lowerLeft, lowerLeft + size);
}

void RectTransform::GetScreenCorners(glm::vec2 (&_corners)[4]) const {
    const glm::vec4 rect = GetLocalRect();
    const glm::mat4 world = GetTransform().GetLocalToWorldMatrix();
    // Order: lower left, upper left, upper right, lower right.
    const glm::vec2 local[4] = {{rect.x, rect.y}, {rect.x, rect.w}, {rect.z, rect.w}, {rect.z, rect.y}};
    for (int corner = 0; corner < 4; ++corner) {
        _corners[corner] = glm::vec2(world * glm::vec4(local[corner], 0.0f, 1.0f));
    }
}

glm::vec2 RectTransform::GetScreenCentre() const {
    glm::vec2 corners[4];
    GetScreenCorners(corners);
    // Opposite corners average to the middle even when rotated; the transform's position would
    // give the pivot instead.
    return (corners[0] + corners[2]) * 0.5f;
}

// Undoes the matrix in the plane, ignoring depth. With scale 2 and origin (100, 50), the point
// (140, 70) becomes (20, 10). On failure it returns false and leaves _local untouched.
bool UiScreenToLocal(const glm::mat4& _world, const glm::vec2& _screenPoint, glm::vec2& _local) {
    const glm::mat2 linear{glm::vec2(_world[0]), glm::vec2(_world[1])};
    const float determinant = glm::determinant(linear);
    if (determinant == 0.0f || !std::isfinite(determinant)) {
        return false;
    }
    _local = glm::inverse(linear) * (_screenPoint - glm::vec2(_world[3]));
    return true;
}

glm::vec2 RectTransform::ScreenToLocalPoint(const glm::vec2& _screenPoint) const {
    glm::vec2 local(0.0f);
    // The result isn't checked: a matrix that can't be inverted yields (0, 0), the same as a point
    // on the pivot.
    UiScreenToLocal(GetTransform().GetLocalToWorldMatrix(), _screenPoint, local);
    return local;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& _screenPoint) const {
    glm::vec2 local(0.0f);
    if (!UiScreenToLocal(GetTransform().GetLocalToWorldMatrix(), _screenPoint, local)) {
        return false;
    }
    const glm::vec4 rect = GetLocalRect();
    return local.x >= rect.x && local.x <= rect.z && local.y >= rect.y && local.y <= rect.w;
}

} // namespace engine
