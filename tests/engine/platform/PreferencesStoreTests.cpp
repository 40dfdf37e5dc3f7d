/*
 * Checks how the preferences store keeps entries on disk, and how the directory for saves is
 * chosen. The store tests share one path: load, change entries in memory, save, then open a second
 * store on the same file to see what really arrived. Around that path they place simulated
 * crashes, corrupt files, files that cannot be read and saves that cannot be written. The rule
 * behind them is that a failure never costs the player the data already on disk. The location
 * tests pass in their own environment lookup, so the real variables play no part.
 */
#include "engine/core/Log.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/SaveLocation.hpp"

#include "engine/platform/TempDirectory.hpp"
#include "support/LogCapture.hpp"
#include "support/WrittenLog.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace engine;

namespace {

// Directory iteration has no defined order, so the paths are sorted to give the same result each
// time.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& _directory) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(_directory)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(PreferencesStore, KeepsIntegerAndTextEntriesAcrossASaveAndALoad) {
    TempDirectory directory;
    const auto file = directory / "preferences.json";
    {
        // The scope ends this store before the file is opened again, so the values below come from
        // disk and not from its memory.
        PreferencesStore store(file);
        EXPECT_EQ(store.Load().status, PreferencesLoadStatus::Missing);
        store.SetInt("CurrentLevel", 41);
        // Both ends of the int range must survive, since the loader refuses numbers outside it.
        store.SetInt("Lowest", INT_MIN);
        store.SetInt("Highest", INT_MAX);
        store.SetString("SoundOn", "False");
        store.SetString("LastCheckTime", "29.02.2024 07:05:09");
        store.SetString("Empty", "");
        store.SetString("Unicode", "Grüße ✂");
        store.SetInt("Deleted", 1);
        store.DeleteKey("Deleted");
        EXPECT_TRUE(store.Save());
    }
    PreferencesStore store(file);
    EXPECT_EQ(store.Load().status, PreferencesLoadStatus::Loaded);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 41);
    EXPECT_EQ(store.GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(store.GetInt("Highest"), INT_MAX);
    EXPECT_EQ(store.GetString("SoundOn"), "False");
    EXPECT_EQ(store.GetString("LastCheckTime"), "29.02.2024 07:05:09");
    EXPECT_TRUE(store.HasKey("Empty"));
    // An entry holding an empty text is present, so it wins over the default.
    EXPECT_EQ(store.GetString("Empty", "default"), "");
    EXPECT_EQ(store.GetString("Unicode"), "Grüße ✂");
    EXPECT_FALSE(store.HasKey("Deleted"));

    // Absent keys and entries of the other type read as the default.
    EXPECT_EQ(store.GetInt("Hearts", 5), 5);
    // SoundOn holds text and CurrentLevel a number. Asking for the other type gives the default,
    // with no conversion.
    EXPECT_EQ(store.GetInt("SoundOn", 7), 7);
    EXPECT_EQ(store.GetString("CurrentLevel", "none"), "none");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("CurrentLevel"));
    EXPECT_TRUE(store.Save());
    PreferencesStore emptied(file);
    // Saving an emptied store still writes a valid file, so the status is Loaded and not Missing.
    EXPECT_EQ(emptied.Load().status, PreferencesLoadStatus::Loaded);
    EXPECT_FALSE(emptied.HasKey("CurrentLevel"));
}

TEST(PreferencesStore, UnsavedEntriesReachTheDiskOnlyWithTheNextSaveOrTheStoresEnd) {
    TempDirectory directory;
    const auto file = directory / "preferences.json";
    // This store stays open to the end of the test with Hearts at 2 unsaved. It is declared after
    // the directory, so it is destroyed first and any last write comes while the directory object
    // still exists.
    PreferencesStore store(file);
    store.Load();
    store.SetInt("Hearts", 3);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(file));

    EXPECT_TRUE(store.Save());
    store.SetInt("Hearts", 2);
    {
        PreferencesStore reader(file);
        reader.Load();
        EXPECT_EQ(reader.GetInt("Hearts"), 3); // the change after the save is still in memory only
    }

    {
        // Each of these stores loads before it changes anything. A save writes the store's own
        // entries, so one that had skipped the load would not hold what earlier stores had saved.
        PreferencesStore closing(file);
        closing.Load();
        closing.SetString("HapticOn", "False");
        closing.Close();
        PreferencesStore reader(file);
        reader.Load();
        EXPECT_EQ(reader.GetString("HapticOn"), "False");
    }

    {
        // No Save or Close here: leaving the scope alone must write the entry.
        PreferencesStore destroyed(file);
        destroyed.Load();
        destroyed.SetInt("SoftCurrency", 120);
    }
    PreferencesStore reader(file);
    reader.Load();
    EXPECT_EQ(reader.GetInt("SoftCurrency"), 120);
    // The entry written by the closing store is still there after the destroyed one saved, because
    // that one had loaded it first.
    EXPECT_EQ(reader.GetString("HapticOn"), "False");
}

