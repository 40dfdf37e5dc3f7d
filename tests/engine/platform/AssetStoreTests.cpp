/*
 * Tests loading JSON assets by name, reading fields with errors that name file and path, and the
 * limits on the JSON text itself. AssetsFixture joins a temporary assets folder, a scene with a
 * store, and a driver that steps frames. Asynchronous requests go into the store and come back
 * through callbacks in the Input phase of a later frame, even if the asset is cached or a worker
 * has already finished it. The tests therefore record the frame of each delivery, and nothing
 * arrives until the driver steps.
 */
#include "engine/core/Component.hpp"
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/AssetStore.hpp"
#include "engine/platform/JsonErrorText.hpp"
#include "engine/platform/JsonReader.hpp"

#include "engine/platform/TempDirectory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// What one callback received, along with the frame in which it ran. On failure the asset is null
// and the error holds the text.
struct Delivery {
    AssetLoadStatus status;
    std::shared_ptr<const nlohmann::json> asset;
    std::string error;
    std::int64_t frame;
};

enum class EarlyRequest { No, Yes };

// Declared ahead because the two types need each other: the requester points to the fixture, and
// the fixture's constructor adds the requester. OnFramePhase is defined further down, where the
// fixture's members are known.
struct AssetsFixture;

// A service ahead of the store that asks during the Input phase of frame 2.
struct EarlyRequester : SceneService {
    AssetsFixture* fixture = nullptr;
    void OnFramePhase(Scene& _scene, FramePhase _phase) override;
};

// An assets folder in a temporary directory, with a scene whose store loads from it.
struct AssetsFixture {
    // Members are destroyed in reverse order, so the driver goes before the scene it refers to,
    // and the directory outlives the scene whose store loads from it.
    TempDirectory directory;
    std::filesystem::path assets = directory / "assets";
    Scene scene;
    HeadlessDriver driver{scene};
    // Points to the service added to the scene, so it must not be used once the scene is gone.
    AssetStore* store = nullptr;
    // Filled by the callbacks from Record, in the order they run. It is destroyed before the
    // scene, so the store must not run callbacks while it is being torn down.
    std::vector<Delivery> deliveries;

    explicit AssetsFixture(AssetLoadMode _mode = AssetLoadMode::NextFrame,
                           EarlyRequest _early = EarlyRequest::No) {
        std::filesystem::create_directories(assets);
        if (_early == EarlyRequest::Yes) {
            scene.AddService<EarlyRequester>().fixture = this; // services run in the order added
        }
        store = &scene.AddService<AssetStore>(assets, _mode);
    }

    // Takes a name as the store does, without the extension: "Levels/Level01" is written to
    // assets/Levels/Level01.json.
    void Write(const std::string& _name, const std::string& _text) const {
        TempDirectory::Write(assets / (_name + ".json"), _text);
    }

    // The callback keeps a pointer to this fixture, so the fixture has to stay alive and in place
    // until the callback has run. The frame is read when the callback runs, not when Record is
    // called.
    AssetLoadCallback Record() {
        return [this](AssetLoadStatus _status, std::shared_ptr<const nlohmann::json> _asset,
                      std::string _error) {
            deliveries.push_back(
                Delivery{_status, std::move(_asset), std::move(_error), scene.GetTime().frameCount});
        };
    }
};

void EarlyRequester::OnFramePhase(Scene& _scene, FramePhase _phase) {
    // Input comes once per frame, so checking phase and frame makes exactly one request.
    if (_phase == FramePhase::Input && _scene.GetTime().frameCount == 2) {
        fixture->store->LoadAsync("Levels/Level01", fixture->Record());
    }
}

// Asks for an asset in its first Update and notes the frames of both events.
struct LevelRequester : Component {
    AssetsFixture* fixture = nullptr;
    std::vector<std::string> journal;
    bool hasAsked = false;

    void Update() override {
        // Noted before the request, so the journal shows whether a delivery came before or after
        // the Update of the same frame.
        journal.push_back("update@" + std::to_string(GetTime().frameCount));
        if (hasAsked) {
            return;
        }
        hasAsked = true;
        // The callback uses this component's journal and time, so the component must still exist
        // when the asset arrives.
        fixture->store->LoadAsync("Levels/Level01", [this](AssetLoadStatus _status,
                                                           std::shared_ptr<const nlohmann::json> _asset,
                                                           std::string) {
            // The status and the pointer are tested before the asset is read, so a failed load is
            // noted as "failed@" instead of dereferencing null.
            const bool isLoaded = _status == AssetLoadStatus::Succeeded && _asset && (*_asset)["rows"] == 3;
            journal.push_back(std::string(isLoaded ? "loaded@" : "failed@") +
                              std::to_string(GetTime().frameCount));
        });
    }
};

} // namespace

