#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include <memory>
#include <vector>

namespace engine {

class Component;
struct Time;

// Owns every running routine of a scene and resumes them from the frame loop.
// A routine belongs to a component and ends with it. A routine that is stopped
// while it runs (it stops itself, or a call it makes stops it) is finished off
// once it next suspends, never destroyed under its own feet.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& _time) : time(_time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Component& _owner, Routine _routine);
    // Starts a routine owned by the same component as the routine _parentId.
    RoutineHandle StartChild(std::uint64_t _parentId, Routine _routine);
    void Stop(RoutineHandle _handle);
    void StopAll(const Component& _owner);
    bool IsRunning(RoutineHandle _handle) const;
    std::size_t Count() const;

    // Frame loop steps.
    void ResumeWaiting(); // seconds, next-frame, condition and child waits
    void ResumeEndOfFrame();
    void DropDeadOwners();

    const Time& GetTime() const { return time; }
    std::uint64_t GetStamp() const { return stamp; }

private:
    struct Entry {
        std::uint64_t id = 0;
        Ref<Component> owner;
        Routine::CoroutineHandle coroutine;
        bool stopped = false;
        bool running = false;
        bool finished = false;
    };

    Entry* FindEntry(std::uint64_t _id) const;
    RoutineHandle Launch(Ref<Component> _owner, Routine _routine);
    bool IsDue(const Entry& _entry, bool _endOfFrame) const;
    void Resume(Entry& _entry);
    void ResumeDue(bool _endOfFrame);
    void Collect();

    const Time& time;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<Entry>> ended; // Collect's working list, kept for its capacity
    std::uint64_t nextId = 1;
    std::uint64_t stamp = 0; // advanced at the start of every resume step
    int busy = 0;            // >0 while a step walks the entries or a routine runs
};

} // namespace engine
