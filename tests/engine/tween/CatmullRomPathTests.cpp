/*
 * Checks CatmullRomPath as plain geometry, then a tween that moves an object along such a path
 * frame by frame. The geometry tests share one list of points that turns in all three dimensions,
 * and compare the curve with the straight lines between them. The tween test steps a headless
 * scene for 60 frames, noting how near the walker comes to each point, which way it faces and when
 * completion is reported.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"
#include "engine/tween/CatmullRomPath.hpp"
#include "engine/tween/TweenManager.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using namespace engine;

namespace {

// Each component must be within the tolerance by itself; this is not a distance.
bool Near(const glm::vec3& _a, const glm::vec3& _b, float _epsilon = 1e-4f) {
    return glm::all(glm::epsilonEqual(_a, _b, _epsilon));
}

// The length of the straight lines through the points, zero for fewer than two.
float ChordLength(const std::vector<glm::vec3>& _points) {
    float length = 0.0f;
    for (std::size_t index = 1; index < _points.size(); ++index) {
        length += glm::distance(_points[index - 1], _points[index]);
    }
    return length;
}

const std::vector<glm::vec3> kPoints{
    {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 2.0f}, {3.0f, 1.0f, 2.0f}};

} // namespace

TEST(CatmullRomPath, PassesThroughEveryPointAndIsExactAtBothEnds) {
    const CatmullRomPath path(kPoints, 10);
    // Below the lowest fraction, so the first point at 0 also passes the strict comparison.
    float previous = -1.0f;
    for (std::size_t index = 0; index < kPoints.size(); ++index) {
        const float fraction = path.GetFractionOfPoint(index);
        EXPECT_GT(fraction, previous);
        EXPECT_TRUE(Near(path.PositionAt(fraction), kPoints[index])) << index;
        previous = fraction;
    }
    // The ends are compared exactly, so rounding in the sampling must not reach them.
    EXPECT_EQ(path.PositionAt(0.0f), kPoints.front());
    EXPECT_EQ(path.PositionAt(1.0f), kPoints.back());
    EXPECT_TRUE(Near(path.GetEndDirection(), {1.0f, 0.0f, 0.0f}));
}

TEST(CatmullRomPath, ResolutionRoundsTheCornersOfTheStraightPolyline) {
    // At resolution 1 each stretch between two points is a single straight piece, so the length is
    // 1 + 1 + 1.414 + 2, about 5.414.
    const CatmullRomPath straight(kPoints, 1);
    EXPECT_NEAR(straight.GetLength(), ChordLength(kPoints), 1e-5f);

    const CatmullRomPath smooth(kPoints, 10);
    EXPECT_GT(smooth.GetLength(), ChordLength(kPoints));
    // Halfway between the second and third point the curve bulges off the chord, in full 3D.
    const float halfway = 0.5f * (smooth.GetFractionOfPoint(1) + smooth.GetFractionOfPoint(2));
    const glm::vec3 onCurve = smooth.PositionAt(halfway);
    // The point (0.5, 0, 1) is the middle of the straight line between the second and third
    // points.
    EXPECT_GT(glm::distance(onCurve, glm::vec3(0.5f, 0.0f, 1.0f)), 0.01f);
    EXPECT_LT(onCurve.y, 0.0f); // it swings out opposite the climb to the fourth point
}

TEST(PathTween, WalksThroughEveryPointAndEndsOnTheLastFacingAlongTheLastSegment) {
    Scene scene;
    HeadlessDriver driver(scene);
    GameObject& walker = scene.CreateObject("Walker");
    // The walker starts one unit short of the first point, so the walk includes getting there: 1 +
    // 2 + 2 + 1 = 6 units in straight lines, a little more on the curve.
    walker.GetTransform().SetPosition({0.0f, 0.0f, -1.0f});
    const std::vector<glm::vec3> points{
        {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 3.0f}};
    // Storing the frame numbers tests both the moment and the count: a second call would add an
    // entry and fail the comparison.
    std::vector<std::int64_t> completions;
    TweenManager::Of(scene)
        .MovePath(walker, points, 1.0f,
                  {.resolution = 10, .orientation = PathOrientation::AlongPath, .lookAhead = 0.05f})
        .SetEase(Ease::Linear)
        .OnComplete([&] { completions.push_back(scene.GetTime().frameCount); });

    std::vector<float> closest(points.size(), std::numeric_limits<float>::max());
    bool facedRightOnTheWay = false;
    for (int frame = 0; frame < 60; ++frame) {
        driver.StepFrame();
        const glm::vec3 at = walker.GetTransform().GetPosition();
        for (std::size_t index = 0; index < points.size(); ++index) {
            closest[index] = std::min(closest[index], glm::distance(at, points[index]));
        }
        if (at.x > 0.8f && at.x < 1.2f) {
            // Around the middle of the stretch from x 0 to x 2 the walker heads along +x. Each
            // frame in this range overwrites the result, so the last one decides.
            facedRightOnTheWay = walker.GetTransform().Forward().x > 0.9f;
        }
    }
    // About 6.3 units in 60 frames: every point lies within half a frame's step.
    for (std::size_t index = 0; index < points.size(); ++index) {
        // A step is about 6.3 / 60 = 0.105 units, so the nearest frame is at most about 0.053 from
        // a point on the path.
        EXPECT_LT(closest[index], 0.06f) << index;
    }
    EXPECT_TRUE(facedRightOnTheWay);
    EXPECT_EQ(completions, std::vector<std::int64_t>{60});
    EXPECT_EQ(walker.GetTransform().GetPosition(), points.back());
    // At the end no path is left to look ahead to, so the facing must come from the last segment,
    // which runs along +z.
    EXPECT_TRUE(Near(walker.GetTransform().Forward(), {0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(walker.GetTransform().Up(), {0.0f, 1.0f, 0.0f}));
}
