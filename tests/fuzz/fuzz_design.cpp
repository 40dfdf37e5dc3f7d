// The design readers: any text gives the records or an AssetError naming the
// file and the field; nothing else may escape.
#include "engine/platform/JsonErrorText.hpp"
#include "engine/platform/JsonReader.hpp"
#include "game/core/DesignReader.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <typename Read> void Try(Read _read) {
    try {
        _read();
    } catch (const engine::AssetError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    std::string problem;
    const auto json =
        engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(_data), _size), problem);
    if (!json) {
        return 0;
    }
    const engine::JsonReader reader(*json, "fuzz.json");
    Try([&] {
        game::Design design;
        game::DesignReader::ReadDesign(reader, design);
    });
    Try([&] { game::DesignReader::ReadGameSkin(reader); });
    Try([&] { game::DesignReader::ReadLevelDesign(reader); });
    Try([&] { game::DesignReader::ReadUIDesign(reader); });
    Try([&] { game::DesignReader::ReadVibrationDesign(reader); });
    Try([&] { game::DesignReader::ReadSoundDesign(reader); });
    return 0;
}
