/*
 * Checks the analytics sink that appends one JSON object per line to a file. The tests report
 * events through the sink, then read the file back and parse it line by line. An injected clock
 * makes timestamps exact; with the default clock only their shape can be checked. A file that
 * cannot be opened costs one log line and the events, but no exception.
 */
#include "engine/platform/JsonLinesAnalyticsSink.hpp"

#include "support/LogCapture.hpp"
#include "engine/platform/TempDirectory.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A newline at the end of the file adds no empty entry, so the size is the number of events
// written.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& _file) {
    std::istringstream text(TempDirectory::Read(_file));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(nlohmann::json::parse(line)); // throws on a line that is no JSON
    }
    return lines;
}

// Shaped like 2024-05-01T12:34:56.789Z.
bool IsIsoUtcTimestamp(const std::string& _text) {
    // A 'd' stands for a digit and other characters for themselves. Ranges are not checked: a
    // month of 99 would pass.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (_text.size() != shape.size()) {
        return false;
    }
    for (std::size_t index = 0; index < shape.size(); ++index) {
        const bool isDigit = _text[index] >= '0' && _text[index] <= '9';
        // The conditional picks the test for this position: a digit where the shape has 'd',
        // otherwise the very same character.
        if (shape[index] == 'd' ? !isDigit : _text[index] != shape[index]) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(JsonLinesAnalyticsSink, AppendsOneJsonObjectPerEventWithAUtcTimestamp) {
    TempDirectory directory;
    const auto file = directory / "analytics.jsonl";
    // A system clock time counts in UTC, so the expected text does not depend on the machine's
    // time zone.
    const auto moment = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 12h + 34min + 56s + 789ms;
    {
        JsonLinesAnalyticsSink sink(file, [&] { return moment; });
        sink.GameStarted(3);
        // Each line is on disk as soon as the event is reported.
        EXPECT_EQ(ReadLines(file).size(), 1u);
        sink.GameFinished(GameOutcome::Won, 0.0f, 3);
    }
    {
        JsonLinesAnalyticsSink sink(file); // a later run appends
        sink.GameFinished(GameOutcome::Lost, 12.5f, 4);
    }

    const std::vector<nlohmann::json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{
                            {"event", "game_started"}, {"level", 3}, {"time", "2024-05-01T12:34:56.789Z"}}));
    EXPECT_EQ(lines[1], (nlohmann::json{{"event", "game_finished"},
                                        {"level", 3},
                                        {"won", true},
                                        {"score", 0.0},
                                        {"time", "2024-05-01T12:34:56.789Z"}}));
    // This event carries the real time, so its fields are compared one by one instead of as a
    // whole object.
    EXPECT_EQ(lines[2]["event"], "game_finished");
    EXPECT_EQ(lines[2]["won"], false);
    EXPECT_EQ(lines[2]["score"], 12.5);
    EXPECT_EQ(lines[2]["level"], 4);
    EXPECT_TRUE(IsIsoUtcTimestamp(lines[2]["time"].get<std::string>())) << lines[2]["time"];
}

TEST(JsonLinesAnalyticsSink, AFileThatCannotBeOpenedIsReportedOnceAndEventsAreDropped) {
    TempDirectory directory;
    LogCapture log;
    // The folder "missing" is not created, so opening the file fails.
    const auto file = directory / "missing" / "analytics.jsonl";
    JsonLinesAnalyticsSink sink(file);
    sink.GameStarted(1);
    sink.GameFinished(GameOutcome::Lost, 0.0f, 1);
    // Two events were reported, yet a single line was logged, and it must name the file.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    EXPECT_FALSE(std::filesystem::exists(file));
}