class PreferencesStoreCrash : public testing::TestWithParam<SimulatedCrash> {};

// The first save gives a good file to fall back on and the second is cut short. What matters is
// that the real file is replaced only by the final rename, so a stop at either point leaves its
// old bytes in place.
TEST_P(PreferencesStoreCrash, DuringASaveLeavesThePreviousFileWhole) {
    TempDirectory directory;
    const auto file = directory / "preferences.json";
    std::string before;
    {
        PreferencesStore store(file);
        store.Load();
        store.SetInt("Hearts", 5);
        store.SetString("LastCheckTime", "02/29/24 07:05:09");
        ASSERT_TRUE(store.Save());
        // Kept as raw bytes, so the later comparison also catches a file that was rewritten with
        // equal entries.
        before = TempDirectory::Read(file);

        store.SetInt("Hearts", 4);
        store.SetInt("CurrentLevel", 9);
        // Set after the good save, because it applies to the next one.
        store.SimulateCrashOnNextSave(GetParam());
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(std::filesystem::exists(store.GetTemporaryPath())); // what a dead process leaves
    } // a crashed store writes nothing more when it goes
    EXPECT_EQ(TempDirectory::Read(file), before);

    PreferencesStore restarted(file);
    EXPECT_EQ(restarted.Load().status, PreferencesLoadStatus::Loaded);
    // The restart sees the state of the first save as a whole: Hearts is 5 and not 4, and
    // CurrentLevel was never there.
    EXPECT_EQ(restarted.GetInt("Hearts"), 5);
    EXPECT_FALSE(restarted.HasKey("CurrentLevel"));
    // The leftover temporary file is gone once the load has returned.
    EXPECT_FALSE(std::filesystem::exists(restarted.GetTemporaryPath()));

    // The leftovers of the crash must not stand in the way of a normal save.
    restarted.SetInt("Hearts", 4);
    EXPECT_TRUE(restarted.Save());
    PreferencesStore reader(file);
    reader.Load();
    EXPECT_EQ(reader.GetInt("Hearts"), 4);
}

INSTANTIATE_TEST_SUITE_P(AtEachPoint, PreferencesStoreCrash,
                         testing::Values(SimulatedCrash::WhileWritingTemporary,
                                         SimulatedCrash::BeforeRename));

// The text is a std::string because two of the cases are built at run time, one from 100000
// brackets and one from the size cap.
struct CorruptCase {
    const char* label;
    std::string text;
    const char* problem;
};

class PreferencesStoreCorrupt : public testing::TestWithParam<CorruptCase> {};

