#pragma once

#include "engine/tween/TweenState.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Internal to the tween facility: a sequence's timeline of tweens and
// callbacks. Each step moves a play head from where it last stood to the new
// position and touches only what lies on the way, in timeline order: a tween
// starts (and reads its start values) when the head first reaches it, and a
// callback runs each time the head passes it.
class SequenceState : public TweenState {
public:
    explicit SequenceState(std::uint64_t _id);

    // Append puts the tween at the end of the timeline; Join starts it together
    // with the item appended last.
    enum class Placement { Append, Join };
    void Add(std::unique_ptr<TweenState> _tween, Placement _placement);
    void AddInterval(double _seconds);
    void AddCallback(std::function<void()> _callback);
    void InsertCallback(double _atSeconds, std::function<void()> _callback);

    void CollectNestedIds(std::vector<std::uint64_t>& _ids) const override;
    bool IsSequence() const override { return true; }

protected:
    void Rewind(bool _forward) override;
    void Render(double _position) override;

private:
    struct Item {
        double start = 0.0;
        double length = 0.0;               // 0 for a callback
        std::unique_ptr<TweenState> tween; // null for a callback
        std::function<void()> callback;
    };

    void Insert(Item _item);
    void PlayForward(double _from, double _to);
    void PlayBackward(double _from, double _to);
    static void Call(const std::function<void()>& _callback);

    std::vector<Item> items;   // by start time, in the order added among equal starts
    double joinStart = 0.0;    // start of the item appended last
    double headPosition = 0.0; // where the play head stood after the last step
};

} // namespace engine
