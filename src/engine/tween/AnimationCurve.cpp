/*
 * Evaluates a keyframed curve and builds one from JSON. FromJson checks the shape of the data, the
 * type of each number and the order of the key times, and the first fault ends the load with an
 * exception. The constructor checks nothing, so keys handed to it directly must already be in
 * ascending time, because Evaluate finds its span by binary search.
 */
#include "engine/tween/AnimationCurve.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

[[noreturn]] void Fail(std::string_view _source, const std::string& _field, std::string_view _problem) {
    throw std::runtime_error(std::string(_source) + ": " + _field + ": " + std::string(_problem));
}

float ReadNumber(const nlohmann::json& _key, const char* _name, std::string_view _source,
                 const std::string& _at) {
    const std::string field = _at + "." + _name;
    const auto found = _key.find(_name);
    if (found == _key.end()) {
        Fail(_source, field, "missing");
    }
    // Integers pass as well as decimals, so a key may say 1 instead of 1.0.
    if (!found->is_number()) {
        Fail(_source, field, "expected a number");
    }
    return found->get<float>();
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> _keys) : keys(std::move(_keys)) {}

float AnimationCurve::Evaluate(float _time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (_time <= keys.front().time) {
        return keys.front().value;
    }
    // With the test above, this leaves only times strictly between the first and last key, so
    // upper_bound returns neither begin nor end and both next - 1 and next can be read.
    if (_time >= keys.back().time) {
        return keys.back().value;
    }
    // First key strictly after _time; the one before it starts the span.
    const auto next = std::upper_bound(keys.begin(), keys.end(), _time,
                                       [](float _at, const Keyframe& _key) { return _at < _key.time; });
    const Keyframe& from = *(next - 1);
    const Keyframe& to = *next;
    // Greater than zero even where keys share a time, since from.time <= _time < to.time. At such
    // a jump the last of the equal keys becomes from.
    const float span = to.time - from.time;
    const float u = (_time - from.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Tangents are slopes per unit of time, so they are scaled by span to fit u. Keys (0, 0) and
    // (0.5, 1) with outTangent 2 and inTangent 0 give u = 0.5 at time 0.25, and 0.125 * 0.5 * 2 +
    // 0.5 * 1 = 0.625.
    return (2.0f * u3 - 3.0f * u2 + 1.0f) * from.value + (u3 - 2.0f * u2 + u) * span * from.outTangent +
           (-2.0f * u3 + 3.0f * u2) * to.value + (u3 - u2) * span * to.inTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& _json, std::string_view _source) {
    if (!_json.is_object()) {
        Fail(_source, "curve", "expected an object with \"keys\"");
    }
    const auto found = _json.find("keys");
    if (found == _json.end()) {
        Fail(_source, "keys", "missing");
    }
    if (!found->is_array()) {
        Fail(_source, "keys", "expected an array");
    }
    if (found->empty()) {
        Fail(_source, "keys", "expected at least one key");
    }
    std::vector<Keyframe> keys;
    for (std::size_t index = 0; index < found->size(); ++index) {
        const nlohmann::json& entry = (*found)[index];
        const std::string at = "keys[" + std::to_string(index) + "]";
        if (!entry.is_object()) {
            Fail(_source, at, "expected an object");
        }
        Keyframe key;
        key.time = ReadNumber(entry, "time", _source, at);
        key.value = ReadNumber(entry, "value", _source, at);
        key.inTangent = ReadNumber(entry, "inTangent", _source, at);
        key.outTangent = ReadNumber(entry, "outTangent", _source, at);
        // Equal times are let through, as they form a jump.
        if (!keys.empty() && key.time < keys.back().time) {
            Fail(_source, at + ".time", "must not be earlier than the key before it");
        }
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

} // namespace engine