TEST(AssetStore, LoadsADataFileByNameAtOnce) {
    AssetsFixture fixture;
    fixture.Write("Settings/Design", R"({"gameplay": {"dropPiece": {"time": 0.25}}})");
    const nlohmann::json design = fixture.store->LoadJson("Settings/Design");
    EXPECT_EQ(design["gameplay"]["dropPiece"]["time"], 0.25);
    // The path shown in messages begins at the assets folder and leaves out the temporary
    // directory around it.
    EXPECT_EQ(fixture.store->DisplayPath("Settings/Design"), "assets/Settings/Design.json");
}

TEST(AssetStore, BrokenJsonIsReportedWithItsFileAndPosition) {
    AssetsFixture fixture;
    // The value after "dropPiece" is missing on the third line, which is the position the message
    // has to give.
    fixture.Write("Settings/Design", "{\n  \"gameplay\": {\n    \"dropPiece\": ,\n  }\n}\n");
    try {
        fixture.store->LoadJson("Settings/Design");
        // Reached only if LoadJson did not throw. FAIL returns from the test, so the second half
        // is then skipped.
        FAIL() << "expected an error";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.File(), "assets/Settings/Design.json");
        EXPECT_TRUE(std::string(error.what()).starts_with("assets/Settings/Design.json: invalid JSON: "))
            << error.what();
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
    try {
        fixture.store->LoadJson("Settings/Missing");
        FAIL() << "expected an error";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "assets/Settings/Missing.json: file not found");
    }
}

TEST(JsonReader, NamesTheFileAndTheFullFieldPathOfEveryBadField) {
    // Holds one wrong value per kind of check: 2.5 is no integer, 3000000000 is above the 32-bit
    // limit of 2147483647, and 1 is a number, not a boolean.
    const nlohmann::json design = nlohmann::json::parse(R"({
        "gameplay": {"dropPiece": "fast", "rows": 2.5, "big": 3000000000, "isEndless": 1, "title": 7},
        "powerups": [{"price": 10}, {"price": "ten"}],
        "cameraMinHight": null
    })");
    // Both a reader for the whole file and one for a nested object are used, because either must
    // report the path from the top of the file. The same bad field read both ways gives the same
    // message.
    const JsonReader reader(design, "assets/Settings/Design.json");
    const JsonReader gameplay = reader.Object("gameplay");
    // Pairs a read that must throw with its complete message. A path that runs through a wrong
    // type names the field where it stopped: "gameplay.dropPiece.time" fails at dropPiece, which
    // is a string. A required field set to null counts as having the wrong type, not as missing,
    // and an optional read still rejects a value of the wrong type.
    const struct {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[&] { gameplay.Float("dropPiece"); },
         "assets/Settings/Design.json: field 'gameplay.dropPiece': expected a number"},
        {[&] { reader.Float("gameplay.dropPiece"); },
         "assets/Settings/Design.json: field 'gameplay.dropPiece': expected a number"},
        {[&] { gameplay.Int("rows"); },
         "assets/Settings/Design.json: field 'gameplay.rows': expected an integer"},
        {[&] { gameplay.Int("big"); },
         "assets/Settings/Design.json: field 'gameplay.big': is out of range for a 32-bit integer"},
        {[&] { gameplay.Bool("isEndless"); },
         "assets/Settings/Design.json: field 'gameplay.isEndless': expected true or false"},
        {[&] { gameplay.String("title"); },
         "assets/Settings/Design.json: field 'gameplay.title': expected a string"},
        {[&] { gameplay.Float("speed"); }, "assets/Settings/Design.json: field 'gameplay.speed': is missing"},
        {[&] { reader.Float("cameraMinHight"); },
         "assets/Settings/Design.json: field 'cameraMinHight': expected a number"},
        {[&] { reader.Int("powerups[1].price"); },
         "assets/Settings/Design.json: field 'powerups[1].price': expected an integer"},
        {[&] { reader.Array("powerups").At(1).Int("price"); },
         "assets/Settings/Design.json: field 'powerups[1].price': expected an integer"},
        {[&] { reader.Array("powerups").At(2); },
         "assets/Settings/Design.json: field 'powerups[2]': is missing"},
        {[&] { reader.Array("gameplay"); },
         "assets/Settings/Design.json: field 'gameplay': expected an array"},
        {[&] { reader.Object("powerups"); },
         "assets/Settings/Design.json: field 'powerups': expected an object"},
        {[&] { reader.Float("gameplay.dropPiece.time"); },
         "assets/Settings/Design.json: field 'gameplay.dropPiece': expected an object"},
        {[&] { gameplay.OptionalInt("rows"); },
         "assets/Settings/Design.json: field 'gameplay.rows': expected an integer"},
        {[&] { gameplay.Fail("rows", "must be at least 1"); },
         "assets/Settings/Design.json: field 'gameplay.rows': must be at least 1"},
    };
    for (const auto& bad : cases) {
        try {
            bad.read();
            // Unlike FAIL this does not return, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << bad.message;
        } catch (const AssetError& error) {
            EXPECT_STREQ(error.what(), bad.message);
            EXPECT_EQ(error.File(), "assets/Settings/Design.json");
        }
    }
}

