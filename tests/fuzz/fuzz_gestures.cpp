// The headless run's gesture file: any text gives gestures or a GestureError
// naming the file, the line and the field; nothing else may escape.
#include "app/GestureScript.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    try {
        game::GestureScript::Parse(std::string(reinterpret_cast<const char*>(_data), _size), "fuzz.jsonl");
    } catch (const game::GestureError&) {
    }
    return 0;
}
