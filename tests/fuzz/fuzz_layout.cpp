// Level layouts: the reader and the checker must refuse any text cleanly (a
// LayoutError or a list of problems), never crash, hang or exhaust memory.
#include "engine/platform/JsonErrorText.hpp"
#include "game/board/LayoutChecker.hpp"
#include "game/board/LayoutReader.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    std::string problem;
    const auto json =
        engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(_data), _size), problem);
    if (!json) {
        return 0;
    }
    try {
        const game::BoardLayout layout = game::LayoutReader::Read(*json, "fuzz.json");
        game::LayoutChecker::Check(layout);
    } catch (const game::LayoutError&) {
    }
    return 0;
}