TEST(JsonReader, ReadsRequiredAndOptionalFieldsThroughPaths) {
    const nlohmann::json design = nlohmann::json::parse(R"({
        "gameplay": {"dropPiece": {"time": 0.25}, "rows": -4, "isEndless": true, "title": "Snip"},
        "levels": ["Levels/Level01", "Levels/Level02"],
        "skip": null
    })");
    const JsonReader reader(design, "assets/Settings/Design.json");
    EXPECT_FLOAT_EQ(reader.Float("gameplay.dropPiece.time"), 0.25f);
    EXPECT_FLOAT_EQ(reader.Float("gameplay.rows"), -4.0f); // an integer is a number too
    EXPECT_EQ(reader.Int("gameplay.rows"), -4);
    EXPECT_TRUE(reader.Bool("gameplay.isEndless"));
    EXPECT_EQ(reader.Object("gameplay").String("title"), "Snip");
    EXPECT_EQ(reader.Array("levels").Size(), 2u);
    EXPECT_EQ(reader.String("levels[1]"), "Levels/Level02");
    std::vector<std::string> levels;
    for (const JsonReader& level : reader.Array("levels").Elements()) {
        // Without a path, String reads the element itself.
        levels.push_back(level.String());
        // The element has just been added, so its index is the size less one: the first gives
        // "levels[0]".
        EXPECT_EQ(level.Path(), "levels[" + std::to_string(levels.size() - 1) + "]");
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Levels/Level01", "Levels/Level02"}));
    // For optional reads a field set to null and a field that is absent both count as having no
    // value; Has treats null the same way below.
    EXPECT_FALSE(reader.OptionalFloat("skip").has_value());
    EXPECT_FALSE(reader.OptionalInt("gameplay.lives").has_value());
    EXPECT_EQ(reader.OptionalString("gameplay.title"), "Snip");
    EXPECT_FALSE(reader.OptionalObject("tutorial").has_value());
    EXPECT_TRUE(reader.Has("gameplay.dropPiece"));
    EXPECT_FALSE(reader.Has("skip"));
}

TEST(AssetStore, RefusesNamesThatReachOutsideTheAssetsFolder) {
    AssetsFixture fixture;
    // Both targets exist and hold valid JSON, so a refusal cannot be mistaken for a file that is
    // not there or cannot be parsed.
    TempDirectory::Write(fixture.directory / "secret.json", R"({"secret": true})");
    TempDirectory::Write(fixture.directory / "outside" / "secret.json", R"({"secret": true})");
    // Names can also leave the folder through links: "linked/secret" passes through a linked
    // folder and "leak" is itself a linked file. Neither name contains "..", so the text alone
    // does not show it.
    std::filesystem::create_directory_symlink(fixture.directory / "outside", fixture.assets / "linked");
    std::filesystem::create_symlink(fixture.directory / "secret.json", fixture.assets / "leak.json");
    const std::string absolute = (fixture.directory / "secret").string();

    // Covers relative, absolute, linked and backslash names, as well as "./Settings/Design", which
    // stays inside but is not in plain form.
    for (const std::string& name : {std::string("../secret"), std::string("Settings/../../secret"), absolute,
                                    std::string("linked/secret"), std::string("leak"),
                                    std::string("Settings\\..\\x"), std::string("./Settings/Design")}) {
        try {
            fixture.store->LoadJson(name);
            ADD_FAILURE() << "loaded '" << name << "'";
        } catch (const AssetError& error) {
            EXPECT_NE(std::string(error.what()).find("'" + name + "'"), std::string::npos) << error.what();
        }
        // The same name is also requested asynchronously. There the refusal comes as a failed
        // delivery in the next frame instead of an exception.
        fixture.store->LoadAsync(name, fixture.Record());
    }
    fixture.driver.StepFrame();
    // One delivery for each of the seven names above.
    ASSERT_EQ(fixture.deliveries.size(), 7u);
    for (const Delivery& delivery : fixture.deliveries) {
        EXPECT_EQ(delivery.status, AssetLoadStatus::Failed);
        EXPECT_EQ(delivery.asset, nullptr);
        EXPECT_NE(delivery.error.find("asset name '"), std::string::npos) << delivery.error;
    }
    EXPECT_THROW(fixture.store->LoadJson(""), AssetError);

    // A link that stays inside the folder is fine.
    fixture.Write("Levels/Level01", R"({"rows": 3})");
    std::filesystem::create_symlink(fixture.assets / "Levels" / "Level01.json",
                                    fixture.assets / "Levels" / "First.json");
    EXPECT_EQ(fixture.store->LoadJson("Levels/First")["rows"], 3);
}

