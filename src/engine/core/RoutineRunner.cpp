/*
 * Keeps started coroutines in a list and resumes those whose recorded wait has come due. Launch
 * runs the first step at once; later steps come from two kinds of pass, one for ordinary waits and
 * one for end-of-frame waits. Stopping a routine only marks its entry, and Collect later destroys
 * the ended ones. While the busy counter is above zero Collect does nothing, so entries stay in
 * place during a walk or a running step.
 */
#include "engine/core/RoutineRunner.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

namespace engine {

RoutineRunner::~RoutineRunner() {
    // Coroutine handles do not free their frames on destruction, so each frame is destroyed by
    // hand.
    for (auto& entry : entries) {
        if (entry->coroutine) {
            entry->coroutine.destroy();
        }
    }
}

RoutineHandle RoutineRunner::Start(Component& _owner, Routine _routine) {
    return Launch(Ref<Component>(_owner), std::move(_routine));
}

RoutineHandle RoutineRunner::StartChild(std::uint64_t _parentId, Routine _routine) {
    Entry* parent = FindEntry(_parentId);
    // Without a parent entry the child has no owner: it still runs its first step, then counts as
    // ended.
    return Launch(parent ? parent->owner : Ref<Component>(), std::move(_routine));
}

RoutineHandle RoutineRunner::Launch(Ref<Component> _owner, Routine _routine) {
    if (!_routine.IsValid()) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->owner = _owner;
    entry->coroutine = _routine.Release();
    // Both must be set before the first resume, because the waits read them from the promise.
    entry->coroutine.promise().runner = this;
    entry->coroutine.promise().id = entry->id;
    Entry& started = *entry;
    entries.push_back(std::move(entry));
    // The first step runs inside the call that starts the routine.
    Resume(started);
    // The id is copied before Collect, which may free the entry if its first step finished it.
    RoutineHandle handle{started.id};
    Collect();
    return handle;
}

void RoutineRunner::Stop(RoutineHandle _handle) {
    if (Entry* entry = FindEntry(_handle.id)) {
        entry->stopped = true;
    }
    Collect();
}

void RoutineRunner::StopAll(const Component& _owner) {
    Handle owner = _owner.GetHandle();
    for (auto& entry : entries) {
        if (entry->owner.GetHandle() == owner) {
            entry->stopped = true;
        }
    }
    Collect();
}

bool RoutineRunner::IsRunning(RoutineHandle _handle) const {
    const Entry* entry = FindEntry(_handle.id);
    // A routine whose owner was deleted counts as ended at once, even before its entry is
    // collected.
    return entry && !entry->stopped && !entry->finished && entry->owner;
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
        return !entry->stopped && !entry->finished && entry->owner;
    }));
}

RoutineRunner::Entry* RoutineRunner::FindEntry(std::uint64_t _id) const {
    if (_id == 0) {
        return nullptr;
    }
    for (const auto& entry : entries) {
        if (entry->id == _id) {
            return entry.get();
        }
    }
    return nullptr;
}

bool RoutineRunner::IsDue(const Entry& _entry, bool _endOfFrame) const {
    // Resuming a coroutine that is already running is undefined behaviour, so a running entry is
    // passed over.
    if (_entry.stopped || _entry.finished || _entry.running || !_entry.owner) {
        return false;
    }
    const RoutineWait& wait = _entry.coroutine.promise().wait;
    // A wait begun during pass 7 carries stamp 7 and is first tested in pass 8. An end-of-frame
    // wait begun in the end-of-frame pass therefore holds until the next such pass.
    if (wait.stamp >= stamp) {
        return false; // began during this very step
    }
    if (_endOfFrame) {
        return wait.kind == RoutineWait::Kind::EndOfFrame;
    }
    // A next-frame wait begun by an Update in frame 12 is skipped by that frame's pass and resumes
    // in frame 13.
    if (wait.setInFrame >= time.frameCount) {
        return false; // only the frames after the one that began the wait
    }
    switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::Seconds:
        // Game time is a sum of steps and may land just below the due time through rounding; the
        // tolerance accepts that.
        return time.time >= wait.resumeAt - Time::kTolerance;
    case RoutineWait::Kind::Until:
        // An empty condition counts as met.
        return !wait.condition || wait.condition();
    case RoutineWait::Kind::Child:
        return !IsRunning(RoutineHandle{wait.child});
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::EndOfFrame:
        return false;
    }
    return false;
}

void RoutineRunner::Resume(Entry& _entry) {
    _entry.running = true;
    // A count rather than a flag, since a routine may start another and resumes then nest.
    ++busy;
    _entry.coroutine.resume();
    --busy;
    _entry.running = false;
    if (_entry.coroutine.done()) {
        _entry.finished = true;
        if (std::exception_ptr failure = _entry.coroutine.promise().failure) {
            _entry.coroutine.promise().failure = nullptr;
            std::rethrow_exception(failure);
        }
    }
}

void RoutineRunner::ResumeDue(bool _endOfFrame) {
    ++stamp;
    ++busy;
    // Routines started during this step are appended and wait for a later one.
    const std::size_t count = entries.size();
    for (std::size_t index = 0; index < count; ++index) {
        // Resume may append entries and move the list's storage, so the reference is to the entry
        // on the heap, not to the list element.
        Entry& entry = *entries[index];
        if (IsDue(entry, _endOfFrame)) {
            Resume(entry);
        }
    }
    --busy;
    Collect();
}

void RoutineRunner::ResumeWaiting() {
    ResumeDue(false);
}

void RoutineRunner::ResumeEndOfFrame() {
    ResumeDue(true);
}

void RoutineRunner::DropDeadOwners() {
    for (auto& entry : entries) {
        if (!entry->owner) {
            entry->stopped = true;
        }
    }
    Collect();
}

void RoutineRunner::Collect() {
    if (busy > 0) {
        return;
    }
    const auto isEnded = [](const std::unique_ptr<Entry>& _entry) {
        return (_entry->stopped || _entry->finished || !_entry->owner) && !_entry->running;
    };
    // Most calls find nothing to collect: leave the list untouched then.
    auto firstEnded = std::find_if(entries.begin(), entries.end(), isEnded);
    if (firstEnded == entries.end()) {
        return;
    }
    ended.clear();
    auto kept = firstEnded;
    // Compacts in place and keeps the order, so the remaining routines still resume in the order
    // they were started.
    for (auto it = firstEnded; it != entries.end(); ++it) {
        if (isEnded(*it)) {
            ended.push_back(std::move(*it));
        } else {
            *kept++ = std::move(*it);
        }
    }
    entries.erase(kept, entries.end());
    // Frames are destroyed after the list is settled: their locals' destructors
    // may start or stop routines (busy keeps them from collecting meanwhile).
    ++busy;
    // Routines stopped by these destructors stay in the list until a later Collect.
    for (auto& entry : ended) {
        if (entry->coroutine) {
            entry->coroutine.destroy();
            entry->coroutine = {};
        }
    }
    --busy;
    ended.clear();
}

} // namespace engine
