#pragma once

#include "engine/core/SceneService.hpp"
#include "engine/tween/PathSettings.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Object;
class Scene;
class SequenceState;
class TweenState;
class TweenTrack;

// The scene's tweens. Starts them, and advances every one in the Animate
// phase of each frame by the scene's game time (nothing moves while the time
// scale is 0). Tweens of a transform are bound to its object; a value tween
// is bound to the object its getter and setter reach, or to nothing and then
// lives until done. Every tween but a sequence starts with kDefaultEase.
class TweenManager : public SceneService {
public:
    explicit TweenManager(Scene& _scene);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The scene's tween manager, added on first use.
    static TweenManager& Of(Scene& _scene);

    Tween Move(GameObject& _object, const glm::vec3& _to, float _duration);
    Tween MoveLocal(GameObject& _object, const glm::vec3& _to, float _duration);
    // Turns +z toward _point (as seen from where the object stands when the
    // tween starts), +y up, no axis locked.
    Tween LookAt(GameObject& _object, const glm::vec3& _point, float _duration);
    Tween Scale(GameObject& _object, float _to, float _duration);
    Tween Scale(GameObject& _object, const glm::vec3& _to, float _duration);
    // Swings the local scale toward _punch and back _vibrato times, the way
    // back reaching _elasticity (0 to 1) of the way out, ending exactly on the
    // scale it started from.
    Tween PunchScale(GameObject& _object, const glm::vec3& _punch, float _duration, int _vibrato = 10,
                     float _elasticity = 1.0f);
    // Shakes the local position up to _strength away, changing direction
    // _vibrato times a second in fully random directions (each turned from the
    // way back by up to _randomness degrees), fading out and ending exactly on
    // the position it started from. Directions come from the scene's Random.
    Tween ShakePosition(GameObject& _object, float _duration, float _strength, int _vibrato = 10,
                        float _randomness = 90.0f);
    // Moves the world position along a Catmull-Rom spline from where the object
    // stands when the tween starts through every one of _points, at an even
    // speed, ending on the last.
    Tween MovePath(GameObject& _object, std::vector<glm::vec3> _points, float _duration,
                   const PathSettings& _settings = {});

    // A float, vec2, vec3 or vec4 (colour) read through _getter when the tween
    // starts and written through _setter every frame.
    template <typename T>
    Tween To(Object& _bound, std::type_identity_t<std::function<T()>> _getter,
             std::type_identity_t<std::function<void(const T&)>> _setter, const T& _to, float _duration) {
        static_assert(IsTweenable<T>, "tweenable values: float, glm::vec2, glm::vec3, glm::vec4");
        return StartValue(&_bound, std::move(_getter), std::move(_setter), _to, _duration);
    }
    template <typename T>
    Tween To(std::type_identity_t<std::function<T()>> _getter,
             std::type_identity_t<std::function<void(const T&)>> _setter, const T& _to, float _duration) {
        static_assert(IsTweenable<T>, "tweenable values: float, glm::vec2, glm::vec3, glm::vec4");
        return StartValue(nullptr, std::move(_getter), std::move(_setter), _to, _duration);
    }

    Sequence CreateSequence();

    // Tweens playing on their own (not inside a sequence).
    std::size_t GetActiveCount() const;

    void OnFramePhase(Scene& _scene, FramePhase _phase) override;

private:
    friend class Tween;
    friend class Sequence;

    template <typename T>
    static constexpr bool IsTweenable = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                                        std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

    struct Location {
        TweenManager* manager = nullptr;
        TweenState* state = nullptr;
    };
    static Location Locate(std::uint64_t _id);

    Tween StartValue(Object* _bound, std::function<float()> _getter,
                     std::function<void(const float&)> _setter, const float& _to, float _duration);
    Tween StartValue(Object* _bound, std::function<glm::vec2()> _getter,
                     std::function<void(const glm::vec2&)> _setter, const glm::vec2& _to, float _duration);
    Tween StartValue(Object* _bound, std::function<glm::vec3()> _getter,
                     std::function<void(const glm::vec3&)> _setter, const glm::vec3& _to, float _duration);
    Tween StartValue(Object* _bound, std::function<glm::vec4()> _getter,
                     std::function<void(const glm::vec4&)> _setter, const glm::vec4& _to, float _duration);
    Tween StartTrack(Object* _bound, std::unique_ptr<TweenTrack> _track, float _duration);
    std::uint64_t Register(std::unique_ptr<TweenState> _state);

    void Advance(TweenState& _tween, double _elapsed);
    void Finish(TweenState& _tween);
    void Kill(TweenState& _tween, Complete _complete);
    // Moves a tween of its own into _sequence; false, with a log line, when it may not.
    bool Nest(TweenState& _sequence, std::uint64_t _tweenId, bool _join, const char* _caller);
    // The sequence when it can still take items; null, with a log line, when not.
    SequenceState* EditableSequence(TweenState& _state, const char* _caller);
    void Sweep();

    Scene& scene;
    std::vector<std::unique_ptr<TweenState>> playing;     // tweens of their own, in start order
    std::unordered_map<std::uint64_t, TweenState*> index; // every live tween, nested ones too
};

} // namespace engine
