/*
 * Checks AnimationCurve as a function of time and as something loaded from JSON. Keys are given as
 * time, value, incoming tangent and outgoing tangent; the first tests evaluate curves whose exact
 * values can be worked out by hand. The last two go through FromJson, once with good data and once
 * with a table of faulty texts, each of which must be refused with a message that says where the
 * fault is.
 */
#include "engine/tween/AnimationCurve.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

using namespace engine;
using ::testing::HasSubstr;

TEST(AnimationCurve, TwoKeysWithUnitTangentsMakeAStraightLineHeldBeyondTheEnds) {
    const AnimationCurve curve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.7f), 0.7f, 1e-6f);
    // Outside the keys the end value is held exactly, not extended along the tangent.
    EXPECT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 1.0f);
}

TEST(AnimationCurve, TwoKeysWithFlatTangentsEaseInAndOut) {
    const AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // At t = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.15625f, 1e-6f); // 3t^2 - 2t^3
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, ThreeKeysScaleTheirTangentsByTheSpanBetweenKeys) {
    // A triangle: slope 2 up to the middle key, slope -2 down from it.
    const AnimationCurve curve(
        {{0.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 2.0f, -2.0f}, {1.0f, 0.0f, -2.0f, 0.0f}});
    // Tangents are slopes per unit of time, so over a span of 0.5 the slope 2 counts as 1, equal
    // to the rise, and the piece is straight: 0.1 gives 0.2. Left unscaled it would bow to about
    // 0.296 there. The time 1.5 tests the held end.
    const float cases[][2] = {{0.1f, 0.2f}, {0.3f, 0.6f}, {0.5f, 1.0f},
                              {0.8f, 0.4f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const auto& item : cases) {
        EXPECT_NEAR(curve.Evaluate(item[0]), item[1], 1e-5f) << "at " << item[0];
    }
}

TEST(AnimationCurve, LoadsFromJson) {
    const auto json = nlohmann::json::parse(R"({"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":1},
                                                        {"time":1,"value":1,"inTangent":1,"outTangent":0}]})");
    // The second argument names the source of the data and serves as the prefix of error messages.
    const AnimationCurve curve = AnimationCurve::FromJson(json, "Settings/Design.json dropPiece.curve");
    ASSERT_EQ(curve.GetKeys().size(), 2u);
    EXPECT_EQ(curve.GetKeys()[0].outTangent, 1.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, BadJsonIsRefusedWithTheSourceAndTheFieldNamed) {
    // The texts are all well-formed JSON, so the refusal must come from FromJson and not from the
    // parser. The first text has no field to name, so its expected message matches the end of the
    // source name.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {R"([1, 2])", "curve: expected an object"},
        {R"({"frames":[]})", "keys: missing"},
        {R"({"keys":{}})", "keys: expected an array"},
        {R"({"keys":[]})", "keys: expected at least one key"},
        {R"({"keys":[3]})", "keys[0]: expected an object"},
        {R"({"keys":[{"time":0,"value":0,"inTangent":0}]})", "keys[0].outTangent: missing"},
        {R"({"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":0},
                     {"time":1,"value":1,"inTangent":"steep","outTangent":0}]})",
         "keys[1].inTangent: expected a number"},
        {R"({"keys":[{"time":0.5,"value":0,"inTangent":0,"outTangent":0},
                     {"time":0.2,"value":1,"inTangent":0,"outTangent":0}]})",
         "keys[1].time: must not be earlier"},
    };
    for (const auto& item : cases) {
        try {
            AnimationCurve::FromJson(nlohmann::json::parse(item.text), "UI/Button.json scaleAnimCurve.curve");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << item.text;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("UI/Button.json scaleAnimCurve.curve: "));
            EXPECT_THAT(error.what(), HasSubstr(item.field));
        }
    }
}
