/*
 * Keeps a sorted list of tweens and callbacks and plays the stretch between the old and new head
 * position. Adding an item extends duration and, for tweens and intervals, moves joinStart. Render
 * maps the position through the ease and then walks the items forward or backward, depending on
 * which side of the old head the target lies.
 */
#include "engine/tween/SequenceState.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr double kTolerance = Time::kTolerance;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
} // namespace

SequenceState::SequenceState(std::uint64_t _id) : TweenState(_id, 0.0) {
    easing.ease = Ease::Linear;
}

void SequenceState::Insert(Item _item) {
    // upper_bound places the item behind those with an equal start, which keeps the order of
    // adding.
    const auto after =
        std::upper_bound(items.begin(), items.end(), _item.start,
                         [](double _start, const Item& _other) { return _start < _other.start; });
    items.insert(after, std::move(_item));
}

// Appending lengths 2 and 3 puts the second at 2 and the end at 5. Joining a length of 4 then also
// starts at 2 and moves the end to 6, where the next append begins.
void SequenceState::Add(std::unique_ptr<TweenState> _tween, Placement _placement) {
    Item item;
    item.start = _placement == Placement::Append ? duration : joinStart;
    // Read once, so it must not change later. SetDelay and SetLoops refuse a tween that has an
    // owner for this reason.
    item.length = _tween->GetLength();
    _tween->owner = this;
    // Copied up so that a liveness check on the sequence covers the objects of its nested tweens
    // too.
    targets.insert(targets.end(), _tween->targets.begin(), _tween->targets.end());
    item.tween = std::move(_tween);
    joinStart = item.start;
    duration = std::max(duration, item.start + item.length);
    Insert(std::move(item));
}

void SequenceState::AddInterval(double _seconds) {
    joinStart = duration;
    duration += std::max(0.0, _seconds);
}

void SequenceState::AddCallback(std::function<void()> _callback) {
    InsertCallback(duration, std::move(_callback));
}

// Leaves joinStart alone, so a Join after a callback still pairs with the last tween or interval.
void SequenceState::InsertCallback(double _atSeconds, std::function<void()> _callback) {
    Item item;
    item.start = std::max(0.0, _atSeconds);
    item.callback = std::move(_callback);
    duration = std::max(duration, item.start);
    Insert(std::move(item));
}

void SequenceState::CollectNestedIds(std::vector<std::uint64_t>& _ids) const {
    for (const Item& item : items) {
        if (item.tween) {
            _ids.push_back(item.tween->id);
            item.tween->CollectNestedIds(_ids);
        }
    }
}

void SequenceState::Rewind(bool _forward) {
    // An infinite head lies outside every item. From a head of 0, a callback at 0 would count as
    // already passed and be skipped.
    headPosition = _forward ? -kInfinity : kInfinity;
}

void SequenceState::Render(double _position) {
    double target = _position;
    if (easing.curve || easing.ease != Ease::Linear) {
        // A timeline without length counts as complete, which avoids dividing by zero.
        const double fraction = duration > 0.0 ? _position / duration : 1.0;
        target = static_cast<double>(easing.Apply(static_cast<float>(fraction))) * duration;
    }
    const double from = headPosition;
    headPosition = target;
    // An ease that swings back can put the target behind the head while time still goes forward,
    // and the items then play backward.
    if (target >= from) {
        PlayForward(from, target);
    } else {
        PlayBackward(from, target);
    }
}

void SequenceState::Call(const std::function<void()>& _callback) {
    if (_callback) {
        // Runs a copy, because the callback may replace the stored function while it is being
        // called.
        const std::function<void()> callback = _callback;
        callback();
    }
}

void SequenceState::PlayForward(double _from, double _to) {
    for (Item& item : items) {
        // A callback of an earlier item may have killed the sequence, and the rest must then stay
        // untouched.
        if (IsHalted()) {
            return;
        }
        const double end = item.start + item.length;
        if (_to + kTolerance < item.start || _from + kTolerance >= end) {
            continue; // not reached yet, or passed in an earlier step
        }
        if (!item.tween) {
            Call(item.callback);
            continue;
        }
        const double local = _to - item.start;
        // Uses the same tolerance as the skip test above, so an item completed a hair early is
        // passed over in the next step and not completed twice.
        const bool reachesEnd = local >= item.length - kTolerance;
        item.tween->Goto(reachesEnd ? item.length : std::max(0.0, local));
        if (reachesEnd && !IsHalted()) {
            Call(item.tween->onComplete);
        }
    }
}

void SequenceState::PlayBackward(double _from, double _to) {
    // In reverse order, so where items drive the same property the earliest one writes last and
    // its value stands.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (IsHalted()) {
            return;
        }
        Item& item = *it;
        const double end = item.start + item.length;
        if (_to - kTolerance > end || _from - kTolerance <= item.start) {
            continue; // not reached yet, or passed in an earlier step
        }
        if (!item.tween) {
            Call(item.callback);
            continue;
        }
        const double local = _to - item.start;
        item.tween->Goto(local <= kTolerance ? 0.0 : std::min(local, item.length));
    }
}

} // namespace engine
