#pragma once

#include "engine/tween/Tween.hpp"

#include <functional>

namespace engine {

// Handle of a sequence: a tween that plays other tweens and callbacks on one
// timeline. Items are added before the sequence starts; a tween added to it
// must not have started, and from then on it is played, killed and completed
// only through the sequence. Each item starts when the timeline reaches it,
// so a move reads its start position at that moment; its OnStart runs then,
// and its OnComplete each time the timeline passes its end going forward. A
// sequence stops silently once the object of any tween in it is gone. It
// runs linearly unless given an ease.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline so far.
    Sequence Append(Tween _tween) const;
    // Together with the item appended last (a tween or an interval).
    Sequence Join(Tween _tween) const;
    // A pause at the end of the timeline so far.
    Sequence AppendInterval(float _seconds) const;
    Sequence AppendCallback(std::function<void()> _callback) const;
    // At _atSeconds from the start of the timeline, which grows to reach it.
    Sequence InsertCallback(float _atSeconds, std::function<void()> _callback) const;

private:
    friend class TweenManager;
    explicit Sequence(std::uint64_t _id) : Tween(_id) {}
};

} // namespace engine
