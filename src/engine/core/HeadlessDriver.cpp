/*
 * Steps a scene by hand with a fixed frame time and a screen size set once at construction. Each
 * stepping method comes down to Scene::Step with the same deltaTime.
 */
#include "engine/core/HeadlessDriver.hpp"

#include "engine/core/Scene.hpp"

#include <cmath>

namespace engine {

HeadlessDriver::HeadlessDriver(Scene& _scene, float _deltaTime, int _screenWidth, int _screenHeight)
    : scene(_scene), deltaTime(_deltaTime) {
    scene.GetScreen().width = _screenWidth;
    scene.GetScreen().height = _screenHeight;
}

void HeadlessDriver::StepFrame() { scene.Step(deltaTime); }

void HeadlessDriver::StepFrames(int _count) {
    for (int frame = 0; frame < _count; ++frame) {
        scene.Step(deltaTime);
    }
}

void HeadlessDriver::StepSeconds(float _seconds) {
    // Rounds to the nearest whole frame, so a quotient just below 25 through float error still
    // gives 25 frames.
    const int frames = static_cast<int>(std::lround(static_cast<double>(_seconds) / deltaTime));
    StepFrames(frames);
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& _condition, int _maxFrames) {
    for (int frame = 0; frame < _maxFrames; ++frame) {
        if (_condition()) {
            return true;
        }
        scene.Step(deltaTime);
    }
    // Checks once more after the last step, so a condition met by that step counts, and with
    // _maxFrames at zero it is still tested.
    return _condition();
}

} // namespace engine
