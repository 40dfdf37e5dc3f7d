#pragma once

#include "engine/core/Log.hpp"

#include <string>
#include <string_view>
#include <vector>

// Collects the lines the logger actually writes (to standard error outside
// tests) while it lives: with the logger off, only those said regardless.
struct WrittenLog {
    std::vector<std::string> lines;

    WrittenLog() {
        engine::Log::SetSink([this](std::string_view _line) { lines.emplace_back(_line); });
    }
    ~WrittenLog() { engine::Log::SetSink({}); }
    WrittenLog(const WrittenLog&) = delete;
    WrittenLog& operator=(const WrittenLog&) = delete;

    int Count(std::string_view _part) const {
        int count = 0;
        for (const std::string& line : lines) {
            count += line.find(_part) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};
