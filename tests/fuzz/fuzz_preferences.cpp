// The preferences file: any content loads or is set aside, never crashes; and
// what a load accepted comes back the same after a save and a fresh load.
#include "engine/core/Log.hpp"
#include "engine/platform/PreferencesStore.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& Directory() {
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "snipwalk-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(Directory()); });
        engine::Log::SetSink([](std::string_view) {});
        return std::filesystem::path(pattern);
    }();
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    const std::filesystem::path& directory = Directory();
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::filesystem::remove_all(entry.path());
    }
    const std::filesystem::path file = directory / "preferences.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(_data), static_cast<std::streamsize>(_size));

    engine::PreferencesStore store(file);
    const engine::PreferencesLoadResult loaded = store.Load();
    if (loaded.status != engine::PreferencesLoadStatus::Loaded) {
        return 0;
    }
    // The reader only accepts valid UTF-8, so every entry can be written back as it is.
    store.SetString("FuzzMark", std::to_string(_size));
    store.SetInt("FuzzCount", static_cast<int>(_size));
    if (!store.Save()) {
        std::abort(); // a plain folder must always take a save
    }
    engine::PreferencesStore reader(file);
    if (reader.Load().status != engine::PreferencesLoadStatus::Loaded ||
        reader.GetEntries() != store.GetEntries()) {
        std::abort(); // what was saved must read back the same
    }
    return 0;
}
