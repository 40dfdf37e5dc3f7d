#pragma once

// Runs the real game headless for tests: the whole scene of a session, on a
// fixed time step, with a manual clock, recording analytics and haptics, and
// scripted touches aimed at named cells through the gameplay camera.
// The game's singletons are process-wide: run one harness at a time.

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInputSource.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/RecordingAnalyticsSink.hpp"
#include "engine/platform/RecordingHapticsBackend.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/GameplayCamera.hpp"
#include "game/levels/Level.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

inline std::filesystem::path TestDataDirectory() { return SNIPWALK_TEST_DATA_DIR; }

// A fresh, empty directory below the system's temporary folder, removed on destruction.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() / ("snipwalk-test-" + std::to_string(seed()) + "-" +
                                                          std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// The test data with the shipped screen templates and theme added (where the
// test data has none of its own): every created level opens a screen. Made
// once per test process, removed when it ends.
inline const std::filesystem::path& TestAssets() {
    struct Copy {
        TemporaryDirectory directory;
        Copy() {
            std::filesystem::copy(TestDataDirectory(), directory.Path(), std::filesystem::copy_options::recursive);
            const std::filesystem::path shipped = std::filesystem::path(SNIPWALK_SOURCE_DIR) / "assets" / "UI";
            std::filesystem::create_directories(directory.Path() / "UI" / "Screens");
            std::filesystem::copy(shipped / "Screens", directory.Path() / "UI" / "Screens",
                                  std::filesystem::copy_options::skip_existing |
                                      std::filesystem::copy_options::recursive);
            std::filesystem::copy(shipped / "Theme.json", directory.Path() / "UI" / "Theme.json",
                                  std::filesystem::copy_options::skip_existing);
        }
    };
    static const Copy copy;
    return copy.directory.Path();
}

struct HarnessSettings {
    std::filesystem::path assets = TestAssets();
    std::function<void(engine::PreferencesStore&)> prepareSave; // stored entries before the game starts
    engine::LocalTime start = engine::MakeLocalTime(2026, 3, 14, 12, 0, 0);
    int screenWidth = 1080;
    int screenHeight = 1920;
    float deltaTime = 1.0f / 60.0f;
    std::filesystem::path saveDirectory; // empty: a fresh temporary one
};

class GameHarness {
public:
    explicit GameHarness(HarnessSettings _settings = {}) : settings(std::move(_settings)) {
        engine::Log::SetEnabled(true);
        saveDirectory = settings.saveDirectory.empty() ? save.Path() : settings.saveDirectory;
        if (settings.prepareSave) {
            engine::PreferencesStore store(saveDirectory / "preferences.json");
            store.Load();
            settings.prepareSave(store);
            store.Save();
        }
        game::GameSessionOptions options;
        options.assetsDirectory = settings.assets;
        options.saveDirectory = saveDirectory;
        options.loadMode = engine::AssetLoadMode::NextFrame;
        auto clockOwned = std::make_unique<engine::ManualClock>(settings.start);
        clock = clockOwned.get();
        options.clock = std::move(clockOwned);
        auto analyticsOwned = std::make_unique<engine::RecordingAnalyticsSink>();
        analytics = analyticsOwned.get();
        options.analytics = std::move(analyticsOwned);
        auto hapticsOwned = std::make_unique<engine::RecordingHapticsBackend>();
        haptics = hapticsOwned.get();
        options.haptics = std::move(hapticsOwned);
        auto inputOwned = std::make_unique<engine::ScriptedInputSource>();
        input = inputOwned.get();
        options.input = std::move(inputOwned);
        options.screenWidth = settings.screenWidth;
        options.screenHeight = settings.screenHeight;
        session = std::make_unique<game::GameSession>(std::move(options));
    }

    ~GameHarness() {
        session.reset();
        engine::Log::SetEnabled(true);
    }

    engine::Scene& Scene() { return session->GetScene(); }
    game::GameSession& Session() { return *session; }
    const std::filesystem::path& SaveDirectory() const { return saveDirectory; }

