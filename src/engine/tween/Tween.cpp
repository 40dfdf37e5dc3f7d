/*
 * Implements the tween handle, which holds only an id and finds its state again on every call.
 * When the lookup fails, the call does nothing. Delay and loops are locked once the tween has
 * started or joined a sequence, while ease and callbacks can be replaced as long as the state is
 * found.
 */
#include "engine/tween/Tween.hpp"

#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/TweenState.hpp"

#include <algorithm>
#include <memory>

namespace engine {

TweenState* Tween::FindState() const {
    return TweenManager::Locate(id).state;
}

bool Tween::IsActive() const {
    const TweenState* state = FindState();
    if (state == nullptr || state->IsHalted()) {
        return false;
    }
    // Climbs to the outermost sequence, because a nested tween lives only as long as that does.
    // Its target list holds the objects of everything nested below it.
    while (state->owner != nullptr) {
        state = state->owner;
    }
    return state->AreTargetsAlive();
}

void Tween::Kill(Complete _complete) const {
    const TweenManager::Location found = TweenManager::Locate(id);
    if (found.state != nullptr) {
        found.manager->Kill(*found.state, _complete);
    }
}

Tween Tween::SetDelay(float _seconds) const {
    if (TweenState* state = FindState(); state != nullptr && !state->IsHalted()) {
        // A sequence has stored the tween's length by the time owner is set, so a later change of
        // timing would no longer fit the timeline.
        if (state->started || state->owner != nullptr) {
            Log::Error("Tween.SetDelay: ignored, the tween has started or belongs to a sequence");
        } else {
            state->delay = std::max(0.0, static_cast<double>(_seconds));
        }
    }
    return *this;
}

Tween Tween::SetLoops(int _loops, LoopType _loopType) const {
    if (TweenState* state = FindState(); state != nullptr && !state->IsHalted()) {
        if (state->started || state->owner != nullptr) {
            Log::Error("Tween.SetLoops: ignored, the tween has started or belongs to a sequence");
        } else {
            // Any negative count becomes -1 for endless, and 0 becomes 1, so -3, 0 and 3 turn into
            // -1, 1 and 3.
            state->loops = _loops < 0 ? -1 : std::max(1, _loops);
            state->loopType = _loopType;
        }
    }
    return *this;
}

Tween Tween::SetEase(Ease _ease) const {
    if (TweenState* state = FindState()) {
        state->easing.ease = _ease;
        // Cleared with the new ease, so that no curve from an earlier call stays in force beside
        // it.
        state->easing.curve.reset();
    }
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& _curve) const {
    if (TweenState* state = FindState()) {
        // Holds its own copy, so the caller's curve may change or go away while the tween runs.
        state->easing.curve = std::make_shared<const AnimationCurve>(_curve);
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> _callback) const {
    if (TweenState* state = FindState()) {
        state->onStart = std::move(_callback);
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> _callback) const {
    if (TweenState* state = FindState()) {
        state->onUpdate = std::move(_callback);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> _callback) const {
    if (TweenState* state = FindState()) {
        state->onComplete = std::move(_callback);
    }
    return *this;
}

} // namespace engine
