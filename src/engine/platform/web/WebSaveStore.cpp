/*
 * Keeps a directory in step with IndexedDB through Emscripten's IDBFS. Mount stores the caller's
 * callback, and the JavaScript side loads the files and then calls back into C++ with an error
 * text, empty on success. Persist writes the directory back asynchronously, so its return does not
 * mean that the data is stored.
 */
#include "engine/platform/web/WebSaveStore.hpp"

#include <emscripten.h>

#include <utility>

namespace {

// There is one slot, so a second Mount before the first has reported replaces the first callback.
std::function<void(const std::string&)> pendingReady;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void snipwalk_save_store_mounted(const char* _error) {
    // The slot is emptied before the call, so the callback may itself start another Mount without
    // its new callback being wiped.
    auto ready = std::move(pendingReady);
    pendingReady = nullptr;
    if (ready) {
        ready(_error != nullptr ? _error : "");
    }
}

// clang-format off
EM_JS(void, SnipwalkMountSaveStore, (const char* _directory), {
    var directory = UTF8ToString(_directory);
    var done = function(error) {
        var text = error ? String(error.message || error) : "";
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        // The buffer is freed right after this call, so the C++ side has to copy the text, which
        // it does into a std::string.
        _snipwalk_save_store_mounted(buffer);
        _free(buffer);
    };
    try {
        FS.mkdirTree(directory);
        FS.mount(IDBFS, {}, directory);
    } catch (error) {
        done(error);
        return;
    }
    Module.snipwalkSaveSync = { running: false, again: false };
    Module.snipwalkSaveCount = 0;
    FS.syncfs(true, done);
});

EM_JS(void, SnipwalkPersistSaveStore, (), {
    var sync = Module.snipwalkSaveSync;
    if (!sync) {
        // Before a mount has set up the sync state there is nothing to write to, and the request
        // is dropped, not kept for later.
        return;
    }
    if (sync.running) {
        // However many requests come during a copy, they fold into one further copy, which picks
        // up the latest files.
        sync.again = true;
        return;
    }
    var run = function() {
        sync.running = true;
        sync.again = false;
        FS.syncfs(false, function(error) {
            sync.running = false;
            if (error) {
                console.error("snipwalk: the save did not reach the browser's storage: " + error);
            } else {
                Module.snipwalkSaveCount += 1;
            }
            if (sync.again) {
                run();
            }
        });
    };
    run();
});
// clang-format on

namespace engine {

void WebSaveStore::Mount(const std::string& _directory, std::function<void(const std::string&)> _ready) {
    pendingReady = std::move(_ready);
    SnipwalkMountSaveStore(_directory.c_str());
}

void WebSaveStore::Persist() {
    SnipwalkPersistSaveStore();
}

} // namespace engine
