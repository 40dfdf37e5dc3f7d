#pragma once

#include <functional>

namespace engine {

class Scene;

// Steps a scene with a fixed time step on a virtual screen, without a window.
class HeadlessDriver {
public:
    explicit HeadlessDriver(Scene& _scene, float _deltaTime = 1.0f / 60.0f, int _screenWidth = 1080,
                            int _screenHeight = 1920);

    void StepFrame();
    void StepFrames(int _count);
    // Steps frames until this much unscaled time has passed (rounded to frames).
    void StepSeconds(float _seconds);
    // Steps until the condition holds, at most _maxFrames frames; true when it held.
    bool StepUntil(const std::function<bool()>& _condition, int _maxFrames);

    float GetDeltaTime() const { return deltaTime; }
    void SetDeltaTime(float _deltaTime) { deltaTime = _deltaTime; }
    Scene& GetScene() const { return scene; }

private:
    Scene& scene;
    float deltaTime;
};

} // namespace engine