TEST(AssetStore, SaysReachesOutsideOnlyForNamesThatDo) {
    AssetsFixture fixture;
    fixture.Write("Settings/Design", R"({"ok": true})");
    // The flag says whether the name really leaves the folder. "Settings/../../x" climbs one level
    // above it, while "Settings/../Settings/Design" leads back to the file written above and is
    // refused merely for its form. The two reasons must not share a message.
    for (const auto& [name, outside] :
         std::vector<std::pair<std::string, bool>>{{"../x", true},
                                                   {"Settings/../../x", true},
                                                   {"Settings/../Settings/Design", false},
                                                   {"Settings//Design", false},
                                                   {"Settings/./Design", false}}) {
        try {
            fixture.store->LoadJson(name);
            ADD_FAILURE() << "loaded '" << name << "'";
        } catch (const AssetError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.find("reaches outside") != std::string::npos, outside) << text;
            if (!outside) {
                EXPECT_NE(text.find("is not a plain path"), std::string::npos) << text;
            }
        }
    }
}

TEST(AssetStore, HostileDataFilesAreRefusedWithTheFileAndNoLibraryTags) {
    AssetsFixture fixture;
    // A double ends near 1.8e308, so this number cannot be held.
    fixture.Write("Huge", R"({"value": 1e400})");
    // Well-formed JSON with 100000 nested arrays, refused for its depth and not for its syntax.
    fixture.Write("Deep", std::string(100000, '[') + std::string(100000, ']'));
    // A folder whose name fits an asset: the path exists but cannot be read as a file.
    std::filesystem::create_directories(fixture.assets / "Folder.json");
    struct Case {
        const char* name;
        const char* problem;
    };
    for (const Case& entry : {Case{"Huge", "number overflow parsing '1e400'"},
                              Case{"Deep", "nested deeper than 64"}, Case{"Folder", "is not a file"}}) {
        try {
            fixture.store->LoadJson(entry.name);
            ADD_FAILURE() << "loaded " << entry.name;
        } catch (const AssetError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(std::string(entry.name) + ".json"), std::string::npos) << text;
            EXPECT_NE(text.find(entry.problem), std::string::npos) << text;
            // Exceptions of the JSON library begin their text with such a tag, which has to be
            // removed before the message is passed on.
            EXPECT_EQ(text.find("[json.exception"), std::string::npos) << text;
        }
    }
}

TEST(AssetStore, AsynchronousLoadCompletesOnTheMainLoopInALaterFrame) {
    AssetsFixture fixture;
    fixture.Write("Levels/Level01", R"({"rows": 3})");
    auto& requester = fixture.scene.CreateObject("Loader").AddComponent<LevelRequester>();
    // Has to be set before the first step, because Update uses it without a check.
    requester.fixture = &fixture;
    // Frame 1 makes the request, frame 2 delivers it ahead of its Update, and frame 3 shows that
    // no second request or delivery follows.
    fixture.driver.StepFrames(3);
    // Delivered in the Input phase, so before the Update of the frame after the request.
    EXPECT_EQ(requester.journal, (std::vector<std::string>{"update@1", "loaded@2", "update@2", "update@3"}));
    EXPECT_TRUE(fixture.store->IsLoaded("Levels/Level01"));
    EXPECT_FALSE(fixture.store->IsLoading("Levels/Level01"));

    // A cached asset, too, arrives only in the next frame.
    fixture.store->LoadAsync("Levels/Level01", fixture.Record());
    EXPECT_TRUE(fixture.deliveries.empty());
    fixture.driver.StepFrame();
    ASSERT_EQ(fixture.deliveries.size(), 1u);
    EXPECT_EQ(fixture.deliveries[0].frame, 4);
    // Compares pointers: the callback gets the very object that the cache holds, not a copy.
    EXPECT_EQ(fixture.deliveries[0].asset, fixture.store->GetLoaded("Levels/Level01"));
}

