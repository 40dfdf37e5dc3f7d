/*
 * Runs the engine loop for a fixed 60 frames without a window and checks that a component in the
 * scene was updated in each. The exit code is 0 for success or help, 1 for a wrong frame count and
 * 2 for an unknown option.
 */
#include "app/HeadlessMain.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"

#include <cstdio>

namespace app {
namespace {

// Counts the frames it sees; proof that the loop runs.
class FrameCounter : public engine::Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
};

constexpr const char* kUsage = R"(Usage: snipwalk --headless [--help]

Runs the engine loop without a window for 60 frames and prints that it ran.
)";

} // namespace

int RunHeadless(const std::vector<std::string>& _arguments) {
    // Both paths return, so the first argument alone decides and the engine starts only when there
    // is none.
    for (const std::string& argument : _arguments) {
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr,
                     "snipwalk: unknown option '%s' for --headless (see snipwalk --headless --help)\n",
                     argument.c_str());
        return 2;
    }
    engine::Scene scene;
    // Declared after the scene it refers to, so it is destroyed first.
    engine::HeadlessDriver driver(scene);
    auto& counter = scene.CreateObject("FrameCounter").AddComponent<FrameCounter>();
    driver.StepFrames(60);
    std::printf("snipwalk: engine loop ran %d frames (%.2f s of game time)\n", counter.frames,
                scene.GetTime().time);
    return counter.frames == 60 ? 0 : 1;
}

} // namespace app
