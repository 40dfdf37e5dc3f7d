/*
 * Takes the desktop program from its command line to its exit code. RunDesktop settles the assets
 * and save directories, then builds a DesktopGame, which holds the window, the renderers, the
 * cursor and the session and runs either the interactive loop or the benchmark. Both loops go
 * through PumpEvents and StepAndDraw and swap the buffers themselves, which leaves them free to
 * time a frame. An exception from building or running the game ends up in RunDesktop, which
 * reports it and shuts SDL down last.
 */
#include <epoxy/gl.h>

#include "app/DesktopMain.hpp"

#include "app/CellPositionPrinter.hpp"
#include "app/DesktopOptions.hpp"
#include "app/FramePacer.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/AnalyticsSink.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/SaveLocation.hpp"
#include "engine/platform/SdlRumbleHapticsBackend.hpp"
#include "engine/platform/sdl/SdlCursor.hpp"
#include "engine/platform/sdl/SdlInputSource.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/gl/Renderer.hpp"
#include "engine/render/gl/UiRenderer.hpp"
#include "game/core/CaptureAids.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSession.hpp"
#include "game/levels/LevelEvents.hpp"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace app {
namespace {

// The source tree's assets while developing; assets/ beside the program once
// it is installed elsewhere.
std::filesystem::path DefaultAssetsDirectory() {
    // With an error code, is_directory answers false for a path it cannot read instead of
    // throwing.
    std::error_code ignored;
    const std::filesystem::path source = SNIPWALK_SOURCE_ASSETS_DIR;
    if (std::filesystem::is_directory(source, ignored)) {
        return source;
    }
    std::filesystem::path beside = "assets";
    // SDL may return null here; the relative path then stays and is resolved against the working
    // directory. The string belongs to the caller, hence SDL_free once it is copied.
    if (char* base = SDL_GetBasePath()) {
        beside = std::filesystem::path(base) / "assets";
        SDL_free(base);
    }
    return beside;
}

void SetScreen(engine::Scene& _scene, const engine::SdlWindow& _window) {
    const glm::ivec2 drawable = _window.GetDrawableSize();
    // Clamped so that the scene's screen is at least 1 x 1, even when the drawable reports zero.
    _scene.GetScreen().width = std::max(1, drawable.x);
    _scene.GetScreen().height = std::max(1, drawable.y);
}

bool WriteScreenshot(const engine::SdlWindow& _window, const std::filesystem::path& _path) {
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = _window.ReadPixels(width, height);
    // Four bytes a pixel with no padding between rows: a picture 800 wide has a stride of 3200
    // bytes. stb returns 0 on failure.
    return stbi_write_png(_path.string().c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

// Everything one windowed run holds, in the order it is built and the reverse
// order it is torn down: the session (whose end saves the preferences) goes
// before the renderer, and the renderer before the window and its context.
class DesktopGame {
public:
    DesktopGame(const DesktopOptions& _options, const std::filesystem::path& _assets,
                const std::filesystem::path& _save)
        : options(_options) {
        engine::WindowSettings windowSettings;
        windowSettings.width = _options.windowWidth;
        windowSettings.height = _options.windowHeight;
        windowSettings.multisamples = _options.multisamples;
        window = std::make_unique<engine::SdlWindow>(windowSettings);
        // SDL falls back to drawing off screen where there is no display; a
        // window nobody sees is only wanted when asked for by name.
        const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            // Thrown inside the constructor, so ~DesktopGame does not run; the members built so
            // far are released on their own and RunDesktop prints the message.
            throw std::runtime_error("no display to open a window on");
        }
        renderer = std::make_unique<engine::Renderer>();
        uiRenderer = std::make_unique<engine::UiRenderer>(engine::RendererSettings{}.fontPath, _assets);
        cursor = std::make_unique<engine::SdlCursor>(_assets);

        auto inputOwned = std::make_unique<engine::SdlInputSource>(window->GetHandle());
        // The raw pointer is taken before ownership moves into the session options, because
        // PumpEvents and HandleWindowEvent still need to reach the source.
        input = inputOwned.get();
        game::GameSessionOptions sessionOptions;
        sessionOptions.assetsDirectory = _assets;
        sessionOptions.saveDirectory = _save;
        sessionOptions.haptics = std::make_unique<engine::SdlRumbleHapticsBackend>();
        sessionOptions.input = std::move(inputOwned);
        const glm::ivec2 drawable = window->GetDrawableSize();
        sessionOptions.screenWidth = drawable.x;
        sessionOptions.screenHeight = drawable.y;
        session = std::make_unique<game::GameSession>(std::move(sessionOptions));

        if (_options.capture) {
            game::CaptureAids::Place(session->GetScene());
        }
        if (!_options.overlayScreen.empty()) {
            overlay = session->OpenOverlayScreen(_options.overlayScreen);
        }
    }

    // The input pointer dangles from the first reset on, so nothing after it may use it.
    ~DesktopGame() {
        session.reset();
        cursor.reset();
        uiRenderer.reset();
        renderer.reset();
        window.reset();
    }

    // A frame count above zero selects the benchmark.
    int Run() { return options.benchmarkFrames > 0 ? RunBenchmark() : RunInteractive(); }

private:
    // Collects the occluders from the UI first, since the scene renderer takes them as an
    // argument, then draws the UI over the finished scene. It does not swap, so callers can still
    // wait for the picture or read it back.
    void DrawFrame() {
        renderer->Render(session->GetScene(), uiRenderer->CollectOccluders(session->GetScene()));
        uiRenderer->Render(session->GetScene());
    }

    // False once the window is to close.
    bool PumpEvents() {
        // A quit event does not cut the loop short: the rest of the queue is still handled, and
        // the answer stays false.
        bool keepRunning = true;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                keepRunning = false;
            } else if (event.type == SDL_WINDOWEVENT) {
                HandleWindowEvent(event.window);
            } else {
                input->HandleEvent(event);
            }
        }
        return keepRunning;
    }

