/*
 * Turns each analytics call into one AnalyticsEvent appended to a public vector, which the caller
 * can read back.
 */
#pragma once

#include "engine/platform/AnalyticsSink.hpp"

#include <vector>

namespace engine {

// Keeps every event in order; for tests.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    void GameStarted(int _levelNumber) override {
        // A start has no result yet, so Lost and 0 are only fillers.
        events.push_back(
            AnalyticsEvent{AnalyticsEventType::GameStarted, _levelNumber, GameOutcome::Lost, 0.0f});
    }
    void GameFinished(GameOutcome _outcome, float _score, int _levelNumber) override {
        events.push_back(AnalyticsEvent{AnalyticsEventType::GameFinished, _levelNumber, _outcome, _score});
    }

    std::vector<AnalyticsEvent> events;
};

} // namespace engine
