/*
 * Turns asset names into parsed JSON, at once through LoadJson or later through LoadAsync, whose
 * callbacks run from OnFramePhase. A request gathers waiters until it has an outcome: from the
 * cache, from a refusal, from the worker by way of jobs and finished, or from a read in the Input
 * phase. The maps of requests and cached assets belong to the main thread and take no lock, while
 * the job queue, the finished list and the two flags are touched under mutex. The worker otherwise
 * reads just root and rootName, which stay fixed after construction.
 */
#include "engine/platform/AssetStore.hpp"

#include "engine/core/Scene.hpp"
#include "engine/platform/JsonErrorText.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace engine {

AssetStore::AssetStore(std::filesystem::path _root, AssetLoadMode _mode) : mode(_mode) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(_root, error).lexically_normal();
    if (!absolute.empty() && absolute.filename().empty()) {
        absolute = absolute.parent_path(); // "assets/" names the folder "assets"
    }
    // Taken before links are resolved, so errors show the folder under the name it was given even
    // when that is a link. root below is the resolved form, which ResolvePath needs for its
    // containment test.
    rootName = absolute.filename().string();
    root = std::filesystem::weakly_canonical(absolute, error);
    if (error) {
        root = absolute;
    }
}

// A load in progress runs to its end before join returns, because the flag is looked at between
// jobs. Jobs still queued are abandoned.
AssetStore::~AssetStore() {
    {
        // Changing the flag under the lock keeps the worker from missing it between testing its
        // wait condition and falling asleep.
        std::lock_guard<std::mutex> lock(mutex);
        isStopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

std::string AssetStore::DisplayPath(std::string_view _name) const {
    return rootName + "/" + std::string(_name) + ".json";
}

// Judges the name as text first and the resolved path second. "a/../../b" meets its second ".." at
// depth 0 and is refused as reaching outside; "a/../b" stays inside but is still refused as not
// plain.
std::filesystem::path AssetStore::ResolvePath(std::string_view _name) const {
    const std::string name(_name);
    // Throws on every call, so the code after a check can rely on what it tested.
    auto refuse = [&](const std::string& _problem) {
        throw AssetError(_name.empty() ? rootName : DisplayPath(_name), "", _problem);
    };
    if (name.empty()) {
        refuse("empty asset name");
    }
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) {
        refuse("asset name '" + name + "' holds a character not allowed in asset names");
    }
    if (name.front() == '/') {
        refuse("asset name '" + name + "' is an absolute path; names are relative to the assets folder");
    }
    int depth = 0; // folders below the root the name has walked into so far
    bool isPlain = true;
    std::size_t start = 0;
    // The "<=" lets the empty part after a trailing slash be seen: "a/" has size 2, its second
    // part starts at 2, and the name is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        const std::string_view part = std::string_view(name).substr(start, end - start);
        if (part == "..") {
            if (depth == 0) {
                refuse("asset name '" + name + "' reaches outside the assets folder");
            }
            --depth;
            isPlain = false;
        } else if (part.empty() || part == ".") {
            isPlain = false;
        } else {
            ++depth;
        }
        start = end + 1;
    }
    if (!isPlain) {
        refuse("asset name '" + name + "' is not a plain path");
    }

    std::error_code error;
    // The weak form accepts a file that does not exist, leaving it to LoadJson to report that.
    const std::filesystem::path file = std::filesystem::weakly_canonical(root / (name + ".json"), error);
    if (error) {
        refuse("asset name '" + name + "' cannot be resolved: " + error.message());
    }
    // Links are resolved above, so a link inside the folder that points out of
    // it shows here as a path outside the root.
    const std::filesystem::path inside = file.lexically_relative(root);
    // With root /g/assets, a link resolving to /g/other/x.json gives "../other/x.json" and is
    // refused.
    if (inside.empty() || *inside.begin() == "..") {
        refuse("asset name '" + name + "' reaches outside the assets folder through a link");
    }
    return file;
}

