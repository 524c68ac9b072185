// Waiting routines: C++20 coroutines owned by a component.
//
//   Routine Blink() { sprite->visible = false; co_await Seconds(0.5f); ... }
//   StartRoutine(Blink());            // runs at once up to its first wait
//   co_await StartRoutine(Other());   // waits until Other ends
//   co_await tween;                   // waits until the tween completes
//   co_await NextFrame();
//
// Resumption always comes from the scheduler's loop, so a routine that waits
// for a routine that waits for a routine ... never deepens the native stack
// when the chain unwinds.
#pragma once

#include <memory>
#include <vector>

#include "coro.h"

namespace eng {

class Component;
class Scheduler;
class Tween;

struct RoutineState {
    co::coroutine_handle<> handle;
    Component* owner = nullptr;
    Scheduler* scheduler = nullptr;
    bool done = false;

    enum class Wait { None, NextFrame, Seconds, Tween, Routine } wait = Wait::None;
    long long waitFrame = 0;
    double wakeTime = 0;
    std::weak_ptr<Tween> tween;
    std::shared_ptr<RoutineState> child;
    std::vector<std::weak_ptr<RoutineState>> waiters;
};

using RoutineHandle = std::shared_ptr<RoutineState>;

// Return type of every waiting routine. Created suspended; StartRoutine runs it.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() {
            state->handle = co::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<>) noexcept;
            void await_resume() noexcept {}
            RoutineState* st;
        };
        Final final_suspend() noexcept { return Final{state.get()}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine(Routine&& o) noexcept : state_(std::move(o.state_)) {}
    Routine(const Routine&) = delete;
    ~Routine();
    std::shared_ptr<RoutineState> Release() { return std::move(state_); }

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// Awaitables -------------------------------------------------------------

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// co_await on a handle returned by StartRoutine.
struct RoutineAwaiter {
    RoutineHandle child;
    bool await_ready() const noexcept { return !child || child->done; }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(const RoutineHandle& h) { return {h}; }

// Runs routines. One per engine; routines resume in the order they started.
class Scheduler {
public:
    ~Scheduler();
    RoutineHandle Start(Routine r, Component* owner);
    // Resumes every routine whose wait is over. `frame` and `time` are the
    // current frame number and game time.
    void Tick(long long frame, double time);
    // Ends every routine of `owner` (its object is being removed).
    void StopOwner(Component* owner);
    void StopAll();
    size_t Count() const {
        size_t n = 0;
        for (auto& s : live_) n += !s->done;
        return n;
    }

    // The clock that waits read; the engine sets it at the start of a frame.
    void SetClock(long long frame, double time) { frame_ = frame, time_ = time; }
    long long frame() const { return frame_; }
    double time() const { return time_; }
    void MakeReady(const std::shared_ptr<RoutineState>& s) { ready_.push_back(s); }

private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(RoutineState& s);
    std::vector<std::shared_ptr<RoutineState>> live_;
    std::vector<std::shared_ptr<RoutineState>> ready_;
    long long frame_ = 0;
    double time_ = 0;
    friend struct Routine::promise_type::Final;
};

}  // namespace eng
