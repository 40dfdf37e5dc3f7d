#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <vector>

namespace engine {

// One key of an editor curve: a value at a time, with the slopes going in and
// coming out of it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A keyframed curve over normalised time, made in the editor and used as the
// ease of a tween. Between two keys it is the cubic Hermite spline of their
// values and tangents; before the first key and after the last it holds their
// values. An empty curve is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in ascending time (equal times make a jump).
    explicit AnimationCurve(std::vector<Keyframe> _keys);

    float Evaluate(float _time) const;
    const std::vector<Keyframe>& GetKeys() const { return keys; }

    // Reads {"keys":[{"time":..,"value":..,"inTangent":..,"outTangent":..}, ...]}.
    // Throws std::runtime_error naming _source and the offending field
    // ("Settings/Design.json gameplay.dropPiece.curve: keys[1].inTangent: expected a number").
    static AnimationCurve FromJson(const nlohmann::json& _json, std::string_view _source);

private:
    std::vector<Keyframe> keys;
};

} // namespace engine
