/*
 * Turns a running game into one JSON report. Data comes in two ways: handlers subscribed to the
 * level, board and analytics events add entries as things happen, while Refresh polls the scene
 * after a frame for what raises no event here, such as tutorial steps and open screens. Freed
 * characters use both: OnCut starts a record, and later copies keep it current until the character
 * is gone. Report then joins these stored records with the state of the board, labels and powerups
 * read at that moment. The scene must be set before times and polled state mean anything; until
 * then times are 0 and polling finds nothing.
 */
#include "app/HeadlessRecorder.hpp"

#include "engine/core/Scene.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiQuery.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/Board.hpp"
#include "game/board/Cell.hpp"
#include "game/board/PathCell.hpp"
#include "game/board/TopCell.hpp"
#include "game/board/dock/Dock.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupManager.hpp"
#include "game/tutorial/Tutorial.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"

#include <cmath>

namespace game {
namespace {

// Records each event and passes it on.
class TeeAnalyticsSink : public engine::AnalyticsSink {
public:
    // Takes over _next, which may be null, but only refers to the recorder, so the recorder has to
    // outlive the sink.
    TeeAnalyticsSink(HeadlessRecorder& _recorder, std::unique_ptr<engine::AnalyticsSink> _next)
        : recorder(_recorder), next(std::move(_next)) {}

