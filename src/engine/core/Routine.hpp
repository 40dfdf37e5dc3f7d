#pragma once

#include "engine/core/CoroutineSupport.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineRunner;

// Identifies a started routine; 0 is no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// What a suspended routine waits for. The frame loop tests it once per frame.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Until, EndOfFrame, Child };
    Kind kind = Kind::None;
    double resumeAt = 0.0;               // game time, for Seconds
    std::function<bool()> condition;     // for Until
    std::uint64_t child = 0;             // for Child: the routine waited on
    std::int64_t setInFrame = 0;         // frame in which the wait began
    std::uint64_t stamp = 0;             // runner step in which the wait began
};

// A resumable routine: a C++20 coroutine returning Routine. Start it with
// Component::StartRoutine; inside, co_await one of the waits below.
class Routine {
public:
    struct promise_type {
        RoutineRunner* runner = nullptr;
        std::uint64_t id = 0;
        RoutineWait wait;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(CoroutineHandle _handle) : handle(_handle) {}
    Routine(Routine&& _other) noexcept : handle(std::exchange(_other.handle, {})) {}
    Routine& operator=(Routine&& _other) noexcept {
        if (this != &_other) {
            Reset();
            handle = std::exchange(_other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the runner.
    CoroutineHandle Release() { return std::exchange(handle, {}); }
    bool IsValid() const { return static_cast<bool>(handle); }

    // co_await of another routine runs it as a child: its first step at once,
    // and the caller resumes in the frame the child has finished.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    CoroutineHandle handle;
};

// Resumes in the first frame whose game time is at least the given seconds later.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle _handle) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after every other step but the
// destruction flush.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle _handle) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine step.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle _handle) const;
    void await_resume() const noexcept {}
};

// Tests the condition once per frame, from the next frame on, in game time or
// not: it keeps testing while the time scale is 0.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle _handle);
    void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
    Routine child;
    bool finishedAtOnce = false;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::CoroutineHandle _handle);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

} // namespace engine
