/*
 * Holds pending calls in one list, in the order they were scheduled, and runs the due ones when
 * RunDue is called. An entry keeps a reference to its component and a method name, which is
 * resolved through Component::CallMethod only at run time. Cancelling and querying match owners by
 * handle.
 */
#include "engine/core/DelayedCalls.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

namespace engine {

void DelayedCalls::Schedule(Component& _owner, std::string_view _methodName, float _delaySeconds) {
    Call call;
    call.owner = Ref<Component>(_owner);
    call.methodName = std::string(_methodName);
    // A negative delay counts as zero.
    call.dueAt = time.time + static_cast<double>(std::max(0.0f, _delaySeconds));
    // RunDue requires a later frame than this one, so a call with zero delay made in frame 10 runs
    // in frame 11 at the earliest, even if RunDue has yet to run in frame 10.
    call.scheduledInFrame = time.frameCount;
    call.serial = nextSerial++;
    calls.push_back(std::move(call));
}

void DelayedCalls::Cancel(const Component& _owner) {
    std::erase_if(calls, [&](const Call& call) { return call.owner.GetHandle() == _owner.GetHandle(); });
}

void DelayedCalls::Cancel(const Component& _owner, std::string_view _methodName) {
    std::erase_if(calls, [&](const Call& call) {
        return call.owner.GetHandle() == _owner.GetHandle() && call.methodName == _methodName;
    });
}

bool DelayedCalls::IsPending(const Component& _owner, std::string_view _methodName) const {
    return std::any_of(calls.begin(), calls.end(), [&](const Call& call) {
        return call.owner.GetHandle() == _owner.GetHandle() && call.methodName == _methodName;
    });
}

void DelayedCalls::RunDue() {
    std::erase_if(calls, [](const Call& call) { return !call.owner; });
    // Take the due calls out first: a called method may schedule or cancel others.
    std::vector<Call> due;
    for (auto it = calls.begin(); it != calls.end();) {
        if (it->scheduledInFrame < time.frameCount && time.time >= it->dueAt - Time::kTolerance) {
            due.push_back(std::move(*it));
            it = calls.erase(it);
        } else {
            ++it;
        }
    }
    // Earlier due times go first: of two calls due at 2.0 and 1.5, the second runs first. Equal
    // times keep their scheduling order, because the sort is stable.
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.dueAt < b.dueAt; });
    for (const Call& call : due) {
        // Looked up again for each call, since one run earlier in this loop may have deleted the
        // owner. A name without a registered method does nothing.
        if (Component* owner = call.owner.Get()) {
            owner->CallMethod(call.methodName);
        }
    }
}

} // namespace engine