    void Step(int _frames = 1) {
        for (int frame = 0; frame < _frames; ++frame) {
            session->Step(settings.deltaTime);
        }
    }
    void StepSeconds(float _seconds) { Step(static_cast<int>(_seconds / settings.deltaTime + 0.5f)); }
    bool StepUntil(const std::function<bool()>& _condition, int _maxFrames = 600) {
        for (int frame = 0; frame < _maxFrames; ++frame) {
            if (_condition()) {
                return true;
            }
            Step();
        }
        return _condition();
    }

    engine::GameObject* Find(const std::string& _name) { return Scene().FindObject(_name); }
    template <typename T> T* FindComponent() { return Scene().FindComponent<T>(); }

    // A harness on the test level of that saved index, stepped until its board is built.
    static std::unique_ptr<GameHarness> ForLevel(int _savedLevel, HarnessSettings _settings = {}) {
        auto previous = _settings.prepareSave;
        _settings.prepareSave = [_savedLevel, previous](engine::PreferencesStore& _store) {
            if (previous) {
                previous(_store);
            }
            _store.SetInt("CurrentLevel", _savedLevel);
        };
        auto harness = std::make_unique<GameHarness>(std::move(_settings));
        harness->StepUntil([&] { return harness->Find("C0_R0") != nullptr; }, 30);
        harness->Step(); // cells and characters start
        return harness;
    }

    // Screen pixel of an object's world position as the gameplay camera sees it.
    glm::vec2 ScreenPointOf(const std::string& _name) {
        engine::GameObject* object = Find(_name);
        game::GameplayCamera* camera = Scene().FindComponent<game::GameplayCamera>();
        if (object == nullptr || camera == nullptr) {
            return glm::vec2(-1.0f);
        }
        const glm::vec3 screen = camera->WorldToScreenPoint(object->GetTransform().GetPosition());
        return {screen.x, screen.y};
    }

    // Finger down on the first cell, through each next one a few frames apart,
    // up on the last; steps the frames it takes.
    void Drag(const std::vector<std::string>& _cells, int _framesPerCell = 3) {
        if (_cells.empty()) {
            return;
        }
        input->Push(engine::InputEvent::FingerDown(0, ScreenPointOf(_cells.front())));
        Step(_framesPerCell);
        for (std::size_t index = 1; index < _cells.size(); ++index) {
            input->Push(engine::InputEvent::FingerMove(0, ScreenPointOf(_cells[index])));
            Step(_framesPerCell);
        }
        input->Push(engine::InputEvent::FingerUp(0, ScreenPointOf(_cells.back())));
        Step(2);
    }

    engine::ManualClock* clock = nullptr;
    engine::RecordingAnalyticsSink* analytics = nullptr;
    engine::RecordingHapticsBackend* haptics = nullptr;
    engine::ScriptedInputSource* input = nullptr;

private:
    HarnessSettings settings;
    TemporaryDirectory save;
    std::filesystem::path saveDirectory;
    std::unique_ptr<game::GameSession> session;
};

} // namespace testing_support

namespace testing_support {

// A copy of the test assets with one JSON file changed; removed with the object.
class PatchedAssets {
public:
    PatchedAssets(const std::string& _file, const std::function<void(nlohmann::json&)>& _patch,
                  const std::filesystem::path& _from = TestAssets()) {
        std::filesystem::copy(_from, directory.Path(), std::filesystem::copy_options::recursive);
        Patch(_file, _patch);
    }
    void Patch(const std::string& _file, const std::function<void(nlohmann::json&)>& _patch) {
        const std::filesystem::path path = directory.Path() / (_file + ".json");
        nlohmann::json json;
        {
            std::ifstream in(path);
            in >> json;
        }
        _patch(json);
        std::ofstream(path) << json.dump(2);
    }
    const std::filesystem::path& Path() const { return directory.Path(); }

private:
    TemporaryDirectory directory;
};

} // namespace testing_support
