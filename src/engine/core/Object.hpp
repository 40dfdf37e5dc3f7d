#pragma once

#include <cstdint>

namespace engine {

// Identity of a live engine object: a slot index plus the slot's generation.
// A slot's generation changes when its object is deleted, so a stale handle
// never finds the object that later reuses the slot.
struct Handle {
    std::uint32_t index = 0;      // 0 is never a live slot
    std::uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

// Base of every object the scene owns (game objects and components).
// Registers itself in a process-wide slot table on construction and leaves it
// on deletion; weak references (Ref<T>) look objects up there, so a reference
// that outlives its object tests as absent instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle; }

    // The live object for a handle, or nullptr once it has been deleted.
    static Object* Find(Handle _handle);
    static std::uint32_t LiveCount();

private:
    Handle handle;
};

} // namespace engine
