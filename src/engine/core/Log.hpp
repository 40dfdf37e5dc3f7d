#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The engine's error-level logger. Switched off, it writes nothing, yet every
// issued line still reaches the observer, so tests can see what the game said.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Error(std::string_view _message);
    // Faults in data files (a broken level, a bad setting): written to the
    // sink even while the logger is switched off, since nobody could see them otherwise.
    static void Always(std::string_view _message);

    static void SetEnabled(bool _enabled);
    static bool IsEnabled();
    // Where enabled lines go; standard error by default. An empty sink restores it.
    static void SetSink(Sink _sink);
    // Sees every issued line, enabled or not; for tests.
    static void SetObserver(Sink _observer);
};

} // namespace engine
