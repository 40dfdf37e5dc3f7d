#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class PreferencesLoadStatus {
    Loaded,     // the file was read
    Missing,    // no file yet: a first run
    Corrupt,    // not a valid preferences file (bad JSON, a value out of range, too large); moved aside
    Unreadable, // there but not readable (permissions, an I/O error, not a regular file);
                // left in place, and nothing is saved over it
};

struct PreferencesLoadResult {
    PreferencesLoadStatus status = PreferencesLoadStatus::Missing;
    std::string error;                   // names the file; empty unless Corrupt or Unreadable
    std::filesystem::path keptAsidePath; // where a corrupt file was moved; empty if it could not be

    bool IsOk() const {
        return status == PreferencesLoadStatus::Loaded || status == PreferencesLoadStatus::Missing;
    }
};

// Points at which a save can be made to stop as if the process had died; for
// tests of crash safety.
enum class SimulatedCrash {
    None,
    WhileWritingTemporary, // half of the new text written to the temporary file
    BeforeRename,          // temporary file complete and synced, not yet renamed
};

// Key-value preferences with integer and text entries, kept in memory and
// written to one JSON file on Save (and on Close or destruction when entries
// changed). Writes are crash-safe: the new text goes to a temporary file
// beside the real one, is synced and then renamed over it, so the file on disk
// is always either the previous or the new version. A file that is not a valid
// preferences file is moved aside as "<name>.corrupt-<UTC timestamp>", and the
// store starts empty; one that cannot be read at all is left alone and never
// saved over. Load reports its problem in the result and logs nothing; a failed
// save is said on standard error (even with the logger off), once per reason.
// Only regular files of at most kMaxFileSize bytes are read. Main thread only.
class PreferencesStore {
public:
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    explicit PreferencesStore(std::filesystem::path _filePath);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Replaces the entries in memory with those of the file; unsaved changes are dropped.
    PreferencesLoadResult Load();

    using Value = std::variant<int, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    // Every entry in memory, by key.
    const Entries& GetEntries() const { return entries; }
    // The entries the file held after the last load or successful save: what
    // a report may call saved.
    const Entries& GetSavedEntries() const { return savedEntries; }
    // Why the last save failed; empty after a successful one.
    const std::string& GetSaveError() const { return saveError; }
    bool HasKey(std::string_view _key) const;
    // The entry's value; the default when it is absent or of the other type.
    int GetInt(std::string_view _key, int _default = 0) const;
    std::string GetString(std::string_view _key, std::string_view _default = "") const;
    void SetInt(std::string_view _key, int _value);
    void SetString(std::string_view _key, std::string_view _value);
    void DeleteKey(std::string_view _key);
    void DeleteAll();

    // Writes the entries to disk if they changed since the last save; true
    // when the file holds them afterwards. A failure is logged and the
    // changes stay pending for the next save.
    bool Save();
    // Saves pending changes; the normal end of the store's life.
    void Close();

    bool HasUnsavedChanges() const { return isDirty; }
    const std::filesystem::path& GetFilePath() const { return filePath; }
    std::filesystem::path GetTemporaryPath() const;

    // Test seam: the next save stops at that point and the store then acts as
    // a dead process would, writing nothing more, not even when destroyed.
    void SimulateCrashOnNextSave(SimulatedCrash _crash) { simulatedCrash = _crash; }

private:
    // Reads a preferences document into the entries; the problem found, or empty.
    static std::string ParseEntries(const std::string& _text, Entries& _entries);
    void SetValue(std::string_view _key, Value _value);
    std::filesystem::path KeepAside();
    bool FailSave(std::string _reason);

    std::filesystem::path filePath;
    Entries entries;
    Entries savedEntries;
    std::string saveError;
    bool isDirty = false;
    bool isSaveBlocked = false; // an unreadable file, or a corrupt one that could not be moved aside
    bool isCrashed = false;
    SimulatedCrash simulatedCrash = SimulatedCrash::None;
};

} // namespace engine
