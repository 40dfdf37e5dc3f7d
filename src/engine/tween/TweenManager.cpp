/*
 * Owns the tweens of a scene and advances them in the Animate phase of each frame. The factory
 * methods wrap a track in a state, and Register stores it in playing, which owns it, and in index,
 * which maps its id to a plain pointer. After the walk, Sweep removes ended states from both.
 * Callbacks may start, kill or nest tweens during the walk, so until Sweep runs a state is only
 * flagged or moved out of its slot, and no slot is erased.
 */
#include "engine/tween/TweenManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/tween/SequenceState.hpp"
#include "engine/tween/TweenTracks.hpp"

#include <algorithm>
#include <string>

namespace engine {

namespace {

// Every live manager, so that a bare id finds its tween. Never freed: a
// manager may outlive the statics of the translation unit that made it.
std::vector<TweenManager*>& Managers() {
    static auto* managers = new std::vector<TweenManager*>();
    return *managers;
}

// Ids are unique across managers, so a handle never finds another scene's tween.
std::uint64_t nextTweenId = 1;

// Negative durations become 0 rather than an error.
double Seconds(float _seconds) {
    return std::max(0.0, static_cast<double>(_seconds));
}

} // namespace

TweenManager::TweenManager(Scene& _scene) : scene(_scene) {
    Managers().push_back(this);
}

// Leaving the list makes handles to this manager's tweens inactive, since Locate no longer reaches
// its index.
TweenManager::~TweenManager() {
    std::erase(Managers(), this);
}

// Creates the manager as a service of the scene on first use, so a scene without tweens has none.
TweenManager& TweenManager::Of(Scene& _scene) {
    if (TweenManager* existing = _scene.GetService<TweenManager>()) {
        return *existing;
    }
    return _scene.AddService<TweenManager>(_scene);
}

TweenManager::Location TweenManager::Locate(std::uint64_t _id) {
    // 0 is the id of a default handle, and real ids start at 1.
    if (_id == 0) {
        return {};
    }
    // Nested tweens stay in the index after leaving playing, so their handles are still found
    // here.
    for (TweenManager* manager : Managers()) {
        if (const auto found = manager->index.find(_id); found != manager->index.end()) {
            return {manager, found->second};
        }
    }
    return {};
}

std::uint64_t TweenManager::Register(std::unique_ptr<TweenState> _state) {
    // Stamps the frame so that OnFramePhase holds back tweens made before the Animate phase of the
    // same frame. One made in frame 7 moves first in frame 8.
    _state->createdInFrame = scene.GetTime().frameCount;
    const std::uint64_t id = _state->id;
    index[id] = _state.get();
    // Growing the vector moves the owning pointers but not the states, so the addresses in index
    // stay valid.
    playing.push_back(std::move(_state));
    return id;
}

Tween TweenManager::StartTrack(Object* _bound, std::unique_ptr<TweenTrack> _track, float _duration) {
    auto state = std::make_unique<TrackTween>(nextTweenId++, Seconds(_duration), std::move(_track));
    // With no bound object the tween gets no target, so nothing but its end or a Kill stops it.
    if (_bound != nullptr) {
        state->targets.emplace_back(_bound);
    }
    return Tween(Register(std::move(state)));
}

Tween TweenManager::Move(GameObject& _object, const glm::vec3& _to, float _duration) {
    return StartTrack(&_object, MakeMoveTrack(_object, _to, Space::World), _duration);
}

Tween TweenManager::MoveLocal(GameObject& _object, const glm::vec3& _to, float _duration) {
    return StartTrack(&_object, MakeMoveTrack(_object, _to, Space::Local), _duration);
}

Tween TweenManager::LookAt(GameObject& _object, const glm::vec3& _point, float _duration) {
    return StartTrack(&_object, MakeLookAtTrack(_object, _point), _duration);
}

Tween TweenManager::Scale(GameObject& _object, float _to, float _duration) {
    return Scale(_object, glm::vec3(_to), _duration);
}

Tween TweenManager::Scale(GameObject& _object, const glm::vec3& _to, float _duration) {
    return StartTrack(&_object, MakeScaleTrack(_object, _to), _duration);
}

Tween TweenManager::PunchScale(GameObject& _object, const glm::vec3& _punch, float _duration, int _vibrato,
                               float _elasticity) {
    return StartTrack(&_object, MakePunchScaleTrack(_object, _punch, _vibrato, _elasticity), _duration);
}

Tween TweenManager::ShakePosition(GameObject& _object, float _duration, float _strength, int _vibrato,
                                  float _randomness) {
    // The track gets the duration as passed in, while the state gets it clamped to 0 or more by
    // StartTrack. The randomness comes from the scene's own generator.
    return StartTrack(
        &_object,
        MakeShakePositionTrack(_object, _duration, _strength, _vibrato, _randomness, scene.GetRandom()),
        _duration);
}

Tween TweenManager::MovePath(GameObject& _object, std::vector<glm::vec3> _points, float _duration,
                             const PathSettings& _settings) {
    return StartTrack(&_object, MakePathTrack(_object, std::move(_points), _settings), _duration);
}

// The overloads differ only in value type. _bound may be null; otherwise it is also recorded as
// the target whose loss stops the tween.
Tween TweenManager::StartValue(Object* _bound, std::function<float()> _getter,
                               std::function<void(const float&)> _setter, const float& _to, float _duration) {
    return StartTrack(_bound, MakeValueTrack<float>(_bound, std::move(_getter), std::move(_setter), _to),
                      _duration);
}

Tween TweenManager::StartValue(Object* _bound, std::function<glm::vec2()> _getter,
                               std::function<void(const glm::vec2&)> _setter, const glm::vec2& _to,
                               float _duration) {
    return StartTrack(_bound, MakeValueTrack<glm::vec2>(_bound, std::move(_getter), std::move(_setter), _to),
                      _duration);
}

Tween TweenManager::StartValue(Object* _bound, std::function<glm::vec3()> _getter,
                               std::function<void(const glm::vec3&)> _setter, const glm::vec3& _to,
                               float _duration) {
    return StartTrack(_bound, MakeValueTrack<glm::vec3>(_bound, std::move(_getter), std::move(_setter), _to),
                      _duration);
}

Tween TweenManager::StartValue(Object* _bound, std::function<glm::vec4()> _getter,
                               std::function<void(const glm::vec4&)> _setter, const glm::vec4& _to,
                               float _duration) {
    return StartTrack(_bound, MakeValueTrack<glm::vec4>(_bound, std::move(_getter), std::move(_setter), _to),
                      _duration);
}

// The empty sequence is registered as playing at once, so its items have to be added before a
// later frame starts it.
Sequence TweenManager::CreateSequence() {
    return Sequence(Register(std::make_unique<SequenceState>(nextTweenId++)));
}

std::size_t TweenManager::GetActiveCount() const {
    // A sequence counts as one, because its nested tweens have left playing. Empty slots they left
    // behind are skipped.
    return static_cast<std::size_t>(std::count_if(playing.begin(), playing.end(), [](const auto& _tween) {
        return _tween && !_tween->IsHalted() && _tween->AreTargetsAlive();
    }));
}

void TweenManager::OnFramePhase(Scene& _scene, FramePhase _phase) {
    if (_phase != FramePhase::Animate) {
        return;
    }
    const Time& time = _scene.GetTime();
    const double deltaTime = static_cast<double>(time.deltaTime);
    // Tweens started from callbacks during this walk land past this count and
    // wait for the next frame, like every tween started in this one.
    const std::size_t count = playing.size();
    // Walks by position because a callback may start a tween and make the vector reallocate, which
    // would break iterators. Nothing shrinks the vector before Sweep, so positions below count
    // stay valid.
    for (std::size_t position = 0; position < count; ++position) {
        TweenState* tween = playing[position].get();
        if (tween == nullptr || tween->IsHalted()) {
            continue;
        }
        // Checked before the time test, so tweens of lost objects are cleared away even while game
        // time stands still.
        if (!tween->AreTargetsAlive()) {
            tween->killed = true;
            continue;
        }
        if (deltaTime <= 0.0 || tween->createdInFrame >= time.frameCount) {
            continue;
        }
        Advance(*tween, tween->elapsed + deltaTime);
    }
    Sweep();
}

// Moves one tween to _elapsed and finishes it if that reaches the end. Every step can run user
// callbacks, so whether the tween was killed or lost its target is asked again after each one.
void TweenManager::Advance(TweenState& _tween, double _elapsed) {
    // While busy is above 0, a completing Kill from one of the tween's own callbacks only leaves a
    // request instead of jumping to the end inside the running step.
    ++_tween.busy;
    bool atEnd = _tween.Goto(_elapsed);
    // Honours such a request now that the step is over.
    if (!_tween.IsHalted() && _tween.AreTargetsAlive() && _tween.completeRequested) {
        _tween.GotoEnd();
        atEnd = true;
    }
    --_tween.busy;
    if (_tween.IsHalted()) {
        return;
    }
    if (!_tween.AreTargetsAlive()) {
        _tween.killed = true; // destroyed at once by one of its own callbacks
        return;
    }
    if (atEnd) {
        Finish(_tween);
    }
}

void TweenManager::Finish(TweenState& _tween) {
    // Set before the callback, so code run by it already finds the tween ended and cannot complete
    // it a second time.
    _tween.finished = true;
    if (_tween.onComplete) {
        // A copy, because the callback may set a new OnComplete on its own handle and so overwrite
        // the function being run.
        const std::function<void()> callback = _tween.onComplete;
        callback();
    }
}

// Flags the state and leaves freeing it to Sweep, so a tween can be killed from its own callback
// or in the middle of the walk.
void TweenManager::Kill(TweenState& _tween, Complete _complete) {
    if (_tween.owner != nullptr) {
        Log::Error("Tween.Kill: ignored, a tween inside a sequence is stopped through its sequence");
        return;
    }
    if (_tween.IsHalted()) {
        return;
    }
    // With its object gone there is nothing to jump to, so a completing kill turns into a silent
    // one.
    if (_complete == Complete::No || !_tween.AreTargetsAlive()) {
        _tween.killed = true;
        return;
    }
    if (_tween.busy > 0) {
        _tween.completeRequested = true; // finished once its current step is over
        return;
    }
    // Guards the jump as Advance guards a step: a callback that kills with Complete::Yes again
    // leaves only a request, and Finish still runs once.
    ++_tween.busy;
    _tween.GotoEnd();
    --_tween.busy;
    if (_tween.IsHalted()) {
        return;
    }
    if (!_tween.AreTargetsAlive()) {
        _tween.killed = true;
        return;
    }
    Finish(_tween);
}

// Gives the sequence for editing, or null when it must not change. A halted one is refused
// silently, a started or nested one with a logged error.
SequenceState* TweenManager::EditableSequence(TweenState& _state, const char* _caller) {
    if (_state.IsHalted()) {
        return nullptr;
    }
    if (_state.started || _state.owner != nullptr) {
        Log::Error(std::string(_caller) +
                   ": ignored, the sequence has started or belongs to another sequence");
        return nullptr;
    }
    // The cast is unchecked, so _state must be a SequenceState. Nest and the Sequence methods pass
    // the state of a Sequence handle, whose id comes from CreateSequence.
    return static_cast<SequenceState*>(&_state);
}

// Moves a waiting tween from playing into the sequence, which owns it from then on. The state
// keeps its address, so its index entry and handles still work. Returns false, with nothing moved,
// on refusal.
bool TweenManager::Nest(TweenState& _sequence, std::uint64_t _tweenId, bool _join, const char* _caller) {
    SequenceState* sequence = EditableSequence(_sequence, _caller);
    if (sequence == nullptr) {
        return false;
    }
    const auto found = index.find(_tweenId);
    TweenState* tween = found != index.end() ? found->second : nullptr;
    // The test against sequence keeps a sequence from being made to own itself.
    if (tween == nullptr || tween == sequence || tween->IsHalted() || tween->started ||
        tween->owner != nullptr) {
        Log::Error(std::string(_caller) +
                   ": ignored, the tween is unknown, has ended or started, or belongs to a sequence already");
        return false;
    }
    // An endless tween would give the timeline no end. The count is corrected before Add, which
    // reads the length.
    if (tween->loops < 0) {
        Log::Error(std::string(_caller) + ": a tween inside a sequence cannot loop forever; it plays once");
        tween->loops = 1;
    }
    const auto slot =
        std::find_if(playing.begin(), playing.end(),
                     [&](const std::unique_ptr<TweenState>& _item) { return _item.get() == tween; });
    if (slot == playing.end()) {
        return false;
    }
    // The slot is left empty rather than erased: a frame walk may be under way.
    std::unique_ptr<TweenState> owned = std::move(*slot);
    sequence->Add(std::move(owned),
                  _join ? SequenceState::Placement::Join : SequenceState::Placement::Append);
    return true;
}

// Frees the ended states and then drops their ids from the index.
void TweenManager::Sweep() {
    std::vector<std::uint64_t> gone;
    std::erase_if(playing, [&](const std::unique_ptr<TweenState>& _tween) {
        if (_tween == nullptr) {
            return true;
        }
        if (!_tween->killed && !_tween->finished) {
            return false;
        }
        gone.push_back(_tween->id);
        // Nested tweens have no slot here and are destroyed with their sequence, so their ids must
        // be gathered before it is erased. Sequence 5 holding tweens 3 and 4 adds 5, 3 and 4 to
        // gone.
        _tween->CollectNestedIds(gone);
        return true;
    });
    for (const std::uint64_t id : gone) {
        index.erase(id);
    }
}

} // namespace engine
