#include "routine.h"

#include <algorithm>

#include "object.h"
#include "tween.h"

namespace eng {

namespace {
RoutineState& StateOf(co::coroutine_handle<> h) {
    auto typed = co::coroutine_handle<Routine::promise_type>::from_address(h.address());
    return *typed.promise().state;
}
}  // namespace

Routine::~Routine() {
    // A routine that was made but never started still owns its frame.
    if (state_ && state_->handle && !state_->scheduler) {
        auto h = state_->handle;
        state_->handle = nullptr;
        h.destroy();
    }
}

void Routine::promise_type::Final::await_suspend(co::coroutine_handle<>) noexcept { st->scheduler->Finish(*st); }

void NextFrame::await_suspend(co::coroutine_handle<> h) {
    RoutineState& s = StateOf(h);
    s.wait = RoutineState::Wait::NextFrame;
    s.waitFrame = s.scheduler->frame();
}

void Seconds::await_suspend(co::coroutine_handle<> h) {
    RoutineState& s = StateOf(h);
    s.wait = RoutineState::Wait::Seconds;
    s.waitFrame = s.scheduler->frame();
    s.wakeTime = s.scheduler->time() + seconds;
}

void RoutineAwaiter::await_suspend(co::coroutine_handle<> h) {
    RoutineState& s = StateOf(h);
    s.wait = RoutineState::Wait::Routine;
    s.child = child;
    // The waiter list holds weak references: a removed waiter is skipped.
    auto self = co::coroutine_handle<Routine::promise_type>::from_address(h.address()).promise().state;
    child->waiters.push_back(self);
}

void TweenAwaiter::await_suspend(co::coroutine_handle<> h) {
    RoutineState& s = StateOf(h);
    s.wait = RoutineState::Wait::Tween;
    s.tween = tween;
}

Scheduler::~Scheduler() { StopAll(); }

RoutineHandle Scheduler::Start(Routine r, Component* owner) {
    auto s = r.Release();
    if (!s) return s;
    s->owner = owner;
    s->scheduler = this;
    if (owner) ++owner->routines_;
    live_.push_back(s);
    Resume(s);
    return s;
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || !s->handle) return;
    s->wait = RoutineState::Wait::None;
    s->child.reset();
    s->tween.reset();
    s->handle.resume();
}

void Scheduler::Finish(RoutineState& s) {
    s.done = true;
    if (s.owner) --s.owner->routines_;
    for (auto& w : s.waiters)
        if (auto sp = w.lock(); sp && !sp->done && sp->wait == RoutineState::Wait::Routine && sp->child.get() == &s)
            ready_.push_back(sp);
    s.waiters.clear();
    auto h = s.handle;
    s.handle = nullptr;
    // Destroying the frame here is allowed: nothing in it runs after this.
    // The state itself stays alive through live_ and any handle.
    h.destroy();
}

void Scheduler::Tick(long long frame, double time) {
    frame_ = frame;
    time_ = time;
    auto due = [&](const RoutineState& s) {
        switch (s.wait) {
            case RoutineState::Wait::NextFrame: return frame > s.waitFrame;
            case RoutineState::Wait::Seconds: return frame > s.waitFrame && time >= s.wakeTime - 1e-6;
            case RoutineState::Wait::Tween: {
                auto t = s.tween.lock();
                return !t || t->IsComplete() || t->IsKilled();
            }
            case RoutineState::Wait::Routine: return !s.child || s.child->done;
            case RoutineState::Wait::None: return false;
        }
        return false;
    };
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        // Held while it runs (it may start routines, which grow live_); most are not due.
        if (const RoutineState& state = *live_[i]; !state.done && due(state)) {
            auto s = live_[i];
            Resume(s);
        }
        // Routines that a completion made ready resume right away, from here.
        while (!ready_.empty()) {
            auto r = ready_.front();
            ready_.erase(ready_.begin());
            if (!r->done && due(*r)) Resume(r);
        }
    }
    while (!ready_.empty()) {
        auto r = ready_.front();
        ready_.erase(ready_.begin());
        if (!r->done && due(*r)) Resume(r);
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](auto& s) { return s->done; }), live_.end());
}

void Scheduler::StopOwner(Component* owner) {
    // Most components that go own no routine: the list is not walked for them.
    if (owner && owner->routines_ == 0) return;
    for (auto& s : live_) {
        if (s->owner != owner || s->done) continue;
        if (owner) --owner->routines_;
        s->owner = nullptr;
        auto h = s->handle;
        s->handle = nullptr;
        s->done = true;
        for (auto& w : s->waiters)
            if (auto sp = w.lock(); sp && !sp->done) ready_.push_back(sp);
        s->waiters.clear();
        if (h) h.destroy();
    }
}

void Scheduler::StopAll() {
    for (auto& s : live_) {
        if (s->done) continue;
        auto h = s->handle;
        s->handle = nullptr;
        s->done = true;
        if (h) h.destroy();
    }
    live_.clear();
    ready_.clear();
}

}  // namespace eng