TEST_P(PreferencesStoreCorrupt, FileIsReportedKeptAsideAndTheStoreStartsEmpty) {
    TempDirectory directory;
    const auto file = directory / "preferences.json";
    const CorruptCase& corrupt = GetParam();
    // Written directly and not through a store, which could not produce such a file.
    TempDirectory::Write(file, corrupt.text);

    LogCapture log;
    PreferencesStore store(file);
    const PreferencesLoadResult result = store.Load();
    EXPECT_EQ(result.status, PreferencesLoadStatus::Corrupt);
    EXPECT_FALSE(result.IsOk());
    EXPECT_NE(result.error.find(file.string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(corrupt.problem), std::string::npos) << result.error;
    // The caller says it, once; the store itself logs nothing.
    EXPECT_TRUE(log.lines.empty());

    // Only the start of the name is fixed. What follows the dash is left open, as it has to differ
    // between copies.
    const std::string asideName = result.keptAsidePath.filename().string();
    EXPECT_TRUE(asideName.starts_with("preferences.json.corrupt-")) << asideName;
    EXPECT_TRUE(std::filesystem::exists(result.keptAsidePath));
    // The copy holds the original bytes, so nothing of the broken file is lost when the store
    // starts afresh.
    EXPECT_EQ(TempDirectory::Read(result.keptAsidePath), corrupt.text);
    EXPECT_FALSE(store.HasKey("Hearts"));
    EXPECT_EQ(store.GetInt("Hearts", 5), 5);

    // After a corrupt load the store is usable at once: the bad file has been put aside, so saving
    // destroys nothing.
    store.SetInt("Hearts", 5);
    EXPECT_TRUE(store.Save());
    PreferencesStore reader(file);
    EXPECT_EQ(reader.Load().status, PreferencesLoadStatus::Loaded);
    EXPECT_EQ(reader.GetInt("Hearts"), 5);
}

// Whole numbers must fit an int: cut to 32 bits, 4294967296 would turn into 0 and 4294967299 into
// 3, which looks like a real level. 1e400 is beyond even a double, whose largest value is near
// 1.8e308. An empty file counts as corrupt, not as missing. The last case holds as many x as the
// cap allows bytes, so the key and braces around them push it over.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesStoreCorrupt,
    testing::Values(
        CorruptCase{"Truncated", "{\"Hearts\": 3, \"Sound", "not valid JSON"},
        CorruptCase{"Empty", "", "not valid JSON"},
        CorruptCase{"NotAnObject", "[1, 2, 3]", "expected an object of entries"},
        CorruptCase{"FloatEntry", "{\"Hearts\": 2.5}", "entry 'Hearts'"},
        CorruptCase{"TooLargeEntry", "{\"Hearts\": 4294967296}", "entry 'Hearts'"},
        CorruptCase{"NestedEntry", "{\"Hearts\": {\"count\": 1}}", "entry 'Hearts'"},
        CorruptCase{"NumberBeyondADouble", "{\"SoftCurrency\": -1e400}", "number overflow"},
        CorruptCase{"HugePositiveNumber", "{\"SoftCurrency\": 1e400}", "number overflow"},
        CorruptCase{"IntegerThatWouldWrap", "{\"CurrentLevel\": 4294967299}", "entry 'CurrentLevel'"},
        CorruptCase{"DeeplyNested", "{\"Hearts\": " + std::string(100000, '[') + "}", "nested deeper"},
        CorruptCase{"LargerThanTheCap",
                    "{\"Tutorial_1\": \"" + std::string(PreferencesStore::kMaxFileSize, 'x') + "\"}",
                    "larger than"}),
    [](const testing::TestParamInfo<CorruptCase>& _info) { return std::string(_info.param.label); });

// Two corrupt files follow each other at once, so a name made from a coarse time alone could
// repeat. Finding just these two texts also shows that the broken file was moved and not copied,
// and that a store without changes writes nothing when it goes.
TEST(PreferencesStore, NeverOverwritesAnEarlierCorruptCopy) {
    TempDirectory directory;
    const auto file = directory / "preferences.json";
    LogCapture log;
    for (const char* text : {"first broken", "second broken"}) {
        TempDirectory::Write(file, text);
        PreferencesStore store(file);
        EXPECT_EQ(store.Load().status, PreferencesLoadStatus::Corrupt);
    }
    std::vector<std::string> kept;
    for (const auto& path : FilesIn(directory.Path())) {
        kept.push_back(TempDirectory::Read(path));
    }
    // Sorted by content, since the order of the names need not be the order in which the copies
    // were made.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first broken", "second broken"}));
}

// The texts may hold {root}, which stands for the test's directory and is filled in when the test
// runs, as the path is not known before.
struct SaveLocationCase {
    const char* label;
    const char* commandLine;
    std::map<std::string, std::string> environment;
    const char* expected; // below the test's directory
};

class SaveLocationChoice : public testing::TestWithParam<SaveLocationCase> {};