// The requester runs before the store within the same Input phase. A store that delivered whatever
// was pending would answer in frame 2 already; the request has to wait until frame 3.
TEST(AssetStore, ARequestMadeEarlierInTheInputPhaseStillWaitsForTheNextFrame) {
    AssetsFixture fixture(AssetLoadMode::NextFrame, EarlyRequest::Yes);
    fixture.Write("Levels/Level01", R"({"rows": 3})");
    fixture.driver.StepFrames(2);
    EXPECT_TRUE(fixture.deliveries.empty());
    fixture.driver.StepFrame();
    ASSERT_EQ(fixture.deliveries.size(), 1u);
    EXPECT_EQ(fixture.deliveries[0].frame, 3);
}

TEST(AssetStore, BackgroundLoadsAreDeliveredOnlyByTheFrameLoop) {
    AssetsFixture fixture(AssetLoadMode::Background);
    fixture.Write("Levels/Level01", R"({"rows": 3})");
    // Cut off after the colon, so parsing fails while the other loads succeed.
    fixture.Write("Levels/Broken", R"({"rows": )");
    // Makes the requests fall into frame 1, so that the deliveries are expected in frame 2.
    fixture.driver.StepFrame();
    fixture.store->LoadAsync("Levels/Level01", fixture.Record());
    fixture.store->LoadAsync("Levels/Broken", fixture.Record());
    fixture.store->LoadAsync("Levels/Level01", fixture.Record()); // joins the load under way
    // Without this wait the empty list could just mean that the worker was still busy, and the
    // next frame might come too early for the results.
    fixture.store->WaitForBackgroundLoads();
    EXPECT_TRUE(fixture.deliveries.empty()); // finished on the worker, not yet handed over
    // A load counts as under way until it has been handed over, even when the worker is done with
    // it.
    EXPECT_TRUE(fixture.store->IsLoading("Levels/Level01"));

    fixture.driver.StepFrame();
    ASSERT_EQ(fixture.deliveries.size(), 3u);
    for (const Delivery& delivery : fixture.deliveries) {
        EXPECT_EQ(delivery.frame, 2);
    }
    // Deliveries keep the order of the requests, so the failed load sits between the two that
    // share one asset.
    EXPECT_EQ(fixture.deliveries[0].status, AssetLoadStatus::Succeeded);
    EXPECT_EQ((*fixture.deliveries[0].asset)["rows"], 3);
    EXPECT_EQ(fixture.deliveries[2].asset, fixture.deliveries[0].asset); // one load served both
    EXPECT_EQ(fixture.deliveries[1].status, AssetLoadStatus::Failed);
    EXPECT_TRUE(fixture.deliveries[1].error.starts_with("assets/Levels/Broken.json: invalid JSON"))
        << fixture.deliveries[1].error;
    EXPECT_TRUE(fixture.store->IsLoaded("Levels/Level01"));
    EXPECT_FALSE(fixture.store->IsLoaded("Levels/Broken"));
}

