#include "engine/core/Component.hpp"
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"

#include <cstdio>

namespace {

// Counts the frames it sees; proof that the loop runs.
class FrameCounter : public engine::Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
};

} // namespace

int main() {
    engine::Scene scene;
    engine::HeadlessDriver driver(scene);
    auto& counter = scene.CreateObject("FrameCounter").AddComponent<FrameCounter>();
    driver.StepFrames(60);
    std::printf("snipwalk: engine loop ran %d frames (%.2f s of game time)\n", counter.frames, scene.GetTime().time);
    return counter.frames == 60 ? 0 : 1;
}
