/*
 * Passes each message through one function that informs the observer first, then drops the line or
 * hands it to the sink, with standard error as the fallback. The settings sit in one static state
 * that the setters change for all callers.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    bool enabled = true;
    Log::Sink sink;
    Log::Sink observer;
};

LogState& State() {
    static LogState state;
    return state;
}

enum class Reach { WhileEnabled, Always };

void Issue(std::string_view _message, Reach _reach) {
    LogState& state = State();
    if (state.observer) {
        state.observer(_message);
    }
    if (!state.enabled && _reach == Reach::WhileEnabled) {
        return;
    }
    if (state.sink) {
        state.sink(_message);
    } else {
        // The view need not end in a zero byte, so its length is given as the precision.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(_message.size()), _message.data());
    }
}

} // namespace

void Log::Error(std::string_view _message) {
    Issue(_message, Reach::WhileEnabled);
}

void Log::Always(std::string_view _message) {
    Issue(_message, Reach::Always);
}

void Log::SetEnabled(bool _enabled) {
    State().enabled = _enabled;
}
bool Log::IsEnabled() {
    return State().enabled;
}
void Log::SetSink(Sink _sink) {
    State().sink = std::move(_sink);
}
void Log::SetObserver(Sink _observer) {
    State().observer = std::move(_observer);
}

} // namespace engine
