/*
 * Works out which strip of board z stays clear of the gameplay page's two bars and lists what a
 * layout puts beyond it. UseAssets must succeed first: it stores the bar heights in reference
 * pixels and the camera's smallest height, which Check turns into an upper and a lower z limit.
 * Check changes no state, so one loaded object can measure a whole set of levels.
 */
#include "check_levels/BarFit.hpp"

#include "game/board/BoardData.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace game {
namespace {

constexpr float kReferenceHeight = 1920.0f;
constexpr float kReferenceAspect = 1080.0f / 1920.0f;

// A file that cannot be opened gives null, and one that does not parse gives a discarded value
// because exceptions are off. Neither is an object, which is what UseAssets tests for.
nlohmann::json ReadJson(const std::filesystem::path& _file) {
    std::ifstream in(_file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// Looks at direct children only and takes the first with that name and a two-element size. A bar
// that is not found counts as height 0 and takes no room.
float ChildHeight(const nlohmann::json& _root, const std::string& _name) {
    if (!_root.contains("children")) {
        return 0.0f;
    }
    for (const nlohmann::json& child : _root["children"]) {
        if (child.value("name", "") == _name && child.contains("size") && child["size"].size() == 2) {
            return child["size"][1].get<float>();
        }
    }
    return 0.0f;
}

// The precision counts significant digits, not decimals: 12.3456 becomes "12.3".
std::string Format(float _value) {
    std::ostringstream text;
    text.precision(3);
    text << _value;
    return text.str();
}

} // namespace

bool BarFit::UseAssets(const std::filesystem::path& _assets) {
    const nlohmann::json ui = ReadJson(_assets / "Settings" / "UI" / "Default.json");
    const std::string pageName = ui.is_object() ? ui.value("gameplayPage", "") : "";
    const nlohmann::json page = ReadJson(_assets / "UI" / "Screens" / (pageName + ".json"));
    const nlohmann::json design = ReadJson(_assets / "Settings" / "Design.json");
    if (pageName.empty() || !page.is_object()) {
        return false;
    }
    topBar = ChildHeight(page, "TopBar");
    bottomBar = ChildHeight(page, "BottomBar");
    cameraMinHeight = design.is_object() ? design.value("cameraMinHight", 0.0f) : 0.0f;
    return true;
}

std::vector<std::string> BarFit::Check(const BoardLayout& _layout, const std::string& _file) const {
    const float halfHeight =
        std::max(_layout.cameraWidth / (2.0f * kReferenceAspect), cameraMinHeight * 0.5f);
    // With a camera width of 9 and a smaller minimum height, halfHeight is 9 / (2 * 0.5625) = 8,
    // so a pixel is 16 / 1920 units. A top bar of 240 pixels then takes 2 units and top is 6.
    const float unitsPerPixel = 2.0f * halfHeight / kReferenceHeight;
    const float top = halfHeight - topBar * unitsPerPixel;
    const float bottom = -halfHeight + bottomBar * unitsPerPixel;
    // Per kind of object: how many reach under a bar, and how far the farthest reaches.
    struct Reach {
        std::string what;
        int count = 0;
        float farthest = 0.0f;
    };
    Reach cellsLow{"board.cellsData: cells under the bottom bar (up to z " + Format(bottom) + ")"};
    Reach cellsHigh{"board.cellsData: cells under the top bar (from z " + Format(top) + ")"};
    Reach pieces{"board.topCellsData: top-board cells under the top bar (from z " + Format(top) + ")"};
    Reach dock{"board.containers.dock: dock holes under the bottom bar (up to z " + Format(bottom) + ")"};
    // The first hit sets farthest outright, so the initial 0 never competes with real edges. The
    // small tolerance lets an edge lying on the limit pass despite rounding.
    auto low = [&](Reach& _reach, float _edge) {
        if (_edge < bottom - 1e-3f) {
            _reach.farthest = _reach.count++ == 0 ? _edge : std::min(_reach.farthest, _edge);
        }
    };
    auto high = [&](Reach& _reach, float _edge) {
        if (_edge > top + 1e-3f) {
            _reach.farthest = _reach.count++ == 0 ? _edge : std::max(_reach.farthest, _edge);
        }
    };
    const float cellHalf = _layout.cellSize * 0.5f;
    for (const auto& cell : _layout.cellsData) {
        const float z = cell.position.z + _layout.cellsContainerPosition.z;
        low(cellsLow, z - cellHalf);
        high(cellsHigh, z + cellHalf);
    }
    for (const auto& cell : _layout.topCellsData) {
        high(pieces, cell.position.z + _layout.topCellsContainerPosition.z + _layout.topCellSize * 0.5f);
    }
    // The dock is measured once, by its container's position, so its count is at most 1.
    low(dock, _layout.dockContainerPosition.z - cellHalf);
    std::vector<std::string> problems;
    for (const Reach* reach : {&cellsLow, &cellsHigh, &pieces, &dock}) {
        if (reach->count > 0) {
            problems.push_back(_file + ": " + reach->what +
                               ": fits between the bars: " + std::to_string(reach->count) +
                               ", the farthest reaching z " + Format(reach->farthest));
        }
    }
    return problems;
}

} // namespace game
