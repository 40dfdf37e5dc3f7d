// The game in a browser: the same session and frame as the desktop window,
// on a WebGL 2 canvas, driven by the browser's animation frames.
#include "app/CellPositionPrinter.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/HapticsBackend.hpp"
#include "engine/platform/JsonLinesAnalyticsSink.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/web/WebCanvas.hpp"
#include "engine/platform/web/WebInputSource.hpp"
#include "engine/platform/web/WebSaveStore.hpp"
#include "engine/render/gl/Renderer.hpp"
#include "engine/render/gl/UiRenderer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiQuery.hpp"
#include "game/core/GameSession.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace app {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kSaveDirectory = "/save";     // kept in IndexedDB
constexpr const char* kAssetsDirectory = "/assets"; // packed with the page
constexpr const char* kFontPath = "/fonts/DejaVuSans-Bold.ttf";
constexpr float kMaxDeltaTime = 0.1f; // a stall or a hidden tab counts as this

// Everything one page holds, in the order it is built and the reverse order
// it is torn down.
class WebGame {
public:
    WebGame() {
        canvas = std::make_unique<engine::WebCanvas>(kCanvas);
        engine::RendererSettings settings;
        settings.fontPath = kFontPath;
        renderer = std::make_unique<engine::Renderer>(settings);
        uiRenderer = std::make_unique<engine::UiRenderer>(kFontPath, kAssetsDirectory);

        auto inputOwned = std::make_unique<engine::WebInputSource>(kCanvas);
        input = inputOwned.get();
        game::GameSessionOptions options;
        options.assetsDirectory = kAssetsDirectory;
        options.saveDirectory = kSaveDirectory;
        options.loadMode = engine::AssetLoadMode::NextFrame; // no threads in the page
        options.input = std::move(inputOwned);
        // Analytics stay in memory: nothing reads them back in the browser.
        options.analytics = std::make_unique<engine::JsonLinesAnalyticsSink>("/tmp/analytics.jsonl");
        const glm::ivec2 drawable = canvas->GetDrawableSize();
        options.screenWidth = drawable.x;
        options.screenHeight = drawable.y;
        session = std::make_unique<game::GameSession>(std::move(options));

        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    }

    ~WebGame() {
        session.reset();
        uiRenderer.reset();
        renderer.reset();
        canvas.reset();
    }

    void Frame() {
        const double now = emscripten_get_now();
        const float deltaTime =
            lastFrameMs < 0.0 ? 0.0f
                              : std::min(kMaxDeltaTime, static_cast<float>((now - lastFrameMs) / 1000.0));
        lastFrameMs = now;
        if (isPaused) {
            return;
        }
        engine::Scene& scene = session->GetScene();
        session->Step(deltaTime);
        renderer->Render(scene);
        uiRenderer->Render(scene);
        printer.Check(scene, canvas->GetCssSize(), canvas->GetDrawableSize());
        ++frames;
        if (frames == 1) {
            EM_ASM({ Module.snipwalkFirstFrameMs = performance.now(); });
        }
        if (!hasBoard && CellPositionPrinter::HasBoard(scene)) {
            hasBoard = true;
            EM_ASM({ Module.snipwalkFirstBoardMs = performance.now(); });
        }
        // A page can be closed at any moment without a word, so every change
        // is written and copied to the browser's storage as it happens.
        engine::PreferencesStore& preferences = session->GetPreferences();
        if (preferences.HasUnsavedChanges() && preferences.Save()) {
            engine::WebSaveStore::Persist();
        }
    }

    // The screen point of an interface element a tap would reach, in CSS
    // pixels from the canvas's top-left, as {"x":..,"y":..} or {"error":..}.
    std::string UiPoint(const std::string& _name) {
        engine::EventSystem& events = engine::EventSystem::Of(session->GetScene());
        const engine::GameObject* element = engine::UiQuery::Find(events, _name);
        glm::vec2 point(0.0f);
        const std::string problem = engine::UiQuery::TapProblem(events, element, _name, point);
        if (!problem.empty()) {
            return nlohmann::json{{"error", problem}}.dump();
        }
        const glm::ivec2 css = canvas->GetCssSize();
        const glm::ivec2 drawable = canvas->GetDrawableSize();
        const float scaleX = static_cast<float>(css.x) / static_cast<float>(std::max(1, drawable.x));
        const float scaleY = static_cast<float>(css.y) / static_cast<float>(std::max(1, drawable.y));
        return nlohmann::json{{"x", point.x * scaleX},
                              {"y", (static_cast<float>(drawable.y) - point.y) * scaleY}}
            .dump();
    }

