#pragma once

#include "engine/core/Object.hpp"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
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
// The list is shared with the raises running over it and copied only when it
// changes during one, so a raise itself allocates nothing.
template <typename... Args> class Event {
public:
    template <typename T> void Subscribe(T& _target, void (T::*_method)(Args...)) {
        Writable().push_back(MakeSubscription(_target, _method));
    }

    template <typename T> void Unsubscribe(T& _target, void (T::*_method)(Args...)) {
        if (!subscriptions) {
            return;
        }
        const Subscription probe = MakeSubscription(_target, _method);
        for (auto it = subscriptions->rbegin(); it != subscriptions->rend(); ++it) {
            if (it->target == probe.target && it->method == probe.method) {
                const std::size_t index =
                    static_cast<std::size_t>(std::distance(it, subscriptions->rend())) - 1;
                std::vector<Subscription>& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
        }
    }

    void Raise(Args... _args) const {
        if (!HasSubscribers()) {
            return;
        }
        const std::shared_ptr<std::vector<Subscription>> snapshot = subscriptions;
        for (const Subscription& subscription : *snapshot) {
            if (!subscription.handle.IsNull() && Object::Find(subscription.handle) == nullptr) {
                continue;
            }
            subscription.call(_args...);
        }
    }

    bool HasSubscribers() const { return subscriptions && !subscriptions->empty(); }
    std::size_t SubscriberCount() const { return subscriptions ? subscriptions->size() : 0; }
    void Clear() { subscriptions.reset(); }

private:
    using MethodKey = std::array<unsigned char, 32>;

    struct Subscription {
        const void* target = nullptr;
        MethodKey method{};
        Handle handle; // liveness of Object subscribers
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

    // The list to change: a copy when a raise is still running over the current one.
    std::vector<Subscription>& Writable() {
        if (!subscriptions) {
            subscriptions = std::make_shared<std::vector<Subscription>>();
        } else if (subscriptions.use_count() > 1) {
            subscriptions = std::make_shared<std::vector<Subscription>>(*subscriptions);
        }
        return *subscriptions;
    }

    std::shared_ptr<std::vector<Subscription>> subscriptions;
};

} // namespace engine
