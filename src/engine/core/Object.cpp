/*
 * Maps handles to living objects through a table of slots. Construction takes a freed slot or
 * appends one; destruction empties the slot, raises its generation and offers it for reuse, and
 * lookups compare generations to turn old handles away.
 */
#include "engine/core/Object.hpp"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Single-threaded by design: the whole game runs on the main loop.
struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 stays empty
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t liveCount = 0;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

Object::Object() {
    Registry& registry = GetRegistry();
    std::uint32_t index = 0;
    if (!registry.freeSlots.empty()) {
        // The slot freed last goes out first: after the object at {5, 1} is deleted, the next one
        // gets {5, 2}, which the old handle does not match.
        index = registry.freeSlots.back();
        registry.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(registry.slots.size());
        registry.slots.emplace_back();
    }
    Slot& slot = registry.slots[index];
    slot.object = this;
    handle = Handle{index, slot.generation};
    ++registry.liveCount;
}

Object::~Object() {
    Registry& registry = GetRegistry();
    Slot& slot = registry.slots[handle.index];
    slot.object = nullptr;
    ++slot.generation;
    // After 4294967295 the count wraps to 0, which is skipped to keep slot generations nonzero.
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    registry.freeSlots.push_back(handle.index);
    --registry.liveCount;
}

Object* Object::Find(Handle _handle) {
    Registry& registry = GetRegistry();
    if (_handle.index == 0 || _handle.index >= registry.slots.size()) {
        return nullptr;
    }
    const Slot& slot = registry.slots[_handle.index];
    return slot.generation == _handle.generation ? slot.object : nullptr;
}

std::uint32_t Object::LiveCount() { return GetRegistry().liveCount; }

} // namespace engine
