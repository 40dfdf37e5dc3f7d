/*
 * Seeds the preferences with one text per case before the game starts, then reads them back
 * through LoadLongFromString with 7 as the default, so a result of 7 means the text was refused.
 */
#include "support/GameHarness.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/Utils.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;

TEST(Utils, LoadLongFromStringReadsOneOptionalSignAndElseGivesTheDefault) {
    const struct {
        const char* stored;
        std::int64_t expected;
    } cases[] = {
        {"42", 42}, {" +42 ", 42}, {"-42", -42}, {"9223372036854775807", INT64_MAX},
        {"+-5", 7}, {"-+5", 7},    {"++5", 7},   {"--5", 7},
        {"+", 7},   {"", 7},       {"5x", 7},    {"9223372036854775808", 7}, // beyond the range
    };
    HarnessSettings settings;
    settings.prepareSave = [&](engine::PreferencesStore& _store) {
        // The case index makes the key, so "42" is stored as Long0; the reading loop must build
        // its keys the same way.
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            _store.SetString("Long" + std::to_string(index), cases[index].stored);
        }
    };
    GameHarness harness(settings);
    harness.Step();
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(Utils::LoadLongFromString("Long" + std::to_string(index), 7), cases[index].expected)
            << '"' << cases[index].stored << '"';
    }
    // A key that was not stored gives the default too, like unreadable text.
    EXPECT_EQ(Utils::LoadLongFromString("Absent", 7), 7);
}
