#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class PreferencesLoadStatus {
    Loaded,  // the file was read
    Missing, // no file yet: a first run
    Corrupt, // unreadable or not a valid preferences file; moved aside
};

struct PreferencesLoadResult {
    PreferencesLoadStatus status = PreferencesLoadStatus::Missing;
    std::string error;                   // names the file; empty unless Corrupt
    std::filesystem::path keptAsidePath; // where a corrupt file was moved; empty if it could not be

    bool IsOk() const { return status != PreferencesLoadStatus::Corrupt; }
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
// is always either the previous or the new version. A file that cannot be read
// is moved aside as "<name>.corrupt-<UTC timestamp>", reported, and the store
// starts empty. Main thread only.
class PreferencesStore {
public:
    explicit PreferencesStore(std::filesystem::path _filePath);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Replaces the entries in memory with those of the file; unsaved changes are dropped.
    PreferencesLoadResult Load();

    using Value = std::variant<int, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    // Every entry in memory, by key; for reports.
    const Entries& GetEntries() const { return entries; }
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

    std::filesystem::path filePath;
    Entries entries;
    bool isDirty = false;
    bool isSaveBlocked = false; // a corrupt file could not be moved aside: never write over it
    bool isCrashed = false;
    SimulatedCrash simulatedCrash = SimulatedCrash::None;
};

} // namespace engine
