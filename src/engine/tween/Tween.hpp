#pragma once

#include "engine/tween/Ease.hpp"

#include <cstdint>
#include <functional>

namespace engine {

class AnimationCurve;
class TweenState;

enum class Complete { No, Yes };
enum class LoopType { Restart, Yoyo };

// Handle of a tween started by a TweenManager: a plain id, safe to keep in a
// field forever. Once the tween has ended, been killed, or its manager is
// gone, the handle is inactive and every call on it does nothing.
//
// A tween is first advanced in the frame after the one that started it, in
// game time; it reads its start values when it starts (after its delay).
// OnComplete runs once, in the frame the tween ends, after its final value is
// applied. A tween bound to an object stops silently, without callbacks, once
// that object is gone. Settings return the handle, so calls chain.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Stops the tween where it stands; Complete::Yes first jumps to its end
    // (passing a sequence's remaining callbacks) and runs OnComplete.
    void Kill(Complete _complete = Complete::No) const;

    // Timing is set before the tween starts; later changes are ignored.
    Tween SetDelay(float _seconds) const;
    // _loops = -1 loops forever; Yoyo plays every other loop backward.
    Tween SetLoops(int _loops, LoopType _loopType = LoopType::Restart) const;
    Tween SetEase(Ease _ease) const;
    Tween SetEase(const AnimationCurve& _curve) const;
    // Each replaces the callback set before.
    Tween OnStart(std::function<void()> _callback) const;
    Tween OnUpdate(std::function<void()> _callback) const;
    Tween OnComplete(std::function<void()> _callback) const;

    std::uint64_t GetId() const { return id; }
    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class TweenManager;
    explicit Tween(std::uint64_t _id) : id(_id) {}
    TweenState* FindState() const;

    std::uint64_t id = 0;
};

} // namespace engine
