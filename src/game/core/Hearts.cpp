/*
 * Keeps a life count together with the time from which the next refill is reckoned, and turns
 * passed clock time into lives. Loading, at Start and on each return from a pause, makes up for
 * time spent away; Update watches the running period and grants through AddHeart; a lost level
 * goes through RemoveHeart. Count and time are saved as a pair, because a new count beside an old
 * time would grant the same period twice.
 */
#include "game/core/Hearts.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/LevelEvents.hpp"

#include <algorithm>
#include <cstdint>
#include <variant>

namespace game {
namespace {

engine::PreferencesStore& Store() {
    return *GamePlatform::Get().preferences;
}

// Whole seconds, as the stored text keeps them.
engine::LocalTime WholeSeconds(engine::LocalTime _time) {
    return std::chrono::time_point_cast<std::chrono::seconds>(_time);
}

// The refill period in seconds; a design may give minutes up to the int range.
std::int64_t PeriodSeconds(const HeartsInfo& _info) {
    return static_cast<std::int64_t>(_info.nextHeartsMinutes) * 60;
}

} // namespace

void Hearts::Awake() {
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &Hearts::OnLevelDie);
}

void Hearts::OnDestroy() {
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &Hearts::OnLevelDie);
}

void Hearts::Start() {
    LoadHeartData();
    // Set only after the load, so a caller that checks IsLoaded does not take the initial zero for
    // a real count.
    isLoaded = true;
}

void Hearts::OnApplicationPause(bool _paused) {
    if (!_paused) {
        LoadHeartData();
    }
}

engine::LocalTime Hearts::Now() const {
    return GamePlatform::Get().clock->Now();
}

HeartsInfo Hearts::heartsInfo() const {
    return GameSettings::GetDesign().heartsInfo;
}

bool Hearts::IsFull() const {
    return currentHearts >= heartsInfo().heartsMaxCount;
}

void Hearts::LoadHeartData() {
    const HeartsInfo info = heartsInfo();
    engine::PreferencesStore& store = Store();
    // An entry of the other type (text) reads as absent: the start count, not 0 lives.
    const auto storedHearts = store.GetEntries().find(HeartsKey);
    const bool hasHearts =
        storedHearts != store.GetEntries().end() && std::holds_alternative<int>(storedHearts->second);
    currentHearts = hasHearts ? std::get<int>(storedHearts->second) : info.heartsStartCount;

    const engine::LocalTime now = Now();
    std::optional<engine::LocalTime> stored;
    if (store.HasKey(LastCheckTimeKey)) {
        stored = engine::ParseRegional(store.GetString(LastCheckTimeKey));
    } else {
        // A first run sends its own time through the text format, so it loses the same precision
        // as a stored time and starts with almost nothing elapsed.
        stored = engine::ParseRegional(engine::FormatRegional(now));
    }
    // A text that no longer parses (the regional format changed) starts a fresh period.
    lastTimeChecked = stored.value_or(WholeSeconds(now));

    // In 64 bits: a stored time decades away, or a period of many minutes,
    // passes what 32 bits of seconds hold. Truncated toward zero.
    const std::int64_t elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(now - lastTimeChecked).count();
    const std::int64_t period = PeriodSeconds(info);
    // With a period of 1800 s and 4000 s elapsed, this adds 2 lives and leaves 400 s over. A
    // period of zero adds nothing and avoids a division by zero. A clock set back can make the
    // result negative, which is why the clamp below also has a lower bound.
    const std::int64_t added = period > 0 ? elapsed / period : 0;
    const std::int64_t maxCount = std::max(0, info.heartsMaxCount);
    currentHearts = static_cast<int>(
        std::clamp(static_cast<std::int64_t>(currentHearts) + added, static_cast<std::int64_t>(0), maxCount));
    if (currentHearts < info.heartsMaxCount) {
        // Keeps the part of a period already waited: in the example the time becomes now minus 400
        // s, so the next life is 1400 s away instead of a full 1800 s.
        lastTimeChecked = now - std::chrono::seconds(elapsed - added * period);
    } else {
        lastTimeChecked = now;
    }
    SaveHeartData();
}

void Hearts::SaveHeartData() {
    engine::PreferencesStore& store = Store();
    store.SetInt(HeartsKey, currentHearts);
    store.SetString(LastCheckTimeKey, engine::FormatRegional(lastTimeChecked));
    store.Save();
}

void Hearts::Update() {
    // Runs at full lives too; the cap in AddHeart then holds the count while the check time moves
    // on.
    const double minutes = std::chrono::duration<double, std::ratio<60>>(Now() - lastTimeChecked).count();
    if (minutes >= static_cast<double>(heartsInfo().nextHeartsMinutes)) {
        AddHeart();
    }
}

void Hearts::AddHeart() {
    const HeartsInfo info = heartsInfo();
    // Summed in 64 bits, so a large gift cannot overflow before the cap is applied.
    currentHearts =
        static_cast<int>(std::min(static_cast<std::int64_t>(currentHearts) + info.nextHeartsToGive,
                                  static_cast<std::int64_t>(info.heartsMaxCount)));
    lastTimeChecked = Now();
    SaveHeartData();
}

void Hearts::RemoveHeart() {
    const HeartsInfo info = heartsInfo();
    // Waiting starts with the first life lost. With a maximum of 5, going from 5 to 4 starts the
    // period, while going from 4 to 3 leaves it running, so a further loss does not delay the next
    // refill.
    if (currentHearts == info.heartsMaxCount) {
        lastTimeChecked = Now();
    }
    if (currentHearts >= 1) {
        --currentHearts;
        SaveHeartData();
    }
}

// The check time can stay as it is, since the next loss from a full count restarts it.
void Hearts::Refill() {
    currentHearts = heartsInfo().heartsMaxCount;
    SaveHeartData();
}

void Hearts::OnLevelDie() {
    RemoveHeart();
}

std::chrono::duration<float> Hearts::NextHeartTimer() const {
    const HeartsInfo info = heartsInfo();
    if (currentHearts >= info.heartsMaxCount) {
        return std::chrono::duration<float>(0.0f);
    }
    const float period = static_cast<float>(PeriodSeconds(info));
    const float since = static_cast<float>(std::chrono::duration<double>(Now() - lastTimeChecked).count());
    // Reads zero between the end of a period and the Update that grants the life.
    return std::chrono::duration<float>(std::max(period - since, 0.0f));
}

} // namespace game
