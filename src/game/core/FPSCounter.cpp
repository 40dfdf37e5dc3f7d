#include "game/core/FPSCounter.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/ScreenLabels.hpp"

#include <cstdio>

namespace game {

std::string FPSCounter::FormatLabel(float _deltaTime) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f ms (%.0f fps)", static_cast<double>(_deltaTime) * 1000.0,
                  1.0 / static_cast<double>(_deltaTime));
    return text;
}

void FPSCounter::Update() {
    deltaTime += (GetTime().unscaledDeltaTime - deltaTime) * 0.1f;

    const engine::Screen& screen = GetScene().GetScreen();
    const int height = screen.height * 2 / 100;
    engine::ScreenLabel label;
    label.text = FormatLabel(deltaTime);
    label.position = {0.0f, 0.0f};
    label.size = {static_cast<float>(screen.width), static_cast<float>(height)};
    label.fontSize = height;
    label.color = {0.0f, 0.0f, 0.5f, 1.0f};
    label.alignment = engine::TextAlignment::Left;
    engine::ScreenLabels::Of(GetScene()).Add(std::move(label));
}

} // namespace game
