#pragma once

#include <functional>
#include <string>

namespace engine {

// A directory of the browser's virtual file system kept in IndexedDB
// (IDBFS), so saved files survive a reload. Mount reads what the browser kept
// and calls back once it is there; Persist copies the directory back,
// one copy at a time (a request while one runs is made once it ends).
class WebSaveStore {
public:
    // Mounts _directory (created if missing) and calls _ready when its files
    // are loaded, with an error text if the browser's storage failed (the
    // directory is then empty and in memory only).
    static void Mount(const std::string& _directory, std::function<void(const std::string&)> _ready);
    static void Persist();
};

} // namespace engine
