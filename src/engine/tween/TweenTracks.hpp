#pragma once

#include "engine/tween/PathSettings.hpp"
#include "engine/tween/TweenState.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Random;

// Internal to the tween facility: what one tween animates. A track reads its
// start values when the tween starts and applies the eased progress (0 at the
// start, 1 at the end, beyond them while an ease overshoots). A track whose
// target is gone applies nothing.
class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    virtual void Capture() = 0;
    virtual void Apply(float _progress) = 0;
};

// A tween that drives one track.
class TrackTween : public TweenState {
public:
    TrackTween(std::uint64_t _id, double _duration, std::unique_ptr<TweenTrack> _track)
        : TweenState(_id, _duration), track(std::move(_track)) {}

protected:
    void Capture() override { track->Capture(); }
    void Render(double _position) override;

private:
    std::unique_ptr<TweenTrack> track;
};

enum class Space { World, Local };

std::unique_ptr<TweenTrack> MakeMoveTrack(GameObject& _object, const glm::vec3& _to, Space _space);
std::unique_ptr<TweenTrack> MakeLookAtTrack(GameObject& _object, const glm::vec3& _point);
std::unique_ptr<TweenTrack> MakeScaleTrack(GameObject& _object, const glm::vec3& _to);
std::unique_ptr<TweenTrack> MakePunchScaleTrack(GameObject& _object, const glm::vec3& _punch, int _vibrato,
                                                float _elasticity);
std::unique_ptr<TweenTrack> MakeShakePositionTrack(GameObject& _object, float _duration, float _strength,
                                                   int _vibrato, float _randomness, Random& _random);
std::unique_ptr<TweenTrack> MakePathTrack(GameObject& _object, std::vector<glm::vec3> _points,
                                          const PathSettings& _settings);
// _bound, when given, is the object the getter and setter reach into.
template <typename T>
std::unique_ptr<TweenTrack> MakeValueTrack(Object* _bound, std::function<T()> _getter,
                                           std::function<void(const T&)> _setter, const T& _to);

} // namespace engine