nlohmann::json AssetStore::LoadJson(std::string_view _name) const {
    const std::filesystem::path file = ResolvePath(_name);
    const std::string shown = DisplayPath(_name);
    std::error_code error;
    // A failed status query does not throw here; its type is not regular, so the second test below
    // catches it.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw AssetError(shown, "", "file not found");
    }
    if (status.type() != std::filesystem::file_type::regular) {
        throw AssetError(shown, "", "is not a file");
    }
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        throw AssetError(shown, "", "cannot be read");
    }
    std::string text;
    char buffer[1 << 16];
    // The last read usually comes up short and sets the fail state, so gcount keeps its bytes from
    // being lost. The following read yields 0 and ends the loop.
    while (input.read(buffer, sizeof(buffer)) || input.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(input.gcount()));
        // Tested after each piece, so text exceeds the limit by at most one buffer of 65536 bytes.
        // A file of exactly 8388608 bytes passes.
        if (text.size() > kMaxAssetSize) {
            throw AssetError(shown, "", "larger than " + std::to_string(kMaxAssetSize) + " bytes");
        }
    }
    // Reaching the end sets the eof and fail bits as a matter of course; the bad bit alone marks a
    // real read error.
    if (input.bad()) {
        throw AssetError(shown, "", "cannot be read");
    }
    std::string problem;
    std::optional<nlohmann::json> parsed = ParseJsonText(text, problem);
    if (!parsed) {
        throw AssetError(shown, "", "invalid JSON: " + problem);
    }
    return std::move(*parsed);
}

// Turns exceptions into a Failed outcome. On the worker this is essential, since an exception
// leaving a thread's function ends the program.
AssetStore::Outcome AssetStore::ReadAsset(const std::string& _name) const {
    Outcome outcome;
    try {
        outcome.asset = std::make_shared<const nlohmann::json>(LoadJson(_name));
        outcome.status = AssetLoadStatus::Succeeded;
    } catch (const std::exception& error) {
        outcome.status = AssetLoadStatus::Failed;
        outcome.error = error.what();
    }
    return outcome;
}

// Before the first Input phase no scene is known and requests count as made in frame 0. Afterwards
// the scene is asked directly, so it must still exist.
std::int64_t AssetStore::CurrentFrame() const {
    return scene != nullptr ? scene->GetTime().frameCount : lastFrame;
}

// Never runs the callback itself. It adds a waiter, then either settles the outcome or arranges a
// load, and OnFramePhase delivers.
void AssetStore::LoadAsync(const AssetReference& _reference, AssetLoadCallback _callback) {
    Request& request = requests[_reference];
    // Asking again for an asset released while loading undoes the release, so the result is cached
    // after all.
    request.isReleased = false;
    request.waiters.push_back(Waiter{std::move(_callback), CurrentFrame(), nextOrder++});
    if (request.outcome || request.isQueued) {
        return;
    }
    if (const auto cached = cache.find(_reference); cached != cache.end()) {
        // The outcome holds its own pointer, so a Release before delivery does not take the asset
        // from this waiter.
        request.outcome = Outcome{AssetLoadStatus::Succeeded, cached->second, {}};
        return;
    }
    if (_reference.IsEmpty()) {
        request.outcome = Outcome{AssetLoadStatus::Failed, nullptr, rootName + ": empty asset reference"};
        return;
    }
    if (mode == AssetLoadMode::Background) {
        StartWorker();
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(_reference);
        }
        request.isQueued = true;
        wake.notify_one();
    }
    // NextFrame mode loads at the next frame's Input phase.
}

// Code already holding the pointer keeps the asset alive; the store just gives up its own share.
void AssetStore::Release(const AssetReference& _reference) {
    cache.erase(_reference);
    if (const auto found = requests.find(_reference); found != requests.end()) {
        found->second.isReleased = true;
    }
}

bool AssetStore::IsLoaded(const AssetReference& _reference) const {
    return cache.contains(_reference);
}

bool AssetStore::IsLoading(const AssetReference& _reference) const {
    return requests.contains(_reference);
}

std::shared_ptr<const nlohmann::json> AssetStore::GetLoaded(const AssetReference& _reference) const {
    const auto found = cache.find(_reference);
    return found != cache.end() ? found->second : nullptr;
}

