// The stored time of the lives, read back in the regional format: any text
// gives a time or nothing, in the "C" locale and in a German one.
#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](std::string_view) {}); // a locale that is not installed is said once
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(_data), _size);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        if (const auto time = engine::ParseRegional(text, locale)) {
            engine::FormatRegional(*time, locale);
        }
    }
    return 0;
}