TEST_P(SaveLocationChoice, TakesTheFirstSourceGivenAndCreatesTheDirectory) {
    TempDirectory directory;
    const SaveLocationCase& choice = GetParam();
    const std::string root = directory.Path().string();
    // Replaces the first {root} only, six characters long. A text without it comes back unchanged,
    // which keeps the relative path and the empty ones as they are.
    auto expand = [&](std::string _text) {
        if (const std::size_t at = _text.find("{root}"); at != std::string::npos) {
            _text.replace(at, 6, root);
        }
        return _text;
    };
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : choice.environment) {
        environment[name] = expand(value);
    }
    // A name missing from the map gives nullopt, as an unset variable would. One that is set but
    // empty gives an empty text, so the resolver has to deal with the two separately.
    auto lookup = [&](const std::string& _name) -> std::optional<std::string> {
        const auto found = environment.find(_name);
        return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
    };

    const std::filesystem::path resolved = SaveLocation::Resolve(expand(choice.commandLine), lookup);
    EXPECT_EQ(resolved, directory.Path() / choice.expected);
    // Nothing in the test creates the directory, so it exists only if resolving made it, including
    // the parents in .local/share/snipwalk.
    EXPECT_TRUE(std::filesystem::is_directory(resolved));
}

// Each case drops the source that won before it. The command line and SNIPWALK_SAVE_DIR name the
// directory itself, while XDG_DATA_HOME and HOME are bases to which a path ending in snipwalk is
// added. An empty command line or variable counts as not given, and a relative XDG_DATA_HOME is
// passed over in favour of HOME.
INSTANTIATE_TEST_SUITE_P(
    Sources, SaveLocationChoice,
    testing::Values(
        SaveLocationCase{
            "CommandLineFirst",
            "{root}/cli",
            {{"SNIPWALK_SAVE_DIR", "{root}/env"}, {"XDG_DATA_HOME", "{root}/xdg"}, {"HOME", "{root}"}},
            "cli"},
        SaveLocationCase{
            "ThenTheVariable",
            "",
            {{"SNIPWALK_SAVE_DIR", "{root}/env"}, {"XDG_DATA_HOME", "{root}/xdg"}, {"HOME", "{root}"}},
            "env"},
        SaveLocationCase{
            "ThenXdgDataHome", "", {{"XDG_DATA_HOME", "{root}/xdg"}, {"HOME", "{root}"}}, "xdg/snipwalk"},
        SaveLocationCase{"RelativeXdgDataHomeIsIgnored",
                         "",
                         {{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "{root}"}},
                         ".local/share/snipwalk"},
        SaveLocationCase{"ThenTheHomeDirectory",
                         "",
                         {{"SNIPWALK_SAVE_DIR", ""}, {"HOME", "{root}"}},
                         ".local/share/snipwalk"}),
    [](const testing::TestParamInfo<SaveLocationCase>& _info) { return std::string(_info.param.label); });

TEST(SaveLocation, ReportsADirectoryThatCannotBeMade) {
    TempDirectory directory;
    // A plain file stands where a parent directory is needed, so creating saves below it must fail
    // whatever rights the test runs with.
    TempDirectory::Write(directory / "file", "not a directory");
    const std::string blocked = (directory / "file" / "saves").string();
    auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    try {
        SaveLocation::Resolve(blocked, none);
        FAIL() << "expected an error";
    } catch (const SaveLocationError& error) {
        EXPECT_NE(std::string(error.what()).find(blocked), std::string::npos) << error.what();
        // The message also names the source of the path, so the player knows which setting to
        // change.
        EXPECT_NE(std::string(error.what()).find("command line"), std::string::npos) << error.what();
    }
    // With no command line and no variable there is nothing to choose from, and that is an error
    // too, not a silent default.
    EXPECT_THROW(SaveLocation::Resolve("", none), SaveLocationError);
}

// Holds a function and not a text, because each case puts a different kind of file system object
// at the path.
struct UnreadableCase {
    const char* label;
    std::function<void(const std::filesystem::path&)> make;
};

class PreferencesStoreUnreadable : public testing::TestWithParam<UnreadableCase> {};

