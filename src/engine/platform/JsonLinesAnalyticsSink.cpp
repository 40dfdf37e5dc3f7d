/*
 * Records game starts and finishes as lines of JSON in a file that is opened once, in the
 * constructor. Both calls build an event and meet in one append step, which does nothing once the
 * stream has failed.
 */
#include "engine/platform/JsonLinesAnalyticsSink.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"

#include <nlohmann/json.hpp>

namespace engine {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path _filePath, UtcNow _now)
    : filePath(std::move(_filePath)), now(std::move(_now)) {
    // Calling an empty std::function throws, so a missing clock is replaced by the system's.
    if (!now) {
        now = [] { return std::chrono::system_clock::now(); };
    }
    file.open(filePath, std::ios::out | std::ios::app | std::ios::binary);
    if (!file) {
        Log::Error("Analytics: cannot open '" + filePath.string() + "' for appending; events are dropped");
        isFailureReported = true;
    }
}

void JsonLinesAnalyticsSink::GameStarted(int _levelNumber) {
    // Lost and 0.0f only fill the record; the line for a start leaves out outcome and score.
    Append(AnalyticsEvent{AnalyticsEventType::GameStarted, _levelNumber, GameOutcome::Lost, 0.0f});
}

void JsonLinesAnalyticsSink::GameFinished(GameOutcome _outcome, float _score, int _levelNumber) {
    Append(AnalyticsEvent{AnalyticsEventType::GameFinished, _levelNumber, _outcome, _score});
}

void JsonLinesAnalyticsSink::Append(const AnalyticsEvent& _event) {
    if (!file) {
        return;
    }
    nlohmann::json line = {
        {"time", FormatUtcTimestamp(now())},
        {"level", _event.levelNumber},
    };
    if (_event.type == AnalyticsEventType::GameStarted) {
        line["event"] = "game_started";
    } else {
        line["event"] = "game_finished";
        line["won"] = _event.outcome == GameOutcome::Won;
        line["score"] = _event.score;
    }
    file << line.dump() << '\n';
    // Flushing pushes buffered text out now, so a write error shows in the check below rather than
    // at a later event.
    file.flush();
    if (!file && !isFailureReported) {
        Log::Error("Analytics: writing to '" + filePath.string() + "' failed; events are dropped");
        isFailureReported = true;
    }
}

} // namespace engine
