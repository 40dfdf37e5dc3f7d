/*
 * Supplies the animations that a TrackTween plays: its Render turns a position in the loop into
 * eased progress and hands that to one track. Capture reads the start value and has to come before
 * Apply, which works out each value afresh from the start and the progress, so frames can be
 * skipped or played backward without drift. Tracks on a transform look their object up again on
 * every call and do nothing once it is gone. Punch and shake compute their offsets when they are
 * made and share one track class.
 */
#include "engine/tween/TweenTracks.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/tween/CatmullRomPath.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine {

void TrackTween::Render(double _position) {
    // A tween without length counts as fully played, which also avoids dividing by zero. Only the
    // time is clamped here; the eased result may still leave 0 to 1.
    const double fraction = duration > 0.0 ? std::clamp(_position / duration, 0.0, 1.0) : 1.0;
    track->Apply(easing.Apply(static_cast<float>(fraction)));
}

namespace {

// Written so that progress 0 and 1 give _from and _to exactly.
template <typename T> T Mix(const T& _from, const T& _to, float _progress) {
    // The shorter _from + (_to - _from) * _progress can miss _to by a rounding error at 1.
    // Progress outside 0 to 1 extrapolates, which is how an overshooting ease passes the target.
    return _from * (1.0f - _progress) + _to * _progress;
}

// Offset at _progress along legs of equal length between _points, with the
// first and last point at 0 and 1; each leg eased in and out when _smooth.
glm::vec3 AlongLegs(const std::vector<glm::vec3>& _points, float _progress, bool _smooth) {
    // Needs at least two points, since both subtractions are unsigned and would wrap. With 5
    // points and progress 0.6, position is 2.4, so leg 2 is shown at t 0.4. At progress 1,
    // position is 4 and the min keeps leg at 3 with t 1, the end of the last leg.
    const float legs = static_cast<float>(_points.size() - 1);
    const float position = std::clamp(_progress, 0.0f, 1.0f) * legs;
    const std::size_t leg = std::min(static_cast<std::size_t>(position), _points.size() - 2);
    float t = position - static_cast<float>(leg);
    if (_smooth) {
        // Half a cosine wave: 0, 0.5 and 1 stay where they are, and the speed drops to zero at
        // both ends of the leg, so the swing slows before it turns. A t of 0.4 becomes about 0.35.
        t = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    }
    return Mix(_points[leg], _points[leg + 1], t);
}

// Moves in a straight line between two positions in the same space. The start is read and the
// result written in the space chosen at construction, because mixing the two would make a child
// object jump.
class MoveTrack : public TweenTrack {
public:
    MoveTrack(GameObject& _object, const glm::vec3& _to, Space _space)
        : object(_object), to(_to), space(_space) {}
    void Capture() override {
        if (GameObject* live = object.Get()) {
            from = space == Space::World ? live->GetTransform().GetPosition()
                                         : live->GetTransform().GetLocalPosition();
        }
    }
    void Apply(float _progress) override {
        GameObject* live = object.Get();
        if (!live) {
            return;
        }
        const glm::vec3 position = Mix(from, to, _progress);
        if (space == Space::World) {
            live->GetTransform().SetPosition(position);
        } else {
            live->GetTransform().SetLocalPosition(position);
        }
    }

private:
    Ref<GameObject> object;
    glm::vec3 from{0.0f};
    glm::vec3 to;
    Space space;
};

// The target rotation is worked out once, in Capture, from where the object stands then. If the
// object moves during the tween, the aim is not corrected.
class LookAtTrack : public TweenTrack {
public:
    LookAtTrack(GameObject& _object, const glm::vec3& _point) : object(_object), point(_point) {}
    void Capture() override {
        if (GameObject* live = object.Get()) {
            from = live->GetTransform().GetRotation();
            to = from;
            const glm::vec3 direction = point - live->GetTransform().GetPosition();
            // An object standing on the point (closer than about 1e-6) has no direction to look
            // in, so to stays equal to from and the rotation is held.
            if (glm::dot(direction, direction) > 1e-12f) {
                to = LookRotation(direction);
            }
        }
    }
    void Apply(float _progress) override {
        if (GameObject* live = object.Get()) {
            // Setting to directly at the end avoids the rounding of slerp. It also means that an
            // ease going past 1 holds the target rotation instead of turning beyond it.
            live->GetTransform().SetRotation(_progress >= 1.0f ? to : glm::slerp(from, to, _progress));
        }
    }

private:
    Ref<GameObject> object;
    glm::vec3 point;
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat to{1.0f, 0.0f, 0.0f, 0.0f};
};

// Mixes the local scale per axis, so the axes may start from and end on different values.
class ScaleTrack : public TweenTrack {
public:
    ScaleTrack(GameObject& _object, const glm::vec3& _to) : object(_object), to(_to) {}
    void Capture() override {
        if (GameObject* live = object.Get()) {
            from = live->GetTransform().GetLocalScale();
        }
    }
    void Apply(float _progress) override {
        if (GameObject* live = object.Get()) {
            live->GetTransform().SetLocalScale(Mix(from, to, _progress));
        }
    }

private:
    Ref<GameObject> object;
    glm::vec3 from{1.0f};
    glm::vec3 to;
};

// Swings about the start value through offsets along legs of equal length,
// ending exactly on the start value: the punch and the shake.
class SwingTrack : public TweenTrack {
public:
    enum class Property { Scale, LocalPosition };
    // _offsets needs at least two entries, because AlongLegs always reads a leg's start and end.
    SwingTrack(GameObject& _object, Property _property, std::vector<glm::vec3> _offsets, bool _smooth)
        : object(_object), property(_property), offsets(std::move(_offsets)), smooth(_smooth) {}
    void Capture() override {
        if (GameObject* live = object.Get()) {
            origin = property == Property::Scale ? live->GetTransform().GetLocalScale()
                                                 : live->GetTransform().GetLocalPosition();
        }
    }
    void Apply(float _progress) override {
        GameObject* live = object.Get();
        if (!live) {
            return;
        }
        // The offset is added to the captured origin, not to the current value, so swings do not
        // build up. It also overwrites whatever else changed this property since the last frame.
        // At the end origin is written untouched.
        const glm::vec3 value = _progress >= 1.0f ? origin : origin + AlongLegs(offsets, _progress, smooth);
        if (property == Property::Scale) {
            live->GetTransform().SetLocalScale(value);
        } else {
            live->GetTransform().SetLocalPosition(value);
        }
    }

private:
    Ref<GameObject> object;
    Property property;
    std::vector<glm::vec3> offsets; // first and last are zero
    bool smooth;
    glm::vec3 origin{0.0f};
};

// A unit vector spread evenly over the sphere.
glm::vec3 RandomDirection(Random& _random) {
    // Equal steps in z cut bands of equal area from a sphere, so an even z with an even angle
    // favours no direction. Picking two even angles instead would crowd the poles.
    const float z = _random.Range(-1.0f, 1.0f);
    const float angle = _random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The max keeps a rounding error near z = 1 or -1 from giving the square root of a negative
    // number.
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

// _direction turned by _degrees about a random axis square to it.
glm::vec3 Deviate(const glm::vec3& _direction, float _degrees, Random& _random) {
    // Expects a unit _direction. The cross product with a random vector is square to it, and its
    // heading about _direction is random too.
    glm::vec3 axis = glm::cross(_direction, RandomDirection(_random));
    // A random vector almost parallel to _direction leaves an axis too short to normalize. The x
    // axis then stands in, or the y axis when _direction itself lies close to x, so the cross
    // product keeps a usable length.
    if (glm::dot(axis, axis) < 1e-8f) {
        axis =
            glm::cross(_direction, std::abs(_direction.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    return glm::angleAxis(glm::radians(_degrees), glm::normalize(axis)) * _direction;
}

// Capture adds the start point to points and builds the spline from them, so it must run only once
// per track; a second run would put another start point in front. TweenState keeps to this through
// its started flag.
class PathTrack : public TweenTrack {
public:
    PathTrack(GameObject& _object, std::vector<glm::vec3> _points, const PathSettings& _settings)
        : object(_object), points(std::move(_points)), settings(_settings) {}
    void Capture() override {
        GameObject* live = object.Get();
        if (!live) {
            return;
        }
        // The path starts where the object stands when the tween starts.
        points.insert(points.begin(), live->GetTransform().GetPosition());
        path.emplace(points, settings.resolution);
    }
    void Apply(float _progress) override {
        GameObject* live = object.Get();
        // path stays empty if the object was already gone at Capture.
        if (!live || !path) {
            return;
        }
        // The position is held at the ends of the path, so an overshooting ease waits there
        // instead of leaving the spline.
        const float fraction = std::clamp(_progress, 0.0f, 1.0f);
        const glm::vec3 position = path->PositionAt(fraction);
        live->GetTransform().SetPosition(position);
        if (settings.orientation == PathOrientation::AlongPath) {
            // The minimum keeps the two sampled points apart when lookAhead is zero or negative.
            // Near the end the sum passes 1: fraction 1 with lookAhead 0.01 asks PositionAhead for
            // 1.01.
            const float ahead = std::max(settings.lookAhead, 1e-4f);
            const glm::vec3 direction = path->PositionAhead(fraction + ahead) - position;
            // Where the two points coincide there is no heading, so the object keeps the rotation
            // it had.
            if (glm::dot(direction, direction) > 1e-12f) {
                live->GetTransform().SetRotation(LookRotation(direction));
            }
        }
    }

private:
    Ref<GameObject> object;
    std::vector<glm::vec3> points;
    PathSettings settings;
    std::optional<CatmullRomPath> path;
};

// Tweens a value through callbacks. from begins as a copy of _to, so without a getter the setter
// is given the target value from the first frame on.
template <typename T> class ValueTrack : public TweenTrack {
public:
    ValueTrack(Object* _bound, std::function<T()> _getter, std::function<void(const T&)> _setter,
               const T& _to)
        : bound(_bound), isBound(_bound != nullptr), getter(std::move(_getter)), setter(std::move(_setter)),
          from(_to), to(_to) {}
    void Capture() override {
        if (getter && IsReachable()) {
            from = getter();
        }
    }
    void Apply(float _progress) override {
        // Calling an empty std::function throws, hence the test. The reachability test keeps the
        // setter from touching a bound object that is gone.
        if (setter && IsReachable()) {
            setter(Mix(from, to, _progress));
        }
    }

private:
    // isBound records whether an object was given at all. Without it, a bound object that has died
    // could not be told from a tween that never had one.
    bool IsReachable() const { return !isBound || bound.IsAlive(); }

    Ref<Object> bound;
    bool isBound;
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T from;
    T to;
};

} // namespace

std::unique_ptr<TweenTrack> MakeMoveTrack(GameObject& _object, const glm::vec3& _to, Space _space) {
    return std::make_unique<MoveTrack>(_object, _to, _space);
}

std::unique_ptr<TweenTrack> MakeLookAtTrack(GameObject& _object, const glm::vec3& _point) {
    return std::make_unique<LookAtTrack>(_object, _point);
}

std::unique_ptr<TweenTrack> MakeScaleTrack(GameObject& _object, const glm::vec3& _to) {
    return std::make_unique<ScaleTrack>(_object, _to);
}

std::unique_ptr<TweenTrack> MakePunchScaleTrack(GameObject& _object, const glm::vec3& _punch, int _vibrato,
                                                float _elasticity) {
    // Swings alternate between the punch and its opposite scaled by the
    // elasticity, shrinking evenly to nothing.
    const int swings = std::max(1, _vibrato);
    const float elasticity = std::clamp(_elasticity, 0.0f, 1.0f);
    std::vector<glm::vec3> offsets{glm::vec3(0.0f)};
    for (int swing = 1; swing <= swings; ++swing) {
        // With 4 swings and elasticity 0.5, the amplitudes are 1, 0.75, 0.5 and 0.25 and the sides
        // 1, -0.5, 1 and -0.5. The offsets are then 1, -0.375, 0.5 and -0.125 times the punch,
        // between the two zeros.
        const float amplitude = static_cast<float>(swings - swing + 1) / static_cast<float>(swings);
        const float side = swing % 2 == 1 ? 1.0f : -elasticity;
        offsets.push_back(_punch * (amplitude * side));
    }
    offsets.push_back(glm::vec3(0.0f));
    return std::make_unique<SwingTrack>(_object, SwingTrack::Property::Scale, std::move(offsets), true);
}

// All random draws happen here, when the track is made, so a looping shake repeats the same
// motion. At least 2 legs are used, which leaves one displaced point and keeps the divisor of fade
// above zero.
std::unique_ptr<TweenTrack> MakeShakePositionTrack(GameObject& _object, float _duration, float _strength,
                                                   int _vibrato, float _randomness, Random& _random) {
    // _vibrato changes of direction per second, each turned from the way back
    // by up to _randomness degrees, fading out evenly.
    const int legs = std::max(2, static_cast<int>(std::lround(static_cast<double>(_vibrato) * _duration)));
    const float randomness = std::clamp(_randomness, 0.0f, 180.0f);
    std::vector<glm::vec3> offsets{glm::vec3(0.0f)};
    glm::vec3 direction = RandomDirection(_random);
    for (int point = 1; point < legs; ++point) {
        // The first point has no way back to turn from, so it keeps the random direction as drawn.
        if (point > 1) {
            direction = Deviate(-direction, _random.Range(-randomness, randomness), _random);
        }
        // With _vibrato 10 and _duration 0.5 there are 5 legs, and the four inner points lie at 1,
        // 0.75, 0.5 and 0.25 of _strength.
        const float fade = static_cast<float>(legs - point) / static_cast<float>(legs - 1);
        offsets.push_back(direction * (_strength * fade));
    }
    offsets.push_back(glm::vec3(0.0f));
    return std::make_unique<SwingTrack>(_object, SwingTrack::Property::LocalPosition, std::move(offsets),
                                        false);
}

std::unique_ptr<TweenTrack> MakePathTrack(GameObject& _object, std::vector<glm::vec3> _points,
                                          const PathSettings& _settings) {
    return std::make_unique<PathTrack>(_object, std::move(_points), _settings);
}

template <typename T>
std::unique_ptr<TweenTrack> MakeValueTrack(Object* _bound, std::function<T()> _getter,
                                           std::function<void(const T&)> _setter, const T& _to) {
    return std::make_unique<ValueTrack<T>>(_bound, std::move(_getter), std::move(_setter), _to);
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. These match the StartValue overloads of TweenManager; a new value type needs
// a line here as well.
template std::unique_ptr<TweenTrack> MakeValueTrack<float>(Object*, std::function<float()>,
                                                           std::function<void(const float&)>, const float&);
template std::unique_ptr<TweenTrack> MakeValueTrack<glm::vec2>(Object*, std::function<glm::vec2()>,
                                                               std::function<void(const glm::vec2&)>,
                                                               const glm::vec2&);
template std::unique_ptr<TweenTrack> MakeValueTrack<glm::vec3>(Object*, std::function<glm::vec3()>,
                                                               std::function<void(const glm::vec3&)>,
                                                               const glm::vec3&);
template std::unique_ptr<TweenTrack> MakeValueTrack<glm::vec4>(Object*, std::function<glm::vec4()>,
                                                               std::function<void(const glm::vec4&)>,
                                                               const glm::vec4&);

} // namespace engine
