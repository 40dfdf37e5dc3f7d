#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct BoardLayout;

// Where the gameplay page's bars leave the board room on the reference
// portrait screen (1080x1920, the camera framing a level by its width, at
// least the design's smallest height): the board's cells and the dock below
// the top bar and above the bottom one, the top board's pieces below the top
// bar. The bars' heights come from the gameplay page's template.
class BarFit {
public:
    // Reads the bars and the camera's smallest height from an assets folder;
    // false when there is no gameplay page to measure.
    bool UseAssets(const std::filesystem::path& _assets);
    // One line "file: record: fits between the bars: detail" per kind of object under a bar.
    std::vector<std::string> Check(const BoardLayout& _layout, const std::string& _file) const;

private:
    float topBar = 0.0f; // reference pixels
    float bottomBar = 0.0f;
    float cameraMinHeight = 0.0f;
};

} // namespace game
