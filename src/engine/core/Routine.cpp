/*
 * Writes what a suspending coroutine waits for into its promise, where the runner later tests it
 * to decide when to resume. The promise's runner must be set before the first wait, since the
 * frame count and stamp are read from it.
 */
#include "engine/core/Routine.hpp"

#include "engine/core/RoutineRunner.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {
void BeginWait(Routine::CoroutineHandle _handle, RoutineWait::Kind _kind) {
    Routine::promise_type& promise = _handle.promise();
    // Replacing the whole record also drops the previous wait's condition and whatever it
    // captured.
    promise.wait = RoutineWait{};
    promise.wait.kind = _kind;
    promise.wait.setInFrame = promise.runner->GetTime().frameCount;
    promise.wait.stamp = promise.runner->GetStamp();
}
} // namespace

void WaitForSeconds::await_suspend(Routine::CoroutineHandle _handle) const {
    BeginWait(_handle, RoutineWait::Kind::Seconds);
    _handle.promise().wait.resumeAt = _handle.promise().runner->GetTime().time + static_cast<double>(seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::CoroutineHandle _handle) const {
    BeginWait(_handle, RoutineWait::Kind::EndOfFrame);
}

void WaitForNextFrame::await_suspend(Routine::CoroutineHandle _handle) const {
    BeginWait(_handle, RoutineWait::Kind::NextFrame);
}

void WaitUntil::await_suspend(Routine::CoroutineHandle _handle) {
    BeginWait(_handle, RoutineWait::Kind::Until);
    _handle.promise().wait.condition = std::move(condition);
}

bool Routine::ChildAwaiter::await_suspend(Routine::CoroutineHandle _handle) {
    RoutineRunner& runner = *_handle.promise().runner;
    RoutineHandle started = runner.StartChild(_handle.promise().id, std::move(child));
    // An empty child routine yields a null handle, which counts as not running too, so the caller
    // goes on without suspending.
    if (!runner.IsRunning(started)) {
        return false; // finished in its first step: carry on at once
    }
    BeginWait(_handle, RoutineWait::Kind::Child);
    _handle.promise().wait.child = started.id;
    return true;
}

} // namespace engine
