/*
 * Forwards timeline edits from a sequence handle to the state behind its id. Each call looks the
 * id up anew, so a handle whose sequence is gone changes nothing. Tweens go through the manager,
 * which has to hand over their ownership, while intervals and callbacks go straight to the state.
 * The handle is returned whether or not the edit was accepted, so a chain carries on after a
 * refusal.
 */
#include "engine/tween/Sequence.hpp"

#include "engine/tween/SequenceState.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {

Sequence Sequence::Append(Tween _tween) const {
    // Nest runs on the manager that holds this sequence and searches only that manager's tweens,
    // so a tween of another scene is refused.
    if (const TweenManager::Location found = TweenManager::Locate(id); found.state != nullptr) {
        found.manager->Nest(*found.state, _tween.GetId(), false, "Sequence.Append");
    }
    return *this;
}

Sequence Sequence::Join(Tween _tween) const {
    if (const TweenManager::Location found = TweenManager::Locate(id); found.state != nullptr) {
        found.manager->Nest(*found.state, _tween.GetId(), true, "Sequence.Join");
    }
    return *this;
}

Sequence Sequence::AppendInterval(float _seconds) const {
    if (const TweenManager::Location found = TweenManager::Locate(id); found.state != nullptr) {
        // Null once the sequence has started, ended or been nested, which leaves the timeline as
        // it was.
        if (SequenceState* sequence =
                found.manager->EditableSequence(*found.state, "Sequence.AppendInterval")) {
            sequence->AddInterval(static_cast<double>(_seconds));
        }
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> _callback) const {
    if (const TweenManager::Location found = TweenManager::Locate(id); found.state != nullptr) {
        if (SequenceState* sequence =
                found.manager->EditableSequence(*found.state, "Sequence.AppendCallback")) {
            sequence->AddCallback(std::move(_callback));
        }
    }
    return *this;
}

Sequence Sequence::InsertCallback(float _atSeconds, std::function<void()> _callback) const {
    if (const TweenManager::Location found = TweenManager::Locate(id); found.state != nullptr) {
        if (SequenceState* sequence =
                found.manager->EditableSequence(*found.state, "Sequence.InsertCallback")) {
            sequence->InsertCallback(static_cast<double>(_atSeconds), std::move(_callback));
        }
    }
    return *this;
}

} // namespace engine
