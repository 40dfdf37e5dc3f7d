/*
 * Keeps scripted events in a list and hands over those that are due at each poll.
 */
#include "engine/input/ScriptedInputSource.hpp"

#include <algorithm>
#include <limits>

namespace engine {

// The lowest possible frame number makes the event due at any poll and sorts it ahead of those
// pushed for a frame.
void ScriptedInputSource::Push(const InputEvent& _event) {
    pending.push_back(Scheduled{std::numeric_limits<std::int64_t>::min(), _event});
}

void ScriptedInputSource::PushAt(std::int64_t _frame, const InputEvent& _event) {
    pending.push_back(Scheduled{_frame, _event});
}

void ScriptedInputSource::Poll(std::int64_t _frame, std::vector<InputEvent>& _events) {
    // Both steps must be stable, or events of the same frame, such as a down and its up, could
    // swap.
    auto due = std::stable_partition(pending.begin(), pending.end(),
                                     [&](const Scheduled& _scheduled) { return _scheduled.frame <= _frame; });
    std::stable_sort(pending.begin(), due,
                     [](const Scheduled& _a, const Scheduled& _b) { return _a.frame < _b.frame; });
    for (auto it = pending.begin(); it != due; ++it) {
        _events.push_back(it->event);
    }
    pending.erase(pending.begin(), due);
}

} // namespace engine
