#include "engine/platform/PreferencesStore.hpp"

#include "engine/platform/TempDirectory.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

// The payload that goes with a count: a file holding one without the other is torn.
std::string PayloadOf(int _count) {
    std::string payload;
    while (payload.size() < 3000) {
        payload += std::to_string(_count) + ";";
    }
    return payload;
}

// The child: saves a new state (count and payload together) as fast as it can
// until killed, and says on the pipe after each save that went through.
[[noreturn]] void SaveForever(const std::filesystem::path& _file, int _from, int _savedPipe) {
    PreferencesStore store(_file);
    store.Load();
    for (int count = _from;; ++count) {
        store.SetInt("Count", count);
        store.SetString("Payload", PayloadOf(count));
        store.Save();
        [[maybe_unused]] const ssize_t written = ::write(_savedPipe, "s", 1); // non-blocking; a full pipe is fine
    }
}

// Waits until the child has finished one save (or a few seconds have passed).
void AwaitOneSave(int _savedPipe) {
    pollfd ready{_savedPipe, POLLIN, 0};
    if (::poll(&ready, 1, 5000) > 0) {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(_savedPipe, &byte, 1);
    }
}

} // namespace

// A process saving in a loop is killed at a few hundred random instants; after
// every kill the file reads back whole, as the last state or an earlier one
// that no kill ever went back behind.
TEST(PreferencesStore, KilledAtRandomInstantsWhileSavingTheFileIsAlwaysOneWholeState) {
    TempDirectory directory;
    const auto file = directory / "preferences.json";
    LogCapture quiet;
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMicroseconds(0, 8000);

    int lastCount = -1;
    int kills = 0;
    int advanced = 0;
    int midSave = 0; // kills that left a temporary file: in the middle of a save
    constexpr int kKills = 300;
    for (int attempt = 0; attempt < kKills; ++attempt) {
        int pipeEnds[2] = {-1, -1};
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ASSERT_EQ(::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForever(file, lastCount + 1, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Every other kill comes after at least one more save, however slow the
        // disk is; the rest may come at any instant, before the first save too.
        if (attempt % 2 == 1) {
            AwaitOneSave(pipeEnds[0]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ::close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;
        std::filesystem::path temporary = file;
        temporary += ".tmp";
        midSave += std::filesystem::exists(temporary) ? 1 : 0;

        PreferencesStore reader(file);
        const PreferencesLoadResult loaded = reader.Load();
        if (lastCount < 0 && loaded.status == PreferencesLoadStatus::Missing) {
            continue; // killed before its first save was complete
        }
        ASSERT_EQ(loaded.status, PreferencesLoadStatus::Loaded) << "kill " << attempt << ": " << loaded.error;
        const int count = reader.GetInt("Count", -1);
        ASSERT_GE(count, lastCount) << "kill " << attempt << " went back to an older state";
        ASSERT_EQ(reader.GetString("Payload"), PayloadOf(count))
            << "kill " << attempt << " left a torn state";
        advanced += count > lastCount ? 1 : 0;
        lastCount = count;
    }
    EXPECT_EQ(kills, kKills);
    // Many kills come after at least one more save went through; some in the
    // middle of one (how many depends on the disk).
    EXPECT_GE(advanced, kKills / 2);
    EXPECT_GT(midSave, 0);
    RecordProperty("kills", kills);
    RecordProperty("states", lastCount + 1);
    RecordProperty("midSave", midSave);
}