    void HandleWindowEvent(const SDL_WindowEvent& _event) {
        engine::Scene& scene = session->GetScene();
        switch (_event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL sends this event for size changes made by the program as well as by the user, so
            // the scene's screen follows both.
            SetScreen(scene, *window);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // isPaused pairs the calls: the scene gets one pause for each minimise and one resume
            // after it, however many window events arrive.
            if (!isPaused) {
                isPaused = true;
                // A release may never reach a minimised window, so presses in progress are ended
                // before the scene is told to pause.
                input->CancelFingers();
                scene.SendApplicationPause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // SHOWN and MAXIMIZED can also come without a minimise before them; they change
            // nothing then.
            if (isPaused) {
                isPaused = false;
                // Restarted before the scene resumes, so that the time spent minimised is not
                // taken for one long frame.
                pacer.Restart();
                scene.SendApplicationPause(false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing focus ends the presses but does not pause; the game goes on stepping and
            // drawing.
            input->CancelFingers();
            break;
        default:
            break;
        }
    }

    void StepAndDraw(float _deltaTime) {
        engine::Scene& scene = session->GetScene();
        // The step comes first so that the cursor and the picture both show the state it leaves.
        session->Step(_deltaTime);
        cursor->Show(session->GetInput().GetCursor());
        DrawFrame();
        if (options.printCellPositions) {
            // The result is not needed, as the printer itself keeps track of which board it has
            // printed. It runs after the step and therefore sees this frame's positions.
            printer.Check(scene, window->GetWindowSize(), window->GetDrawableSize());
        }
    }

    void SaveScreenshot() {
        if (options.screenshotPath.empty()) {
            return;
        }
        // Drawn again without a step, so the picture shows the game as the last step left it.
        DrawFrame(); // the back buffer is undefined after a swap
        if (!WriteScreenshot(*window, options.screenshotPath)) {
            std::fprintf(stderr, "snipwalk: cannot write the screenshot %s\n",
                         options.screenshotPath.string().c_str());
        }
    }

    int RunInteractive() {
        pacer.Restart();
        while (PumpEvents()) {
            if (isPaused) {
                // With a null event SDL leaves what arrived in the queue, and the next PumpEvents
                // handles it. The limit of 100 ms makes the loop look again even when nothing
                // arrives.
                SDL_WaitEventTimeout(nullptr, 100); // nothing to draw while minimised
                continue;
            }
            StepAndDraw(pacer.NextDeltaTime());
            window->SwapBuffers();
            // The rate is read from the scene each time round, so a change made by the game takes
            // effect from the next wait.
            pacer.WaitForNextFrame(session->GetScene().GetTime().targetFrameRate);
        }
        SaveScreenshot();
        return 0;
    }

    // Sorts its own copy and leaves the caller's order alone. It needs at least one value, which
    // both callers check. For 4, 1, 3, 2 the middle index is 2, and the result is (2 + 3) * 0.5 =
    // 2.5.
    static double Median(std::vector<double> _values) {
        std::sort(_values.begin(), _values.end());
        const std::size_t middle = _values.size() / 2;
        return _values.size() % 2 == 1 ? _values[middle] : (_values[middle - 1] + _values[middle]) * 0.5;
    }

    // Frames as fast as they come, timed from the step to the finished picture.
    int RunBenchmark() {
        constexpr int kMaxWaitFrames = 1200;
        constexpr int kWarmUpFrames = 30;
        int waited = 0;
        pacer.Restart();
        double firstFrame = 0.0; // ms, the very first picture and the first with the board
        double boardFrame = 0.0;
        // The board is looked for before each frame, so the loop ends right after the frame that
        // brought it, when the window closes, or after 1200 frames.
        while (PumpEvents() && !CellPositionPrinter::HasBoard(session->GetScene()) &&
               waited < kMaxWaitFrames) {
            const double start = FramePacer::Seconds();
            StepAndDraw(pacer.NextDeltaTime());
            // Waits until the GPU has finished, so the time covers the drawing and not just the
            // queuing of commands.
            glFinish();
            // Overwritten every frame; once the loop stops on a board, it holds the time of the
            // frame in which the board appeared.
            boardFrame = (FramePacer::Seconds() - start) * 1000.0;
            firstFrame = waited == 0 ? boardFrame : firstFrame;
            window->SwapBuffers();
            ++waited;
        }
        // These frames are not timed, which keeps them out of the medians.
        for (int frame = 0; frame < kWarmUpFrames; ++frame) {
            StepAndDraw(pacer.NextDeltaTime());
            window->SwapBuffers();
        }
        // With an overlay screen, every other frame is drawn without it, so
        // the two medians share whatever else the machine was doing.
        std::vector<double> times;
        std::vector<double> bareTimes;
        times.reserve(static_cast<std::size_t>(options.benchmarkFrames));
        int draws = 0;
        for (int frame = 0; frame < options.benchmarkFrames && PumpEvents(); ++frame) {
            // Counted back from the end: of 5 frames, numbers 1 and 3 are bare, and of 4 frames,
            // numbers 0 and 2. Without an overlay no frame is bare and all times go into one list.
            const bool isBare =
                overlay && (options.benchmarkFrames - 1 - frame) % 2 == 1; // the last one shows it
            if (overlay) {
                // Switched before the clock starts, so the call itself is not part of the frame's
                // time.
                overlay->SetActive(!isBare);
            }
            const double start = FramePacer::Seconds();
            StepAndDraw(pacer.NextDeltaTime());
            glFinish();
            // Here the swap lies inside the timed span, unlike in the waiting loop above.
            window->SwapBuffers();
            (isBare ? bareTimes : times).push_back((FramePacer::Seconds() - start) * 1000.0);
            // Keeps the count of the latest frame that showed the overlay, if there is one, so
            // bare frames do not lower the reported draws.
            if (!isBare) {
                draws = renderer->GetDrawCount() + uiRenderer->GetDrawCount();
            }
        }
        // Closing the window can end the loop on a bare frame; the overlay is switched back on so
        // that the screenshot has it.
        if (overlay) {
            overlay->SetActive(true);
        }
        SaveScreenshot();
        // Happens when the window closes before the first measured frame. Median, front and back
        // below need at least one time.
        if (times.empty()) {
            std::fprintf(stderr, "snipwalk: no frame was drawn\n");
            return 1;
        }
        // Median sorts a copy, so this sort is what makes front the fastest frame and back the
        // slowest.
        std::sort(times.begin(), times.end());
        const double median = Median(times);
        const glm::ivec2 drawable = window->GetDrawableSize();
        // The percentage is the overlay's extra cost relative to the bare frame: 4.00 ms bare and
        // 5.00 ms with it print +25.0 %.
        if (!bareTimes.empty()) {
            const double bare = Median(bareTimes);
            std::printf(
                "benchmark: turn about, the board alone median %.2f ms, with the overlay screen %.2f ms "
                "(%+.1f %%)\n",
                bare, median, (median - bare) / bare * 100.0);
        }
        std::printf("benchmark: %zu frames at %dx%d, median %.2f ms (fastest %.2f, slowest %.2f), %d draws a "
                    "frame%s\n",
                    times.size(), drawable.x, drawable.y, median, times.front(), times.back(), draws,
                    CellPositionPrinter::HasBoard(session->GetScene()) ? "" : ", no board");
        std::printf("benchmark: first frame %.1f ms, first with the board %.1f ms, %d multisamples\n",
                    firstFrame, boardFrame, window->GetMultisamples());
        std::printf("benchmark: %s\n", window->DescribeContext().c_str());
        std::fflush(stdout);
        return 0;
    }

    DesktopOptions options;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
    std::unique_ptr<engine::SdlCursor> cursor;
    std::unique_ptr<game::GameSession> session;
    engine::SdlInputSource* input = nullptr; // owned by the session's input system
    engine::Ref<engine::GameObject> overlay; // the --overlay-screen, in the session's scene
    FramePacer pacer;
    CellPositionPrinter printer;
    bool isPaused = false;
};

} // namespace

// Returns 2 for arguments that do not parse, a missing assets directory or a --save-dir that
// cannot be used; 1 when no save location is found without that option or when the game throws;
// otherwise 0 for help or the result of Run.
int RunDesktop(const std::vector<std::string>& _arguments) {
    const DesktopOptionsResult parsed = ParseDesktopOptions(_arguments);
    if (!parsed.options) {
        std::fprintf(stderr, "snipwalk: %s (see snipwalk --help)\n", parsed.error.c_str());
        return 2;
    }
    const DesktopOptions& options = *parsed.options;
    if (options.showHelp) {
        std::fputs(DesktopUsage(), stdout);
        return 0;
    }

    const std::filesystem::path assets =
        options.assetsDirectory.empty() ? DefaultAssetsDirectory() : options.assetsDirectory;
    std::error_code ignored;
    if (!std::filesystem::is_directory(assets, ignored)) {
        std::fprintf(stderr, "snipwalk: %s: no assets directory at %s\n",
                     options.assetsDirectory.empty() ? "default assets" : "--assets",
                     assets.string().c_str());
        return 2;
    }
    std::filesystem::path save;
    try {
        save = engine::SaveLocation::Resolve(options.saveDirectory);
    } catch (const engine::SaveLocationError& _error) {
        std::fprintf(stderr, "snipwalk: %s%s\n",
                     options.saveDirectory.empty() ? "" : "--save-dir: ", _error.what());
        return options.saveDirectory.empty() ? 1 : 2;
    }

    // One pointer stream only: no mouse events made from touches, no touches
    // made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Both hints are set before DesktopGame creates the window and its input source.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int result = 1;
    try {
        // The game lives inside the try block, so its destructor has run before a message is
        // printed and before SDL_Quit.
        DesktopGame game(options, assets, save);
        result = game.Run();
    } catch (const std::exception& _error) {
        // With neither variable set there is probably no display at all, and the message then
        // names the ways to run without one.
        const bool hasDisplay =
            std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
        std::fprintf(
            stderr, "snipwalk: %s%s\n", _error.what(),
            hasDisplay ? "" : " (--headless runs without one; SDL_VIDEODRIVER=offscreen draws off screen)");
        result = 1;
    }
    SDL_Quit();
    return result;
}

} // namespace app