// A file that is there but cannot be read is not corrupt: it stays where it
// is, untouched, and nothing is saved over it; the load neither blocks nor
// reads without end.
TEST_P(PreferencesStoreUnreadable, IsLeftInPlaceAndNeverSavedOver) {
    TempDirectory directory;
    const auto file = directory / "preferences.json";
    GetParam().make(file);
    // symlink_status looks at the link itself. Following it would report the device or a missing
    // file, and would not show whether the link had been replaced.
    const std::filesystem::file_type before = std::filesystem::symlink_status(file).type();

    LogCapture log;
    WrittenLog written;
    PreferencesStore store(file);
    const PreferencesLoadResult result = store.Load();
    EXPECT_EQ(result.status, PreferencesLoadStatus::Unreadable);
    EXPECT_FALSE(result.IsOk());
    EXPECT_NE(result.error.find(file.string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("cannot be read"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("left in place"), std::string::npos) << result.error;
    EXPECT_TRUE(result.keptAsidePath.empty());

    store.SetInt("Hearts", 5);
    // Refused although the directory is writable: a rename would otherwise put a new file over the
    // link or FIFO. The second try checks that the refusal lasts.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
    // One entry means that neither a temporary file nor a copy put aside was left next to the
    // original.
    EXPECT_EQ(FilesIn(directory.Path()).size(), 1u);
    // Said on standard error (the logger is off here), once however often it fails.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(written.Count("could not be saved"), 1);
    // Hearts is in memory only, so it must not appear among the saved entries.
    EXPECT_TRUE(store.GetSavedEntries().empty());
}

// Opening a FIFO with no writer normally blocks, and /dev/zero never reaches an end, so a plain
// read would hang the test in either case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesStoreUnreadable,
    testing::Values(
        UnreadableCase{"AFolder",
                       [](const std::filesystem::path& _file) { std::filesystem::create_directory(_file); }},
        UnreadableCase{
            "AFifo", [](const std::filesystem::path& _file) { ASSERT_EQ(::mkfifo(_file.c_str(), 0600), 0); }},
        UnreadableCase{
            "ALinkToAnEndlessDevice",
            [](const std::filesystem::path& _file) { std::filesystem::create_symlink("/dev/zero", _file); }},
        UnreadableCase{"ADanglingLink",
                       [](const std::filesystem::path& _file) {
                           // The target does not exist, so a check that follows links would call
                           // the file missing and let a save replace the link. The expected status
                           // is Unreadable.
                           std::filesystem::create_symlink(_file.parent_path() / "gone", _file);
                       }}),
    [](const testing::TestParamInfo<UnreadableCase>& _info) { return std::string(_info.param.label); });

// A save that cannot be written (here a folder stands where the temporary
// file goes) is said even with the logger off, leaves the old file intact and
// keeps the unsaved values out of what counts as saved.
TEST(PreferencesStore, AFailingSaveIsSaidOnceAndKeepsTheOldFile) {
    TempDirectory directory;
    const auto file = directory / "preferences.json";
    {
        PreferencesStore first(file);
        first.Load();
        first.SetInt("CurrentLevel", 3);
        ASSERT_TRUE(first.Save());
    }
    const std::string before = TempDirectory::Read(file);

    PreferencesStore store(file);
    ASSERT_EQ(store.Load().status, PreferencesLoadStatus::Loaded);
    // Made after the load, so that the load does not meet the obstacle and only the saves do.
    std::filesystem::create_directory(store.GetTemporaryPath());
    TempDirectory::Write(store.GetTemporaryPath() / "keep", "x"); // not empty, so it cannot be removed
    LogCapture log;
    WrittenLog written;
    store.SetInt("CurrentLevel", 4);
    EXPECT_FALSE(store.Save());
    // A changed value makes the second attempt a new save, yet the message is not repeated.
    store.SetInt("CurrentLevel", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(written.Count("could not be saved"), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("could not be saved"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    EXPECT_EQ(store.GetSaveError(), log.lines[0]);
    EXPECT_EQ(TempDirectory::Read(file), before);
    // The two views part here: the saved entries still say 3, as the file does, while reading the
    // store gives the newest value, 5.
    EXPECT_EQ(std::get<int>(store.GetSavedEntries().at("CurrentLevel")), 3);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 5);

    // Once the way is clear the next save goes through, and the error is gone.
    std::filesystem::remove_all(store.GetTemporaryPath());
    // No entry is set again before this save. The failed attempts left the changes pending, and
    // the latest value, 5, is the one that is written.
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.GetSaveError().empty());
    EXPECT_EQ(std::get<int>(store.GetSavedEntries().at("CurrentLevel")), 5);
}
