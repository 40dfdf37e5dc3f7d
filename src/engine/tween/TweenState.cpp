/*
 * Turns an absolute elapsed time into a loop number and a position within that loop, then has the
 * subclass render it. Goto and GotoEnd both start the tween if it has not started yet, and both
 * show values through ShowCycle. Callbacks and rendering may kill the tween or a sequence above
 * it, so IsHalted is checked before going on.
 */
#include "engine/tween/TweenState.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void TweenState::Run(const std::function<void()>& _callback) {
    if (_callback) {
        // A copy, so the callback may replace itself through the handle while it runs.
        const std::function<void()> callback = _callback;
        callback();
    }
}

void TweenState::Start() {
    started = true;
    Capture();
    Run(onStart);
}

bool TweenState::Goto(double _elapsed) {
    elapsed = _elapsed;
    if (!started) {
        if (elapsed < delay - Time::kTolerance) {
            return false;
        }
        Start();
        if (IsHalted()) {
            return false;
        }
    }
    const double play = std::max(0.0, elapsed - delay);
    std::int64_t cycle = 0;
    double local = 0.0;
    bool atEnd = false;
    if (duration <= 0.0) {
        atEnd = true; // nothing to play: straight to the end
    } else if (loops > 0 && play >= duration * loops - Time::kTolerance) {
        cycle = loops - 1;
        local = duration;
        atEnd = true;
    } else {
        // The tolerance counts a play time just short of a boundary as the next loop, and the
        // clamp then lifts the slightly negative position to 0. With duration 2 and play 5, cycle
        // is 2 and local is 1.
        cycle = static_cast<std::int64_t>(std::floor((play + Time::kTolerance) / duration));
        local = std::clamp(play - static_cast<double>(cycle) * duration, 0.0, duration);
    }
    ShowCycle(cycle, local);
    if (IsHalted()) {
        return false;
    }
    Run(onUpdate);
    return atEnd && !IsHalted();
}

void TweenState::GotoEnd() {
    if (!started) {
        Start();
        if (IsHalted()) {
            return;
        }
    }
    // currentCycle is -1 until something has been shown, so an endless tween that was never shown
    // ends on loop 0.
    const std::int64_t cycle = loops > 0 ? loops - 1 : std::max<std::int64_t>(currentCycle, 0);
    ShowCycle(cycle, duration);
    if (!IsHalted()) {
        Run(onUpdate);
    }
}

// A yoyo of 1 second going from 0.9 to 1.2 renders 1.0, rewinds backward, then renders 0.8. Loops
// jumped over entirely are not rendered.
void TweenState::ShowCycle(std::int64_t _cycle, double _local) {
    if (_cycle != currentCycle) {
        if (currentCycle >= 0 && _cycle > currentCycle) {
            // Finish the loop being left, so a sequence runs its last callbacks.
            Render(IsForward(currentCycle) ? duration : 0.0);
            if (IsHalted()) {
                return;
            }
        }
        currentCycle = _cycle;
        Rewind(IsForward(_cycle));
    }
    Render(IsForward(_cycle) ? _local : duration - _local);
}

double TweenState::GetLength() const {
    return delay + duration * std::max(loops, 1);
}

bool TweenState::IsHalted() const {
    for (const TweenState* state = this; state != nullptr; state = state->owner) {
        if (state->killed || state->finished) {
            return true;
        }
    }
    return false;
}

bool TweenState::AreTargetsAlive() const {
    return std::all_of(targets.begin(), targets.end(),
                       [](const Ref<Object>& _target) { return _target.IsAlive(); });
}

} // namespace engine
