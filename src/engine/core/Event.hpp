#pragma once

#include "engine/core/Object.hpp"

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

// A multicast event, the one form every event hub of the game uses:
// - Subscribe appends: a method subscribed twice is called twice.
// - Unsubscribe removes the latest equal subscription (same object, same method).
// - Raise calls the list as it stood when the raise began, in subscription
//   order; changes made by handlers take effect from the next raise.
// - Raising an event without subscribers does nothing.
// A subscriber that is an engine Object and has been deleted is skipped, so a
// stale entry can never call into freed memory.
template <typename... Args>
class Event {
public:
    template <typename T> void Subscribe(T& _target, void (T::*_method)(Args...)) {
        subscriptions.push_back(MakeSubscription(_target, _method));
    }

    template <typename T> void Unsubscribe(T& _target, void (T::*_method)(Args...)) {
        const Subscription probe = MakeSubscription(_target, _method);
        for (auto it = subscriptions.rbegin(); it != subscriptions.rend(); ++it) {
            if (it->target == probe.target && it->method == probe.method) {
                subscriptions.erase(std::next(it).base());
                return;
            }
        }
    }

    void Raise(Args... _args) const {
        if (subscriptions.empty()) {
            return;
        }
        const std::vector<Subscription> snapshot = subscriptions;
        for (const Subscription& subscription : snapshot) {
            if (!subscription.handle.IsNull() && Object::Find(subscription.handle) == nullptr) {
                continue;
            }
            subscription.call(_args...);
        }
    }

    bool HasSubscribers() const { return !subscriptions.empty(); }
    std::size_t SubscriberCount() const { return subscriptions.size(); }
    void Clear() { subscriptions.clear(); }

private:
    using MethodKey = std::array<unsigned char, 32>;

    struct Subscription {
        const void* target = nullptr;
        MethodKey method{};
        Handle handle;                       // liveness of Object subscribers
        std::function<void(Args...)> call;
    };

    template <typename T> static Subscription MakeSubscription(T& _target, void (T::*_method)(Args...)) {
        static_assert(sizeof(_method) <= sizeof(MethodKey), "member pointer too large for the key");
        Subscription subscription;
        subscription.target = &_target;
        std::memcpy(subscription.method.data(), &_method, sizeof(_method));
        if constexpr (std::is_base_of_v<Object, T>) {
            subscription.handle = static_cast<const Object&>(_target).GetHandle();
        }
        T* target = &_target;
        subscription.call = [target, _method](Args... _args) { (target->*_method)(_args...); };
        return subscription;
    }

    std::vector<Subscription> subscriptions;
};

} // namespace engine
