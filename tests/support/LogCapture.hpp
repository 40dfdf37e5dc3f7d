#pragma once

#include "engine/core/Log.hpp"

#include <string>
#include <string_view>
#include <vector>

// Collects the error lines issued while it lives, and keeps them off the console.
struct LogCapture {
    std::vector<std::string> lines;
    bool wasEnabled = engine::Log::IsEnabled();

    LogCapture() {
        engine::Log::SetObserver([this](std::string_view _line) { lines.emplace_back(_line); });
        engine::Log::SetEnabled(false);
    }
    ~LogCapture() {
        engine::Log::SetEnabled(wasEnabled);
        engine::Log::SetObserver({});
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};