TEST(AssetStore, ReleasedAssetsAreReadAfreshOnTheNextLoad) {
    AssetsFixture fixture;
    fixture.Write("Levels/Level01", R"({"rows": 3})");
    fixture.store->LoadAsync("Levels/Level01", fixture.Record());
    fixture.driver.StepFrame();
    // Changes the file while the old content is cached, so the row count tells which source a
    // later load used.
    fixture.Write("Levels/Level01", R"({"rows": 4})");

    fixture.store->LoadAsync("Levels/Level01", fixture.Record());
    fixture.driver.StepFrame();
    // Drops the cache entry only; the deliveries still hold their shared pointers to the old
    // asset.
    fixture.store->Release("Levels/Level01");
    EXPECT_FALSE(fixture.store->IsLoaded("Levels/Level01"));
    EXPECT_EQ(fixture.store->GetLoaded("Levels/Level01"), nullptr);
    fixture.store->LoadAsync("Levels/Level01", fixture.Record());
    fixture.driver.StepFrame();

    ASSERT_EQ(fixture.deliveries.size(), 3u);
    EXPECT_EQ((*fixture.deliveries[0].asset)["rows"], 3);
    EXPECT_EQ((*fixture.deliveries[1].asset)["rows"], 3); // from the cache
    EXPECT_EQ((*fixture.deliveries[2].asset)["rows"], 4);
    EXPECT_EQ((*fixture.deliveries[0].asset)["rows"], 3); // an asset handed out stays valid after release
    EXPECT_TRUE(fixture.store->IsLoaded("Levels/Level01"));

    // Released while loading: delivered, but not kept.
    fixture.store->Release("Levels/Level01");
    // The release above emptied the cache, so this starts a new load, and the next release comes
    // before its delivery.
    fixture.store->LoadAsync("Levels/Level01", fixture.Record());
    fixture.store->Release("Levels/Level01");
    fixture.driver.StepFrame();
    ASSERT_EQ(fixture.deliveries.size(), 4u);
    EXPECT_EQ(fixture.deliveries[3].status, AssetLoadStatus::Succeeded);
    EXPECT_FALSE(fixture.store->IsLoaded("Levels/Level01"));
}

TEST(AssetStore, CallbacksMayAskForMoreAssetsWhichArriveInTheFrameAfter) {
    AssetsFixture fixture;
    fixture.Write("Settings/Design", R"({"next": "Levels/Level01"})");
    fixture.Write("Levels/Level01", R"({"rows": 3})");
    fixture.store->LoadAsync(
        "Settings/Design", [&](AssetLoadStatus, std::shared_ptr<const nlohmann::json> _design, std::string) {
            // Called while the store is handing out assets. The new request must not join that
            // round, or it would arrive in the same frame.
            fixture.store->LoadAsync((*_design)["next"].get<std::string>(), fixture.Record());
        });
    // Frame 1 delivers the design and runs its callback, which asks for the level. The level then
    // follows in frame 2.
    fixture.driver.StepFrame();
    EXPECT_TRUE(fixture.deliveries.empty());
    fixture.driver.StepFrame();
    ASSERT_EQ(fixture.deliveries.size(), 1u);
    EXPECT_EQ(fixture.deliveries[0].frame, 2);
}

TEST(AssetStore, DestroyedWithLoadsUnderWayCallsNothing) {
    // Declared outside the block because the callbacks refer to it and it is read after the
    // fixture has been destroyed.
    int calls = 0;
    {
        AssetsFixture fixture(AssetLoadMode::Background);
        fixture.Write("Levels/Level01", R"({"rows": 3})");
        // Asks for Level00 to Level07, of which only Level01 exists, so both loads that succeed
        // and loads that fail are open when the scene goes. No frame is stepped and no wait is
        // made.
        for (int request = 0; request < 8; ++request) {
            fixture.store->LoadAsync(
                "Levels/Level0" + std::to_string(request),
                [&](AssetLoadStatus, std::shared_ptr<const nlohmann::json>, std::string) { ++calls; });
        }
    }
    EXPECT_EQ(calls, 0);
}

TEST(JsonText, BoundsNestingButNotBracketsInsideTexts) {
    std::string problem;
    // The middle part is a backslash and a quote, which JSON reads as a quote inside the text. A
    // depth count that took it for the end of the text would go on to count the 200 braces after
    // it as nesting.
    const std::string brackets = std::string(200, '[') + "\\\"" + std::string(200, '{');
    const auto text = ParseJsonText("{\"a\": \"" + brackets + "\", \"b\": [[1]]}", problem);
    ASSERT_TRUE(text.has_value()) << problem;
    // 200 brackets, one quote and 200 braces; the backslash is gone once the text is parsed.
    EXPECT_EQ((*text)["a"].get<std::string>().size(), 401u);

    // Exactly at the limit, so it is accepted; one level more is refused below.
    const std::string sixtyFour = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(ParseJsonText(sixtyFour, problem).has_value()) << problem;
    // The two newlines put the brackets on the third line, which the message must name.
    EXPECT_FALSE(ParseJsonText("\n\n" + std::string(65, '[') + std::string(65, ']'), problem).has_value());
    EXPECT_EQ(problem, "nested deeper than 64 levels at line 3");

    EXPECT_FALSE(ParseJsonText("[1e400]", problem).has_value());
    // The whole text is compared, so a tag from the JSON library at its start would fail here.
    EXPECT_EQ(problem, "number overflow parsing '1e400'");
}
