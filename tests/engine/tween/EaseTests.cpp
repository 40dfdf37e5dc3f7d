#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float atQuarter;
    float atHalf;
};

// Penner's formulas evaluated by hand at a quarter and at half of the time.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, 0.25f, 0.5f},
    {"InQuad", Ease::InQuad, 0.0625f, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f},
    {"InOutSine", Ease::InOutSine, 0.1464466f, 0.5f},
    {"InOutBounce", Ease::InOutBounce, 0.1171875f, 0.5f},
    {"InOutBack", Ease::InOutBack, -0.0996818f, 0.5f}, // dips below the start first
};

} // namespace

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndPassesItsKnownPoints) {
    for (const EaseCase& item : kCases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(ApplyEase(item.ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(item.ease, 1.0f), 1.0f);
        EXPECT_NEAR(ApplyEase(item.ease, 0.25f), item.atQuarter, 1e-5f);
        EXPECT_NEAR(ApplyEase(item.ease, 0.5f), item.atHalf, 1e-5f);
        // Times outside the tween clamp to its ends.
        EXPECT_EQ(ApplyEase(item.ease, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(item.ease, 1.5f), 1.0f);
    }
}

TEST(Ease, InOutBackOvershootsTheEndAsMuchAsItDipsBelowTheStart) {
    EXPECT_NEAR(ApplyEase(Ease::InOutBack, 0.75f), 1.0996818f, 1e-5f);
}

TEST(Ease, TheDefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
