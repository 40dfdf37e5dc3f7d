#pragma once

#include "engine/core/Object.hpp"

#include <type_traits>

namespace engine {

// Weak reference to a scene object or component. It never owns its target and
// tests as absent once the target has been deleted (at the end-of-frame flush,
// or at once for immediate destruction). Lists and grids of the game hold these.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}
    Ref(T& target) : handle(static_cast<const Object&>(target).GetHandle()) {}

    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle(other.GetHandle()) {}

    T* Get() const { return static_cast<T*>(Object::Find(handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    Handle GetHandle() const { return handle; }
    void Reset() { handle = Handle{}; }

    // Same target, whether or not it still lives.
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle == b.handle; }

private:
    Handle handle;
};

} // namespace engine