void AssetStore::Arrive(const AssetReference& _reference, Outcome _outcome) {
    const auto found = requests.find(_reference);
    if (found == requests.end()) {
        return;
    }
    Request& request = found->second;
    request.isQueued = false;
    // Runs before the frame's callbacks, so the cache is already filled when they start.
    if (_outcome.status == AssetLoadStatus::Succeeded && !request.isReleased) {
        cache[_reference] = _outcome.asset;
    }
    request.outcome = std::move(_outcome);
}

void AssetStore::OnFramePhase(Scene& _scene, FramePhase _phase) {
    if (_phase != FramePhase::Input) {
        return;
    }
    scene = &_scene;
    lastFrame = _scene.GetTime().frameCount;

    std::vector<std::pair<AssetReference, Outcome>> arrived;
    {
        // Swapping keeps the lock brief, and the results are then handled without it.
        std::lock_guard<std::mutex> lock(mutex);
        arrived.swap(finished);
    }
    for (auto& [reference, outcome] : arrived) {
        Arrive(reference, std::move(outcome));
    }
    if (mode == AssetLoadMode::NextFrame) {
        for (auto& [reference, request] : requests) {
            if (!request.outcome) {
                // Arrive changes the entry in place and neither adds nor removes requests, so this
                // walk stays valid.
                Arrive(reference, ReadAsset(reference.GetName()));
            }
        }
    }

    // Collected first and called after, so callbacks may ask for or release
    // assets while the list is walked.
    struct Delivery {
        Waiter waiter;
        Outcome outcome;
    };
    std::vector<Delivery> due;
    for (auto it = requests.begin(); it != requests.end();) {
        Request& request = it->second;
        // With lastFrame 7, a waiter from frame 6 is delivered now, while one from frame 7 stays
        // with the outcome until frame 8.
        if (request.outcome) {
            auto& waiters = request.waiters;
            // A request made earlier in this frame's Input phase waits one more frame.
            auto keep = std::stable_partition(waiters.begin(), waiters.end(), [&](const Waiter& _waiter) {
                return _waiter.requestedFrame >= lastFrame;
            });
            for (auto waiter = keep; waiter != waiters.end(); ++waiter) {
                due.push_back(Delivery{std::move(*waiter), *request.outcome});
            }
            waiters.erase(keep, waiters.end());
        }
        // A request still loading keeps its waiters and so survives. Once the last waiter is
        // served the entry goes, and later requests turn to the cache.
        it = request.waiters.empty() ? requests.erase(it) : std::next(it);
    }
    // The map was walked by asset name; sorting restores the order of asking across different
    // assets.
    std::sort(due.begin(), due.end(),
              [](const Delivery& _a, const Delivery& _b) { return _a.waiter.order < _b.waiter.order; });
    for (Delivery& delivery : due) {
        if (delivery.waiter.callback) {
            delivery.waiter.callback(delivery.outcome.status, delivery.outcome.asset, delivery.outcome.error);
        }
    }
}

void AssetStore::WaitForBackgroundLoads() {
    std::unique_lock<std::mutex> lock(mutex);
    // An empty queue is not enough, as the last job leaves it before its file is read.
    idle.wait(lock, [&] { return jobs.empty() && !isBusy; });
}

void AssetStore::StartWorker() {
    if (!worker.joinable()) {
        worker = std::thread([this] { RunWorker(); });
    }
}

void AssetStore::RunWorker() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        wake.wait(lock, [&] { return isStopping || !jobs.empty(); });
        // Tested ahead of the queue, so stopping does not first work through the remaining jobs.
        if (isStopping) {
            return;
        }
        const AssetReference reference = std::move(jobs.front());
        jobs.pop_front();
        // Set before unlocking, so no waiting thread sees an empty queue and an idle worker while
        // the read is under way.
        isBusy = true;
        lock.unlock();
        Outcome outcome = ReadAsset(reference.GetName());
        lock.lock();
        // Stored in the same locked stretch that clears isBusy, so whoever waited for idle finds
        // the result in place.
        finished.emplace_back(reference, std::move(outcome));
        isBusy = false;
        idle.notify_all();
    }
}

} // namespace engine
