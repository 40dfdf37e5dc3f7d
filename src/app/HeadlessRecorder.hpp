#pragma once

#include "engine/core/Ref.hpp"
#include "engine/platform/AnalyticsSink.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/character/Character.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class PreferencesStore;
class Scene;
} // namespace engine

namespace game {

// Listens to a headless run: the level events and analytics events with their
// game time, and every freed character's colour, walked path and outcome
// (refreshed after each frame, since a character is gone once it collected),
// and each tutorial step as it is shown.
// Builds the run's report. Subscribes for its whole life; one at a time.
class HeadlessRecorder {
public:
    HeadlessRecorder();
    ~HeadlessRecorder();
    HeadlessRecorder(const HeadlessRecorder&) = delete;
    HeadlessRecorder& operator=(const HeadlessRecorder&) = delete;

    // An analytics sink that records here and forwards to _next.
    std::unique_ptr<engine::AnalyticsSink> MakeAnalyticsSink(std::unique_ptr<engine::AnalyticsSink> _next);

    void SetScene(engine::Scene* _scene) { scene = _scene; }
    void AddEntry(const std::string& _event, nlohmann::json _fields = nlohmann::json::object());
    void AddWarning(const std::string& _warning);
    void AddAnalytics(nlohmann::json _event);

    // Copies the live characters' state and notes a change of the screens on
    // show; call after every frame.
    void Refresh();

    int Wins() const { return wins; }
    int Losses() const { return losses; }
    bool LevelEnded() const { return wins + losses > 0; }
    // The level created last was won or lost.
    bool CurrentLevelEnded() const { return currentLevelEnded; }
    bool IsMainPageOpen() const { return isMainPageOpen; }
    // No freed character on the move, none still on its way to a piece.
    bool CharactersAtRest() const;
    int CutCount() const { return cuts; }

    // The whole report; _preferences gives the saved entries.
    nlohmann::json Report(engine::PreferencesStore& _preferences, nlohmann::json _run) const;

private:
    struct Freed {
        engine::Ref<Character> character;
        MatchType matchType = MatchType::Default;
        CharacterFate fate;
        std::vector<std::pair<int, int>> path;
        bool stable = true;
    };

    void OnStartLevel(bool _isRestart);
    void OnLoadLevel();
    void OnUnloadLevel(bool _unloadReference);
    void OnLevelWin();
    void OnLevelDie();
    void OnLevelCreated();
    void OnCut(const CharacterList& _characters);
    void OnPieceDestroyedBy(engine::Ref<Character> _character);
    static void Copy(Freed& _freed, const Character& _character);
    double Now() const;
    nlohmann::json FinalState() const;
    void RefreshTutorial();
    void RefreshScreens();

    engine::Scene* scene = nullptr;
    nlohmann::json timeline = nlohmann::json::array();
    nlohmann::json analytics = nlohmann::json::array();
    nlohmann::json warnings = nlohmann::json::array();
    std::vector<Freed> freed;
    nlohmann::json screens = nlohmann::json::array(); // as last reported
    std::string page;                                 // the open page's template, empty for none
    std::string popup;
    bool currentLevelEnded = false;
    bool isMainPageOpen = false;
    int wins = 0;
    int losses = 0;
    int cuts = 0;
    engine::Handle tutorialStep;            // the step last reported as shown
    nlohmann::json tutorialShown = nullptr; // that step, while it is shown
    nlohmann::json tutorialSteps = nlohmann::json::array();
};

} // namespace game
