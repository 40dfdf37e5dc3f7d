#pragma once

#include "engine/core/Ref.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct Time;

// Calls of a component's method by name after a delay in game time. A call
// whose component is gone by then is dropped.
class DelayedCalls {
public:
    explicit DelayedCalls(const Time& _time) : time(_time) {}

    void Schedule(Component& _owner, std::string_view _methodName, float _delaySeconds);
    void Cancel(const Component& _owner);
    void Cancel(const Component& _owner, std::string_view _methodName);
    bool IsPending(const Component& _owner, std::string_view _methodName) const;
    std::size_t Count() const { return calls.size(); }

    // Frame loop step: runs every call that is due, in the order scheduled.
    void RunDue();

private:
    struct Call {
        Ref<Component> owner;
        std::string methodName;
        double dueAt = 0.0;
        std::int64_t scheduledInFrame = 0;
        std::uint64_t serial = 0;
    };

    const Time& time;
    std::vector<Call> calls;
    std::uint64_t nextSerial = 1;
};

} // namespace engine