    // What the page shows and keeps, for tests: frames drawn, the canvas's
    // size, the saved entries, the screens and texts on show.
    std::string Status() {
        nlohmann::json saved = nlohmann::json::object();
        for (const auto& [key, value] : session->GetPreferences().GetSavedEntries()) {
            if (const int* number = std::get_if<int>(&value)) {
                saved[key] = *number;
            } else {
                saved[key] = std::get<std::string>(value);
            }
        }
        engine::EventSystem& events = engine::EventSystem::Of(session->GetScene());
        nlohmann::json labels = nlohmann::json::array();
        for (const auto& [path, text] : engine::UiQuery::VisibleLabels(events)) {
            labels.push_back({{"path", path}, {"text", text}});
        }
        const glm::ivec2 css = canvas->GetCssSize();
        const glm::ivec2 drawable = canvas->GetDrawableSize();
        return nlohmann::json{{"frames", frames},
                              {"css", {css.x, css.y}},
                              {"drawable", {drawable.x, drawable.y}},
                              {"saved", saved},
                              {"screens", engine::UiQuery::OpenScreens(events)},
                              {"labels", labels}}
            .dump();
    }

private:
    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* _game) {
        auto* game = static_cast<WebGame*>(_game);
        if (game->canvas->FitToPage()) {
            const glm::ivec2 drawable = game->canvas->GetDrawableSize();
            game->session->GetScene().GetScreen().width = drawable.x;
            game->session->GetScene().GetScreen().height = drawable.y;
        }
        return EM_FALSE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* _event, void* _game) {
        auto* game = static_cast<WebGame*>(_game);
        const bool isHidden = _event->hidden != 0;
        if (isHidden != game->isPaused) {
            game->isPaused = isHidden;
            game->input->CancelFingers();
            game->session->GetScene().SendApplicationPause(isHidden);
            game->lastFrameMs = -1.0;
        }
        return EM_FALSE;
    }

    std::unique_ptr<engine::WebCanvas> canvas;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
    std::unique_ptr<game::GameSession> session;
    engine::WebInputSource* input = nullptr; // owned by the session's input system
    CellPositionPrinter printer;
    double lastFrameMs = -1.0;
    long long frames = 0;
    bool hasBoard = false;
    bool isPaused = false;
};

WebGame* theGame = nullptr; // lives as long as the page
std::string lastAnswer;     // the text handed to the page by the last query

// A line on the page: the game has stopped (_isFatal), or goes on with a warning.
void Show(const std::string& _text, bool _isFatal) {
    std::fprintf(stderr, "snipwalk: %s\n", _text.c_str());
    // clang-format off
    EM_ASM({ if (Module.snipwalkShow) { Module.snipwalkShow(UTF8ToString($0), $1); } }, _text.c_str(), _isFatal);
    // clang-format on
}

void Frame() {
    try {
        theGame->Frame();
    } catch (const std::exception& _error) {
        emscripten_cancel_main_loop();
        Show(_error.what(), true);
    }
}

void Start(const std::string& _storageError) {
    if (!_storageError.empty()) {
        Show("progress will not be kept: " + _storageError, false);
    }
    try {
        theGame = new WebGame();
    } catch (const std::exception& _error) {
        Show(_error.what(), true);
        return;
    }
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
}

} // namespace
} // namespace app

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* snipwalk_ui_point(const char* _name) {
    app::lastAnswer = app::theGame != nullptr ? app::theGame->UiPoint(_name) : R"({"error":"not started"})";
    return app::lastAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* snipwalk_status() {
    app::lastAnswer = app::theGame != nullptr ? app::theGame->Status() : R"({"frames":0})";
    return app::lastAnswer.c_str();
}

} // extern "C"

int main() {
    engine::WebSaveStore::Mount(app::kSaveDirectory, app::Start);
    return 0;
}
