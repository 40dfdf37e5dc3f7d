#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// How a tween turns normalised time into progress: a built-in ease, or an
// editor curve when one is set.
struct Easing {
    Ease ease = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve;

    float Apply(float _time) const { return curve ? curve->Evaluate(_time) : ApplyEase(ease, _time); }
};

// Internal to the tween facility: one tween's timing (delay, duration, loops,
// ease) and callbacks. Its owner, the TweenManager for a tween of its own or
// the sequence that holds it, moves it along its timeline with Goto; what is
// animated is up to the subclass.
class TweenState {
public:
    TweenState(std::uint64_t _id, double _duration) : id(_id), duration(_duration) {}
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // Shows the tween as it stands _elapsed seconds after it was first advanced
    // (its delay included): starts it when the delay is over (start values are
    // read then, and OnStart runs), applies the value, runs OnUpdate. True when
    // a tween with a finite number of loops has reached its end.
    bool Goto(double _elapsed);
    // Shows the end of the last loop, or of the current one when looping forever.
    void GotoEnd();

    // Delay plus every loop; a tween looping forever counts one loop.
    double GetLength() const;
    // True when this tween or a sequence holding it was killed or has finished.
    bool IsHalted() const;
    bool AreTargetsAlive() const;
    // Ids of the tweens inside this one (a sequence's items, at every depth).
    virtual void CollectNestedIds(std::vector<std::uint64_t>& /*_ids*/) const {}
    virtual bool IsSequence() const { return false; }

    const std::uint64_t id;
    TweenState* owner = nullptr;      // the sequence holding it; null for a tween of its own
    std::vector<Ref<Object>> targets; // it stops silently as soon as one of them is gone
    std::int64_t createdInFrame = 0;  // it is first advanced in the frame after this one
    double delay = 0.0;
    double duration = 0.0; // one loop
    int loops = 1;         // -1 loops forever
    LoopType loopType = LoopType::Restart;
    Easing easing;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    double elapsed = 0.0;
    bool started = false;
    bool killed = false;            // stopped without completing
    bool finished = false;          // completed; OnComplete has run or is running
    bool completeRequested = false; // Kill(Complete::Yes) from inside its own step
    int busy = 0;                   // >0 while the manager steps it

protected:
    // Start values are read here, when the tween starts.
    virtual void Capture() {}
    // A loop begins, played forward or (the odd loops of a yoyo) backward.
    virtual void Rewind(bool /*_forward*/) {}
    // Applies the tween at _position seconds into one loop, 0 to duration.
    virtual void Render(double _position) = 0;

private:
    void Start();
    void ShowCycle(std::int64_t _cycle, double _local);
    bool IsForward(std::int64_t _cycle) const { return loopType == LoopType::Restart || _cycle % 2 == 0; }
    static void Run(const std::function<void()>& _callback);

    std::int64_t currentCycle = -1;
};

} // namespace engine
