/*
 * Gives one test its own scratch directory on disk, made by the constructor and deleted by the
 * destructor, with static helpers that write and read whole files as raw bytes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh directory for one test, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snipwalk-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory");
        }
        path = pattern;
    }
    ~TempDirectory() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the same directory while the other object still uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& _name) const { return path / _name; }

    static void Write(const std::filesystem::path& _file, const std::string& _text) {
        std::filesystem::create_directories(_file.parent_path());
        std::ofstream(_file, std::ios::binary | std::ios::trunc) << _text;
    }
    static std::string Read(const std::filesystem::path& _file) {
        std::ifstream input(_file, std::ios::binary);
        std::ostringstream text;
        text << input.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path;
};
