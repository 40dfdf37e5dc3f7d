/*
 * Tests a ray against a box by carrying the ray into the box's local space and clipping it there
 * against three pairs of faces. CurrentPlacement supplies the matrix and reuses it while the chain
 * of transforms and their versions stay the same. The kept matrix is changed inside const calls,
 * so Intersect calls on one collider must not overlap across threads.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

const BoxCollider::Placement& BoxCollider::CurrentPlacement() const {
    std::size_t depth = 0;
    bool isKept = placement.depth > 0;
    for (const GameObject* object = &GetGameObject(); object != nullptr;
         object = object->GetParent(), ++depth) {
        const Transform& transform = object->GetTransform();
        if (depth >= Placement::kMaxDepth || placement.chain[depth] != &transform ||
            placement.versions[depth] != transform.GetVersion()) {
            isKept = false;
            break;
        }
    }
    // Matching entries are not enough: if three transforms were stored and the topmost parent is
    // then detached, the remaining two still match, and only the depth differs.
    if (isKept && depth == placement.depth) {
        return placement;
    }
    const glm::mat4 localToWorld = GetTransform().GetLocalToWorldMatrix();
    // A flat matrix has no inverse. The identity is just a filler, since Intersect returns before
    // using it.
    placement.isFlat = std::abs(glm::determinant(glm::mat3(localToWorld))) < 1e-12f;
    placement.worldToLocal = placement.isFlat ? glm::mat4(1.0f) : glm::inverse(localToWorld);
    // Zero marks the placement as not kept until the chain is fully recorded. Eight transforms
    // fit; with a ninth the early return leaves it at zero.
    placement.depth = 0;
    std::size_t chainDepth = 0;
    for (const GameObject* object = &GetGameObject(); object != nullptr; object = object->GetParent()) {
        if (chainDepth == Placement::kMaxDepth) {
            return placement; // too deep to watch: worked out anew every time
        }
        placement.chain[chainDepth] = &object->GetTransform();
        placement.versions[chainDepth] = object->GetTransform().GetVersion();
        ++chainDepth;
    }
    placement.depth = chainDepth;
    return placement;
}

std::optional<float> BoxCollider::Intersect(const Ray& _ray, float _maxDistance) const {
    const Placement& current = CurrentPlacement();
    if (current.isFlat) {
        return std::nullopt; // flattened to nothing by a zero scale
    }
    // The transform is affine, so the ray parameter is the same in local space:
    // a hit found there lies at the same distance along the world ray.
    const glm::mat4& worldToLocal = current.worldToLocal;
    const glm::vec3 origin = glm::vec3(worldToLocal * glm::vec4(_ray.origin, 1.0f));
    // With w = 0 the translation does not apply. The result is not normalised on purpose: under a
    // scale of 2 its length is 0.5, which keeps distances in world units.
    const glm::vec3 direction = glm::vec3(worldToLocal * glm::vec4(_ray.direction, 0.0f));
    // The absolute value keeps low below high for a negative size.
    const glm::vec3 halfSize = glm::abs(size) * 0.5f;
    const glm::vec3 low = center - halfSize;
    const glm::vec3 high = center + halfSize;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces either misses outright or gets no limit from this axis;
        // dividing could give 0/0.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return std::nullopt;
            }
            continue;
        }
        // With faces at -1 and 1, origin -5 and direction 1, the ray is between them from 4 to 6.
        // A negative direction yields the two in reverse, hence the swap.
        float near = (low[axis] - origin[axis]) / direction[axis];
        float far = (high[axis] - origin[axis]) / direction[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
    // Inside the box, enter is negative: from the centre of that example it is -1, so the ray
    // misses.
    if (enter > leave || enter < 0.0f || enter > _maxDistance) {
        return std::nullopt;
    }
    return enter;
}

} // namespace engine