    void GameStarted(int _levelNumber) override {
        // Recorded before forwarding, so the entry exists even if the next sink throws.
        recorder.AddAnalytics({{"event", "game_started"}, {"level", _levelNumber}});
        if (next) {
            next->GameStarted(_levelNumber);
        }
    }
    void GameFinished(engine::GameOutcome _outcome, float _score, int _levelNumber) override {
        recorder.AddAnalytics({{"event", "game_finished"},
                               {"level", _levelNumber},
                               {"won", _outcome == engine::GameOutcome::Won},
                               {"score", _score}});
        if (next) {
            next->GameFinished(_outcome, _score, _levelNumber);
        }
    }

private:
    HeadlessRecorder& recorder;
    std::unique_ptr<engine::AnalyticsSink> next;
};

// Keeps four decimals so that times stay short in the report: 1.23456 becomes 12345.6, rounds to
// 12346 and comes back as 1.2346.
double Rounded(double _seconds) {
    return std::round(_seconds * 10000.0) / 10000.0;
}

const char* OutcomeName(CharacterOutcome _outcome) {
    switch (_outcome) {
    case CharacterOutcome::OnBoard:
        return "on_board";
    case CharacterOutcome::WaitingForPath:
        return "waiting";
    case CharacterOutcome::Walking:
        return "walking";
    case CharacterOutcome::Collected:
        return "collected";
    case CharacterOutcome::InDock:
        return "dock";
    case CharacterOutcome::Lost:
        return "lost";
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when an outcome is added without a name.
    return "unknown";
}

} // namespace

// Each subscription here needs its counterpart in the destructor; add or remove them in pairs.
HeadlessRecorder::HeadlessRecorder() {
    LevelEvents& level = LevelEvents::Instance();
    level.onStartLevel.Subscribe(*this, &HeadlessRecorder::OnStartLevel);
    level.onLoadLevel.Subscribe(*this, &HeadlessRecorder::OnLoadLevel);
    level.onUnloadLevel.Subscribe(*this, &HeadlessRecorder::OnUnloadLevel);
    level.onLevelWin.Subscribe(*this, &HeadlessRecorder::OnLevelWin);
    level.onLevelDie.Subscribe(*this, &HeadlessRecorder::OnLevelDie);
    level.onLevelCreated.Subscribe(*this, &HeadlessRecorder::OnLevelCreated);
    BoardEvents::Instance().onCut.Subscribe(*this, &HeadlessRecorder::OnCut);
    BoardEvents::Instance().onPieceDestroyedBy.Subscribe(*this, &HeadlessRecorder::OnPieceDestroyedBy);
}

// The event objects are shared and not owned by the recorder, so a handler left behind would point
// to a destroyed object.
HeadlessRecorder::~HeadlessRecorder() {
    LevelEvents& level = LevelEvents::Instance();
    level.onStartLevel.Unsubscribe(*this, &HeadlessRecorder::OnStartLevel);
    level.onLoadLevel.Unsubscribe(*this, &HeadlessRecorder::OnLoadLevel);
    level.onUnloadLevel.Unsubscribe(*this, &HeadlessRecorder::OnUnloadLevel);
    level.onLevelWin.Unsubscribe(*this, &HeadlessRecorder::OnLevelWin);
    level.onLevelDie.Unsubscribe(*this, &HeadlessRecorder::OnLevelDie);
    level.onLevelCreated.Unsubscribe(*this, &HeadlessRecorder::OnLevelCreated);
    BoardEvents::Instance().onCut.Unsubscribe(*this, &HeadlessRecorder::OnCut);
    BoardEvents::Instance().onPieceDestroyedBy.Unsubscribe(*this, &HeadlessRecorder::OnPieceDestroyedBy);
}

std::unique_ptr<engine::AnalyticsSink>
HeadlessRecorder::MakeAnalyticsSink(std::unique_ptr<engine::AnalyticsSink> _next) {
    return std::make_unique<TeeAnalyticsSink>(*this, std::move(_next));
}

// Game time of the scene, not wall time. Events raised before SetScene, for instance while the
// session is being built, are stamped 0.
double HeadlessRecorder::Now() const {
    return scene ? Rounded(scene->GetTime().time) : 0.0;
}

// The fields are merged last, so a field called "event" or "time" replaces the value set here.
void HeadlessRecorder::AddEntry(const std::string& _event, nlohmann::json _fields) {
    nlohmann::json entry = {{"event", _event}, {"time", Now()}};
    entry.update(_fields);
    timeline.push_back(std::move(entry));
}

void HeadlessRecorder::AddWarning(const std::string& _warning) {
    warnings.push_back(_warning);
}

// Unlike in AddEntry, the time is written last and replaces a "time" the caller passed.
void HeadlessRecorder::AddAnalytics(nlohmann::json _event) {
    _event["time"] = Now();
    analytics.push_back(std::move(_event));
}

void HeadlessRecorder::OnStartLevel(bool _isRestart) {
    AddEntry("start", {{"isRestart", _isRestart}});
}
void HeadlessRecorder::OnLoadLevel() {
    AddEntry("load");
}
void HeadlessRecorder::OnUnloadLevel(bool _unloadReference) {
    AddEntry("unload", {{"unloadRef", _unloadReference}});
}
void HeadlessRecorder::OnLevelCreated() {
    // Only the flag starts afresh with a new level; wins and losses add up over the whole run, so
    // LevelEnded stays true once a level has ended.
    currentLevelEnded = false;
    AddEntry("created");
}

void HeadlessRecorder::OnLevelWin() {
    ++wins;
    currentLevelEnded = true;
    AddEntry("win");
}

void HeadlessRecorder::OnLevelDie() {
    ++losses;
    currentLevelEnded = true;
    AddEntry("die");
}

// Starts one record per living character of the cut. The count goes up first, so a cut with a null
// list still counts but adds no records.
void HeadlessRecorder::OnCut(const CharacterList& _characters) {
    ++cuts;
    if (!_characters) {
        return;
    }
    for (const engine::Ref<Character>& character : *_characters) {
        if (const Character* live = character.Get()) {
            Freed entry;
            entry.character = character;
            // The colour is taken only here; Copy leaves it alone, so it stays known after the
            // character is gone.
            entry.matchType = live->matchType;
            Copy(entry, *live);
            freed.push_back(std::move(entry));
        }
    }
}

// Takes a last copy between two frames, because the character may no longer be alive at the next
// Refresh. If it is already gone, the record keeps its previous state.
void HeadlessRecorder::OnPieceDestroyedBy(engine::Ref<Character> _character) {
    for (Freed& entry : freed) {
        if (entry.character == _character) {
            if (const Character* live = _character.Get()) {
                Copy(entry, *live);
            }
        }
    }
}

void HeadlessRecorder::Copy(Freed& _freed, const Character& _character) {
    _freed.fate = _character.GetFate();
    _freed.stable = _character.IsStable();
    // Each copy rebuilds the path from the start; without clearing, every frame would append the
    // whole walk again. The cells are stored as column and row, so the record does not depend on
    // PathCell objects that may go with the level.
    _freed.path.clear();
    for (const PathCell* node : _character.GetWalkedPath()) {
        _freed.path.emplace_back(node->Column(), node->Row());
    }
}

// Records of characters that are gone are skipped, not removed: their last copied path and fate
// are what the report shows.
void HeadlessRecorder::Refresh() {
    for (Freed& entry : freed) {
        if (const Character* live = entry.character.Get()) {
            Copy(entry, *live);
        }
    }
    RefreshTutorial();
    RefreshScreens();
}

// Adds a step to the list once, in the first frame it is seen. The handle tells a new step from
// the one already reported, so a step shown for 100 frames gives one entry.
void HeadlessRecorder::RefreshTutorial() {
    const Tutorial* tutorial = scene ? scene->FindComponent<Tutorial>() : nullptr;
    const engine::GameObject* step = tutorial ? tutorial->currentTutorial.Get() : nullptr;
    if (step == nullptr) {
        tutorialShown = nullptr; // closed, or gone with its level
        return;
    }
    if (step->GetHandle() == tutorialStep) {
        return;
    }
    tutorialStep = step->GetHandle();
    // The checked access throws for an index outside the list; a negative index turns into a huge
    // one in the cast and throws too.
    const TutorialPrefabInfo& info =
        tutorial->info->tutorialPrefabs.at(static_cast<std::size_t>(tutorial->currentTutorialIndex));
    tutorialShown = {{"level", tutorial->info->level},
                     {"step", tutorial->currentTutorialIndex},
                     {"template", info.tutorialPrefab},
                     {"isUI", info.isUI}};
    // Only the list entry carries a time; tutorialShown stays without one and becomes "current" in
    // the report.
    nlohmann::json entry = tutorialShown;
    entry["time"] = Now();
    tutorialSteps.push_back(std::move(entry));
}

// Compares the open screens, page and popup with those last reported and adds an entry only when
// one of them differs, so the timeline holds changes and not frames.
void HeadlessRecorder::RefreshScreens() {
    engine::EventSystem* events = scene ? scene->GetService<engine::EventSystem>() : nullptr;
    if (events == nullptr) {
        return;
    }
    nlohmann::json open = nlohmann::json::array();
    for (const std::string& path : engine::UiQuery::OpenScreens(*events)) {
        open.push_back(path);
    }
    std::string openPage;
    std::string openPopup;
    bool mainPageNow = false;
    if (const UIManager* manager = UIManager::Instance()) {
        // A page waiting to be destroyed already counts as closed, as does a popup below;
        // otherwise it would be reported as open for longer than it is.
        if (const MenuPage* current = manager->currentPage.Get(); current && !current->IsDestroyPending()) {
            openPage = current->GetGameObject().GetName();
            mainPageNow = current == manager->mainPage.Get();
        }
        if (const MenuPopup* current = manager->currentPopup.Get(); current && !current->IsDestroyPending()) {
            openPopup = current->GetGameObject().GetName();
        }
    }
    if (open == screens && openPage == page && openPopup == popup) {
        return;
    }
    // Worked out before the fields below are overwritten, since it needs the old values. Coming
    // from another page gives true; a popup opening over the main page changes the popup but not
    // the page, so it adds a "screen" entry and no "main_page_opened".
    const bool mainPageOpened = mainPageNow && (!isMainPageOpen || openPage != page);
    isMainPageOpen = mainPageNow;
    screens = open;
    page = openPage;
    popup = openPopup;
    // An empty name means none is open and is written as null.
    AddEntry("screen", {{"page", page.empty() ? nlohmann::json(nullptr) : nlohmann::json(page)},
                        {"popup", popup.empty() ? nlohmann::json(nullptr) : nlohmann::json(popup)},
                        {"open", open}});
    if (mainPageOpened) {
        AddEntry("main_page_opened");
    }
}

// Judges from the copies of the last Refresh, except for whether a character is still alive. With
// no freed characters the answer is true.
bool HeadlessRecorder::CharactersAtRest() const {
    for (const Freed& entry : freed) {
        // A character that lost the level stays where it stopped: at rest for good.
        if (!entry.character.IsAlive() || entry.fate.outcome == CharacterOutcome::Lost) {
            continue;
        }
        // A collecting character is on its way to the piece until it is gone.
        if (!entry.stable || entry.fate.outcome == CharacterOutcome::Collected) {
            return false;
        }
    }
    return true;
}

// Reads the board as it is at the call. Without a scene or board the first three lists stay empty,
// but waiting and walking characters are still listed, since they come from the records.
nlohmann::json HeadlessRecorder::FinalState() const {
    nlohmann::json state = {{"cells", nlohmann::json::array()},
                            {"pieces", nlohmann::json::array()},
                            {"dock", nlohmann::json::array()},
                            {"characters", nlohmann::json::array()}};
    const Board* board = scene ? scene->FindComponent<Board>() : nullptr;
    if (board != nullptr) {
        for (const engine::Ref<Cell>& cell : board->cellList) {
            if (const Cell* live = cell.Get()) {
                state["cells"].push_back(live->GetGameObject().GetName());
            }
        }
        for (const engine::Ref<Piece>& piece : board->pieceList) {
            if (const Piece* live = piece.Get()) {
                const TopCell* cell = live->GetCurrentCell();
                // A piece that is on no cell gets column and row -1.
                state["pieces"].push_back({{"colour", ToString(live->matchingType)},
                                           {"column", cell ? cell->column : -1},
                                           {"row", cell ? cell->row : -1},
                                           {"hidden", live->IsHidden()}});
            }
        }
        if (const Dock* dock = board->dock.Get()) {
            for (const engine::Ref<DockCell>& hole : dock->slots) {
                if (const DockCell* live = hole.Get()) {
                    const engine::WorldText* count = live->count.Get();
                    // An empty hole has no colour to ask for, so it is written as an empty string.
                    state["dock"].push_back({{"colour", live->IsEmpty() ? "" : ToString(live->matchType())},
                                             {"characters", live->characters.size()},
                                             {"count", count ? count->text : ""}});
                }
            }
        }
    }
    for (const Freed& entry : freed) {
        // Collected, docked and lost characters are left out here; their outcome is in the
        // report's "characters" list.
        if (entry.character.IsAlive() && (entry.fate.outcome == CharacterOutcome::WaitingForPath ||
                                          entry.fate.outcome == CharacterOutcome::Walking)) {
            state["characters"].push_back(
                {{"colour", ToString(entry.matchType)}, {"state", OutcomeName(entry.fate.outcome)}});
        }
    }
    return state;
}

// Extends the caller's _run object, so a key there that is also set below, such as "wins", is
// overwritten.
nlohmann::json HeadlessRecorder::Report(engine::PreferencesStore& _preferences, nlohmann::json _run) const {
    nlohmann::json characters = nlohmann::json::array();
    for (const Freed& entry : freed) {
        nlohmann::json path = nlohmann::json::array();
        // Each step becomes a pair, so a walk from column 2, row 3 to column 2, row 4 reads
        // [[2,3],[2,4]].
        for (const auto& [column, row] : entry.path) {
            path.push_back({column, row});
        }
        nlohmann::json record = {{"colour", ToString(entry.matchType)},
                                 {"path", path},
                                 {"outcome", OutcomeName(entry.fate.outcome)}};
        // The piece position is written only for a collected character, so a missing "piece" key
        // means none was reached.
        if (entry.fate.outcome == CharacterOutcome::Collected) {
            record["piece"] = {entry.fate.pieceColumn, entry.fate.pieceRow};
        }
        // A negative index stands for no hole, and the key is then left out.
        if (entry.fate.holeIndex >= 0) {
            record["hole"] = entry.fate.holeIndex;
        }
        characters.push_back(std::move(record));
    }
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [key, value] : _preferences.GetEntries()) {
        if (const int* number = std::get_if<int>(&value)) {
            saved[key] = *number;
        } else {
            // Any entry that is not an int has to be a string; another stored type would make
            // std::get throw.
            saved[key] = std::get<std::string>(value);
        }
    }
    nlohmann::json report = std::move(_run);
    report["wins"] = wins;
    report["losses"] = losses;
    report["events"] = timeline;
    report["analytics"] = analytics;
    report["characters"] = characters;
    report["final"] = FinalState();
    nlohmann::json labels = nlohmann::json::object();
    if (engine::EventSystem* events = scene ? scene->GetService<engine::EventSystem>() : nullptr) {
        for (const auto& [path, text] : engine::UiQuery::VisibleLabels(*events)) {
            labels[path] = text;
        }
    }
    report["labels"] = labels;
    report["saved"] = saved;
    nlohmann::json powerups = nlohmann::json::object();
    if (const PowerupManager* manager = scene ? scene->FindComponent<PowerupManager>() : nullptr) {
        // The kind's name is the key, so the report has one object per powerup kind.
        for (const auto& [kind, powerup] : manager->currentPowerups) {
            powerups[ToString(kind)] = {{"count", powerup->Count()}, {"unlocked", powerup->IsUnlocked()}};
        }
    }
    report["powerups"] = powerups;
    report["tutorial"] = {{"shown", tutorialSteps}, {"current", tutorialShown}};
    report["warnings"] = warnings;
    return report;
}

} // namespace game
