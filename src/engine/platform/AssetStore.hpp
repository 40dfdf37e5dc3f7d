#pragma once

#include "engine/core/SceneService.hpp"
#include "engine/platform/AssetError.hpp"
#include "engine/platform/AssetReference.hpp"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

enum class AssetLoadStatus {
    Succeeded,
    Failed,
};

enum class AssetLoadMode {
    Background, // loads run on a worker thread
    NextFrame,  // loads run on the main loop at the next frame: repeatable, for headless tests
};

// Called on the main loop when a load completes: the asset on success, else
// nothing and an error text naming the file or the reference.
using AssetLoadCallback = std::function<void(
    AssetLoadStatus _status, std::shared_ptr<const nlohmann::json> _asset, std::string _error)>;

// The game's data files, JSON below one assets folder. Names are paths below
// that folder without the ".json" extension; a name can never reach outside
// the folder (no absolute paths, no "..", no links leading out).
//
// LoadJson loads synchronously and throws AssetError. LoadAsync loads in the
// background and caches the asset until Release; its callback always runs on
// the main loop, in the Input phase of a frame later than the one that asked,
// also when the asset is already cached or the request is refused. One load
// serves every request for the same reference made while it runs. Callbacks
// still pending when the store is destroyed are dropped.
class AssetStore : public SceneService {
public:
    // No data file of the game comes near this; a larger one is refused unread.
    static constexpr std::size_t kMaxAssetSize = 8 << 20;

    explicit AssetStore(std::filesystem::path _root, AssetLoadMode _mode = AssetLoadMode::Background);
    ~AssetStore() override;
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    nlohmann::json LoadJson(std::string_view _name) const;
    // The file a name designates; throws AssetError for a name that is not a
    // plain path inside the assets folder.
    std::filesystem::path ResolvePath(std::string_view _name) const;
    // How errors show a name's file: "assets/Settings/Design.json".
    std::string DisplayPath(std::string_view _name) const;

    void LoadAsync(const AssetReference& _reference, AssetLoadCallback _callback);
    // Drops the cached asset; a load still running is delivered but not cached.
    void Release(const AssetReference& _reference);
    bool IsLoaded(const AssetReference& _reference) const;
    // A request made and not yet delivered.
    bool IsLoading(const AssetReference& _reference) const;
    std::shared_ptr<const nlohmann::json> GetLoaded(const AssetReference& _reference) const;

    // Blocks until the worker has finished every queued load (their callbacks
    // still wait for the next frame); for tests and loading screens.
    void WaitForBackgroundLoads();

    const std::filesystem::path& GetRoot() const { return root; }
    AssetLoadMode GetMode() const { return mode; }

    void OnFramePhase(Scene& _scene, FramePhase _phase) override;

private:
    struct Outcome {
        AssetLoadStatus status = AssetLoadStatus::Failed;
        std::shared_ptr<const nlohmann::json> asset;
        std::string error;
    };
    struct Waiter {
        AssetLoadCallback callback;
        std::int64_t requestedFrame = 0;
        std::uint64_t order = 0; // callbacks run in the order they were asked for
    };
    struct Request {
        std::vector<Waiter> waiters;
        std::optional<Outcome> outcome;
        bool isQueued = false;   // with the worker
        bool isReleased = false; // released while loading: do not cache
    };

    Outcome ReadAsset(const std::string& _name) const;
    void Arrive(const AssetReference& _reference, Outcome _outcome);
    std::int64_t CurrentFrame() const;
    void StartWorker();
    void RunWorker();

    std::filesystem::path root; // canonical
    std::string rootName;       // the folder's own name, shown in errors
    AssetLoadMode mode;

    // Main thread only.
    const Scene* scene = nullptr; // known from the first frame on
    std::int64_t lastFrame = 0;
    std::uint64_t nextOrder = 0;
    std::map<AssetReference, Request> requests;
    std::map<AssetReference, std::shared_ptr<const nlohmann::json>> cache;

    // Shared with the worker.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<AssetReference> jobs;
    std::vector<std::pair<AssetReference, Outcome>> finished;
    bool isBusy = false;
    bool isStopping = false;
    std::thread worker;
};

} // namespace engine
