#pragma once

namespace engine {

enum class GameOutcome {
    Lost,
    Won,
};

enum class AnalyticsEventType {
    GameStarted,
    GameFinished,
};

// One analytics event with the fields the publisher's service receives.
struct AnalyticsEvent {
    AnalyticsEventType type = AnalyticsEventType::GameStarted;
    int levelNumber = 0;
    GameOutcome outcome = GameOutcome::Lost; // GameFinished only
    float score = 0.0f;                      // GameFinished only

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

// Where the game reports its analytics events.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // A level instance was created; the level number as shown to the player.
    virtual void GameStarted(int _levelNumber) = 0;
    // A level was won or lost.
    virtual void GameFinished(GameOutcome _outcome, float _score, int _levelNumber) = 0;
};

} // namespace engine
