/*
 * Keeps integer and text entries in memory and stores them as one JSON object in a file. Loading
 * replaces the entries and tells apart a missing file, a good one, a corrupt one that is moved
 * aside, and one that cannot be read and stays put. Setters and deletions touch only memory and
 * mark it dirty. Saving writes the whole set to a temporary file, syncs it and renames it over the
 * real one, so a failure before the rename leaves the previous content whole. When loading leaves
 * a bad file in place, saving stays blocked until the next load.
 */
#include "engine/platform/PreferencesStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/JsonErrorText.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

std::string Quoted(const std::filesystem::path& _path) {
    return std::string(1, '\'').append(_path.string()).append(1, '\'');
}

// Later system calls may overwrite errno, so this has to run before any cleanup such as close or
// unlink.
std::string LastSystemError() {
    return std::strerror(errno);
}

enum class ReadFailure { None, Unreadable, TooLarge };

// The whole file, or the reason it could not be read. Only a regular file is
// read (opened without blocking, so a FIFO in its place cannot stall the
// game), and at most _limit bytes of it.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& _path, std::size_t _limit,
                                         std::string& _error, ReadFailure& _failure) {
    // Set up front so that the early returns report Unreadable; only the size check and the
    // successful end change it.
    _failure = ReadFailure::Unreadable;
    const int file = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        _error = LastSystemError();
        return std::nullopt;
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read even if the path changes in between.
    if (::fstat(file, &status) != 0) {
        _error = LastSystemError();
        ::close(file);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        _error = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(file);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(file, buffer, sizeof(buffer));
        if (count < 0) {
            // A signal can interrupt the call before any byte is read; that is no error, so it is
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            _error = LastSystemError();
            ::close(file);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        // Tested before appending, so text never grows beyond the limit; a file of exactly _limit
        // bytes is still accepted.
        if (text.size() + static_cast<std::size_t>(count) > _limit) {
            _error = "larger than " + std::to_string(_limit) + " bytes";
            _failure = ReadFailure::TooLarge;
            ::close(file);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(file);
    _failure = ReadFailure::None;
    return text;
}

// Gives nothing for a value that does not fit exactly: 2147483647 passes, 2147483648 and 1.5 do
// not. Unsigned values are tested first because they also count as integers below.
std::optional<int> AsInt(const nlohmann::json& _value) {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    if (_value.is_number_unsigned()) {
        const auto number = _value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(highest) ? std::optional<int>(static_cast<int>(number))
                                                             : std::nullopt;
    }
    if (_value.is_number_integer()) {
        const auto number = _value.get<std::int64_t>();
        return number >= lowest && number <= highest ? std::optional<int>(static_cast<int>(number))
                                                     : std::nullopt;
    }
    return std::nullopt;
}

// A single write may take only part of the data, so the loop goes on from where it stopped: if 4
// of 10 bytes are taken, 6 remain. On false, errno still tells the reason.
bool WriteAll(int _file, const char* _data, std::size_t _size) {
    while (_size > 0) {
        const ssize_t written = ::write(_file, _data, _size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        _data += written;
        _size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a failure here leaves a correct file that
// may fall back to the previous version on power loss, so it is not an error.
void SyncDirectory(const std::filesystem::path& _directory) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int directory =
        ::open(_directory.empty() ? "." : _directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

} // namespace

PreferencesStore::PreferencesStore(std::filesystem::path _filePath) : filePath(std::move(_filePath)) {}

PreferencesStore::~PreferencesStore() {
    Close();
}

std::filesystem::path PreferencesStore::GetTemporaryPath() const {
    std::filesystem::path temporary = filePath;
    // += appends to the name without a separator, so the file sits in the same folder as the real
    // one; rename cannot move a file across file systems.
    temporary += ".tmp";
    return temporary;
}

PreferencesLoadResult PreferencesStore::Load() {
    // Cleared before anything can return, so a failed load leaves no entries from an earlier one.
    // Changes not yet saved are dropped as well.
    entries.clear();
    savedEntries.clear();
    saveError.clear();
    isDirty = false;
    isSaveBlocked = false;

    // A temporary file left by a save that never finished is not the truth.
    std::error_code ignored;
    std::filesystem::remove(GetTemporaryPath(), ignored);

    PreferencesLoadResult result;
    std::error_code missing;
    // Looks at the link itself, not its target. A link to nothing is therefore not taken for a
    // missing file; it fails to open below, counts as unreadable and blocks saving.
    const std::filesystem::file_status status = std::filesystem::symlink_status(filePath, missing);
    if (status.type() == std::filesystem::file_type::not_found) {
        result.status = PreferencesLoadStatus::Missing;
        return result;
    }

    std::string problem;
    Entries loaded;
    ReadFailure failure = ReadFailure::None;
    // A file over the size limit matches neither branch: its problem text stays set and it is
    // handled as corrupt below.
    if (std::optional<std::string> text = ReadWholeFile(filePath, kMaxFileSize, problem, failure)) {
        problem = ParseEntries(*text, loaded);
    } else if (failure == ReadFailure::Unreadable) {
        // Not corrupt, perhaps only out of reach for now: keep it and write nothing over it.
        isSaveBlocked = true;
        result.status = PreferencesLoadStatus::Unreadable;
        result.error =
            "Preferences file " + Quoted(filePath) + " cannot be read (" + problem +
            "); it is left in place, nothing will be saved over it, and the game starts with no entries";
        return result;
    }

    if (problem.empty()) {
        // Taken over only after the whole text has parsed, so one bad entry means that none of the
        // file's entries are used.
        entries = std::move(loaded);
        savedEntries = entries;
        result.status = PreferencesLoadStatus::Loaded;
        return result;
    }

    result.status = PreferencesLoadStatus::Corrupt;
    result.keptAsidePath = KeepAside();
    result.error = "Preferences file " + Quoted(filePath) + " is corrupt: " + problem;
    // An empty path means the move failed. After a successful move the name is free, so saving may
    // go on.
    if (result.keptAsidePath.empty()) {
        isSaveBlocked = true;
        result.error +=
            "; it could not be moved aside, so it is left in place and nothing will be saved over it";
    } else {
        result.error += "; kept as " + Quoted(result.keptAsidePath) + ", starting with no entries";
    }
    return result;
}

// Returns an empty text on success, otherwise the problem. On failure _entries may already hold
// the entries before the bad one, so the caller must discard it.
std::string PreferencesStore::ParseEntries(const std::string& _text, Entries& _entries) {
    std::string problem;
    std::optional<nlohmann::json> parsed = ParseJsonText(_text, problem);
    if (!parsed) {
        return "not valid JSON (" + problem + ")";
    }
    const nlohmann::json& document = *parsed;
    if (!document.is_object()) {
        return "expected an object of entries";
    }
    for (const auto& [key, value] : document.items()) {
        if (std::optional<int> number = AsInt(value)) {
            _entries.emplace(key, Value{*number});
        } else if (value.is_string()) {
            _entries.emplace(key, Value{value.get<std::string>()});
        } else {
            return "entry '" + key + "' is neither a 32-bit integer nor a text (" + ClipJsonText(value) + ")";
        }
    }
    return {};
}

std::filesystem::path PreferencesStore::KeepAside() {
    const std::string stem = filePath.string() + ".corrupt-" +
                             FormatUtcTimestamp(std::chrono::system_clock::now(), UtcTimestampStyle::Compact);
    std::error_code error;
    // Tries the plain name, then "-1" up to "-999"; if all are taken the result is empty, as it is
    // for a failed rename.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path aside = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        // exists follows links and says no for one that leads nowhere, hence the second test:
        // rename would replace such a link.
        if (std::filesystem::exists(aside, error) || std::filesystem::is_symlink(aside, error)) {
            continue; // an earlier corrupt copy is never overwritten
        }
        std::filesystem::rename(filePath, aside, error);
        return error ? std::filesystem::path{} : aside;
    }
    return {};
}

bool PreferencesStore::HasKey(std::string_view _key) const {
    return entries.find(_key) != entries.end();
}

int PreferencesStore::GetInt(std::string_view _key, int _default) const {
    const auto found = entries.find(_key);
    if (found == entries.end()) {
        return _default;
    }
    // No conversion between types: an entry holding the text "5" gives the default here.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : _default;
}

std::string PreferencesStore::GetString(std::string_view _key, std::string_view _default) const {
    const auto found = entries.find(_key);
    if (found == entries.end()) {
        return std::string(_default);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(_default);
}

void PreferencesStore::SetInt(std::string_view _key, int _value) {
    SetValue(_key, Value{_value});
}

void PreferencesStore::SetString(std::string_view _key, std::string_view _value) {
    SetValue(_key, Value{std::string(_value)});
}

// Marks the store dirty only for a real change, so setting an equal value causes no write. The
// type counts too: replacing the number 5 with the text "5" is a change.
void PreferencesStore::SetValue(std::string_view _key, Value _value) {
    const auto found = entries.find(_key);
    if (found == entries.end()) {
        entries.emplace(std::string(_key), std::move(_value));
        isDirty = true;
    } else if (found->second != _value) {
        found->second = std::move(_value);
        isDirty = true;
    }
}

void PreferencesStore::DeleteKey(std::string_view _key) {
    const auto found = entries.find(_key);
    if (found != entries.end()) {
        entries.erase(found);
        isDirty = true;
    }
}

void PreferencesStore::DeleteAll() {
    if (!entries.empty()) {
        entries.clear();
        isDirty = true;
    }
}

// Always returns false so that callers can return its result directly. A successful save or a new
// load clears saveError, after which the same reason is logged again.
bool PreferencesStore::FailSave(std::string _reason) {
    std::string message = "Preferences file " + Quoted(filePath) + " could not be saved: " + _reason +
                          "; the file keeps its previous content";
    // Said even with the game's logger off (a player must learn that progress is not kept), once per reason.
    if (message != saveError) {
        Log::Always(message);
    }
    saveError = std::move(message);
    return false;
}

bool PreferencesStore::Save() {
    // After a simulated crash nothing more is written, not even by the destructor, so the disk
    // stays as the crash left it.
    if (isCrashed) {
        return false;
    }
    // Comes before the blocked check: with nothing to save, even a blocked store reports success.
    if (!isDirty) {
        return true;
    }
    if (isSaveBlocked) {
        return FailSave("the file there could not be read, so it is not saved over");
    }

    // Explicitly an object, so that no entries are written as {}; a default value would give null,
    // which loading rejects.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) {
            document[key] = *number;
        } else {
            document[key] = std::get<std::string>(value);
        }
    }
    // Invalid UTF-8 in a text entry is written replaced rather than failing the save.
    const std::string text = document.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::filesystem::path temporary = GetTemporaryPath();
    // O_TRUNC empties a leftover temporary file, and O_NOFOLLOW makes the open fail if that name
    // is a symbolic link instead of writing to its target.
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (file < 0) {
        return FailSave("cannot create " + Quoted(temporary) + " (" + LastSystemError() + ")");
    }
    if (simulatedCrash == SimulatedCrash::WhileWritingTemporary) {
        WriteAll(file, text.data(), text.size() / 2);
        ::close(file);
        isCrashed = true;
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the real
    // name on an incomplete file.
    if (!WriteAll(file, text.data(), text.size()) || ::fsync(file) != 0) {
        const std::string reason = LastSystemError();
        ::close(file);
        ::unlink(temporary.c_str());
        return FailSave("writing " + Quoted(temporary) + " failed (" + reason + ")");
    }
    // Closing can report a late write error, so it is checked while the old file is still in
    // place.
    if (::close(file) != 0) {
        const std::string reason = LastSystemError();
        ::unlink(temporary.c_str());
        return FailSave("closing " + Quoted(temporary) + " failed (" + reason + ")");
    }
    if (simulatedCrash == SimulatedCrash::BeforeRename) {
        isCrashed = true;
        return false;
    }
    // The rename replaces the old file in one step, so a reader finds either the old content or
    // the new.
    if (::rename(temporary.c_str(), filePath.c_str()) != 0) {
        const std::string reason = LastSystemError();
        ::unlink(temporary.c_str());
        return FailSave("renaming " + Quoted(temporary) + " over it failed (" + reason + ")");
    }
    SyncDirectory(filePath.parent_path());
    // Reached only after the rename; the failures above leave the store dirty, so the next call
    // tries again.
    isDirty = false;
    savedEntries = entries;
    saveError.clear();
    return true;
}

void PreferencesStore::Close() {
    // After a successful save this finds nothing dirty, so the destructor may follow an explicit
    // Close without writing twice.
    Save();
}

} // namespace engine
