#pragma once

#include "engine/platform/AnalyticsSink.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace engine {

// Appends each event as one JSON object on its own line, flushed at once:
//   {"event":"game_started","level":3,"time":"2024-05-01T12:34:56.789Z"}
//   {"event":"game_finished","level":3,"score":0.0,"time":"...","won":true}
// The file is only ever appended to. A file that cannot be opened or written
// is reported once and the events are dropped.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    using UtcNow = std::function<std::chrono::system_clock::time_point()>;

    explicit JsonLinesAnalyticsSink(std::filesystem::path _filePath, UtcNow _now = {});

    void GameStarted(int _levelNumber) override;
    void GameFinished(GameOutcome _outcome, float _score, int _levelNumber) override;

    const std::filesystem::path& GetFilePath() const { return filePath; }

private:
    void Append(const AnalyticsEvent& _event);

    std::filesystem::path filePath;
    UtcNow now;
    std::ofstream file;
    bool isFailureReported = false;
};

} // namespace engine
