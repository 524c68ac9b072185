/*
 * Moves values of game objects over time along easing curves. TweenManager::Step drives the tweens
 * that stand alone: Advance takes the start state once, turns elapsed time into a place within one
 * cycle, and GotoRaw eases that place and passes the fraction to Apply. A Sequence replaces
 * GotoRaw and instead runs its steps through their own Advance. The factory functions at the end
 * register a tween with the scene's manager as they create it; putting it into a sequence marks it
 * nested_, and from then on the manager leaves it to the sequence.
 */
#include "tween.h"

#include <algorithm>
#include <cmath>

#include "object.h"

namespace eng {

// Maps a time fraction to an eased fraction. The input is clamped, the result is not: OutBack at
// 0.5 gives about 1.088 and InBack about -0.088, so code that takes the result must cope with
// values outside 0 to 1.
float Evaluate(Ease e, float t) {
    t = Clamp01(t);
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.f;
    constexpr float pi = 3.14159265358979f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                // Shifts t so that 0 is the lowest point of this arc; the added constant is the
                // height there. For t = 0.5 the shift gives about -0.045 and the result is 0.7656.
                // Neighbouring arcs meet at 1, so the curve has no jump.
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            // The formula misses the goal slightly at the end: for t = 1 it gives about 1.0005.
            // Returning both ends as they are makes the tween land exactly.
            if (t == 0 || t == 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
        }
    }
    return t;
}

void InitTweens(TweenSettings) {}

// Tween -------------------------------------------------------------------

void Tween::GotoRaw(float t) {
    // With no duration there is nothing to divide by, and the tween goes straight to the end of
    // its curve.
    float d = Duration();
    Apply(Evaluate(ease_, d > 0 ? t / d : 1.f));
}

void Tween::Advance(float dt) {
    if (complete_ || killed_) return;
    // Tested before Capture and Apply, so neither starts on a target that has gone. The tween ends
    // as killed, and onComplete_ is not called.
    if (TargetGone()) {
        killed_ = true;
        return;
    }
    // The start state is read on the first advance, not at creation, so a tween starts from
    // wherever its object is by then.
    if (!captured_) {
        Capture();
        captured_ = true;
    }
    elapsed_ += dt;
    float d = Duration();
    if (d <= 0) {
        // Completes on the first advance whatever loops_ says; a cycle of no length could not be
        // divided into below.
        GotoRaw(0);
        complete_ = true;
    } else if (loops_ >= 1 && elapsed_ >= d * loops_ - 1e-6f) {
        // An even number of yoyo passes ends back at the start: loops_ = 2 finishes at 0, loops_ =
        // 3 at d. With loops_ below 1 this branch is never taken and the tween repeats without
        // end.
        bool backwards = loopType_ == LoopType::Yoyo && (loops_ - 1) % 2 == 1;
        GotoRaw(backwards ? 0 : d);
        complete_ = true;
    } else {
        // With d = 2 and elapsed_ = 2.5, cycle is 1 and t is 0.5; a yoyo runs odd cycles in
        // reverse, so t becomes 1.5.
        float cycle = std::floor(elapsed_ / d);
        float t = elapsed_ - cycle * d;
        if (loopType_ == LoopType::Yoyo && static_cast<long long>(cycle) % 2 == 1) t = d - t;
        GotoRaw(t);
    }
    // Runs last, when the final state is applied and complete_ is set, so the callback sees a
    // finished tween.
    if (complete_ && onComplete_) onComplete_();
}

// Sequence ----------------------------------------------------------------

namespace {
// The time a step takes up in a sequence. An endless tween (loops_ below 1) counts as a single
// cycle, or the steps after it would have no start time.
float Total(const Tween& t, int loops) { return t.Duration() * std::max(loops, 1); }
}  // namespace

void Sequence::Add(const TweenRef& t, float start) {
    t->nested_ = true;
    // Stays true only while starts never decrease, which is what lets GotoRaw stop early. A
    // negative interval can break it: after steps at 0 and 0.5 ending at 1, an interval of -0.8
    // puts the next step at 0.2.
    inOrder_ = inOrder_ && (items_.empty() || items_.back().start <= start);
    items_.push_back({t, start});
}

Sequence& Sequence::Append(const TweenRef& t) {
    // Remembered before end_ moves on, so that a following Join starts together with this step.
    // The length is read now: loops changed on t later do not shift the steps after it.
    lastStepStart_ = end_;
    Add(t, end_);
    end_ = end_ + Total(*t, t->loops_);
    return *this;
}

Sequence& Sequence::Join(const TweenRef& t) {
    Add(t, lastStepStart_);
    // The longest of the parallel steps decides where the next Append starts: a 1 s step joined by
    // a 3 s one puts it 3 s after their common start.
    end_ = std::max(end_, lastStepStart_ + Total(*t, t->loops_));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A Join after an interval starts where the interval starts, not where it ends.
    lastStepStart_ = end_;
    end_ += seconds;
    return *this;
}

float Sequence::Duration() const { return end_; }

void Sequence::GotoRaw(float t) {
    // A finished step stays finished, and steps are (nearly always) listed in
    // the order they start: the walk begins at the first one still open and,
    // in that order, ends at the first that t has not reached.
    while (open_ < items_.size() && items_[open_].finished) ++open_;
    for (size_t i = open_; i < items_.size(); ++i) {
        Item& it = items_[i];
        if (t < it.start) {
            if (inOrder_) break;
            continue;
        }
        if (it.finished) continue;
        // A step without a target is passed over and the rest still runs. Its time slot remains,
        // since end_ does not change.
        if (it.t->IsKilled() || it.t->TargetGone()) {
            it.finished = true;
            continue;
        }
        // Captured only when the step's start is reached, so it begins from where earlier steps
        // left the object. Setting captured_ keeps Advance from taking the start state again.
        if (!it.begun) {
            it.t->Capture();
            it.t->captured_ = true;
            it.begun = true;
        }
        float total = Total(*it.t, it.t->loops_);
        // Time past the step's end is cut off: a 1 s step starting at 2 gets local = 1 when t is
        // 5, and so lands on its end state even after a long frame.
        float local = std::min(t - it.start, total);
        // The step is replayed from zero to its local time instead of being moved on by a
        // difference, so its state follows from t alone. complete_ must be cleared, or Advance
        // would return at once.
        it.t->elapsed_ = 0;
        it.t->complete_ = false;
        it.t->Advance(local);
        if (local >= total - 1e-6f) {
            it.finished = true;
            // Needed for an endless step, which Advance itself does not complete.
            it.t->complete_ = true;
        }
    }
}

bool TweenAwaiter::await_ready() const noexcept {
    // Nothing left to wait for, so the routine goes on without suspending. Once suspended it holds
    // the tween only weakly, and Scheduler::Tick also takes an expired tween as the end of the
    // wait.
    if (!tween || tween->IsComplete() || tween->IsKilled()) return true;
    if (auto* s = dynamic_cast<Sequence*>(tween.get()); s && s->Empty()) return true;
    return false;
}

// Manager -------------------------------------------------------------------

TweenRef TweenManager::Add(TweenRef t) {
    playing_.push_back(t);
    return t;
}

// While a step runs, the first `walked_` tweens of the list are the ones it
// advances: they keep their places (and stay alive) until it ends, and what
// leaves among them leaves then. Tweens added meanwhile wait for the next step.

void TweenManager::Remove(const Tween* t) {
    auto gone = [&](const TweenRef& p) { return p.get() == t; };
    // Outside a step walked_ is 0, so the whole list counts as added and the tween is erased at
    // once. During a step, one among the walked is only noted, and noted once, because Count
    // subtracts the size of removed_.
    auto added = playing_.begin() + static_cast<std::ptrdiff_t>(walked_);
    if (!killedWalked_ && std::any_of(playing_.begin(), added, gone) &&
        std::find(removed_.begin(), removed_.end(), t) == removed_.end())
        removed_.push_back(t);
    playing_.erase(std::remove_if(added, playing_.end(), gone), playing_.end());
}

void TweenManager::KillAll() {
    // Erasing walked tweens here would pull them from under the loop in Step, so they are only
    // flagged. Tweens added after this call survive the step.
    if (walked_ > 0) killedWalked_ = true;
    playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(walked_), playing_.end());
}

size_t TweenManager::Count() const {
    // With 5 walked, 2 of them removed and 1 added since, the count is 3 + 1 = 4.
    size_t walked = killedWalked_ ? 0 : walked_ - removed_.size();
    return walked + (playing_.size() - walked_);
}

void TweenManager::Step(float dt) {
    walked_ = playing_.size();
    for (size_t i = 0; i < walked_; ++i) {
        // Callbacks may add tweens and so reallocate playing_. That is why the loop goes by index
        // and keeps a pointer to the tween, not a reference to its list entry.
        Tween* t = playing_[i].get();
        if (!t->nested_) t->Advance(dt);
    }
    if (killedWalked_) {
        playing_.erase(playing_.begin(), playing_.begin() + static_cast<std::ptrdiff_t>(walked_));
    } else {
        // Emptied slots keep their places until the erase below. Only the walked part is searched,
        // so a tween removed and added again during the step keeps its new entry.
        for (size_t i = 0; i < walked_ && !removed_.empty(); ++i)
            if (std::find(removed_.begin(), removed_.end(), playing_[i].get()) != removed_.end()) playing_[i].reset();
    }
    // Nested tweens leave the list here too; their sequence holds its own reference to them.
    auto left = [](const TweenRef& t) { return !t || t->nested_ || t->IsComplete() || t->IsKilled(); };
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), left), playing_.end());
    walked_ = 0;
    killedWalked_ = false;
    removed_.clear();
}

// Object tweens -------------------------------------------------------------

namespace {

// A tween of one object. Objects are freed only at the end of a frame, so
// while the weak reference has not expired the object is there.
class ObjectTween : public Tween {
public:
    ObjectTween(GameObject& o, float seconds) : obj_(o.weak()), raw_(&o) { duration_ = seconds; }

protected:
    // The order matters: raw_ may be read only once obj_ is known not to have expired.
    bool TargetGone() const override { return obj_.expired() || raw_->IsDestroyed(); }
    // The object while it is there (removed this frame or not).
    GameObject* There() const { return obj_.expired() ? nullptr : raw_; }
    // The object while it is there and not removed.
    GameObject* Live() const { return TargetGone() ? nullptr : raw_; }

private:
    std::weak_ptr<GameObject> obj_;
    GameObject* raw_;
};

// Any change, through two functions: one that takes the start state and
// one that sets the state at an eased fraction.
class FunctionTween final : public ObjectTween {
public:
    FunctionTween(GameObject& o, float seconds, std::function<void(GameObject&)> capture,
                  std::function<void(GameObject&, float)> apply)
        : ObjectTween(o, seconds), capture_(std::move(capture)), apply_(std::move(apply)) {}

protected:
    void Capture() override {
        // The capture function may be empty, as it is for Custom, which has no start state to
        // take.
        if (GameObject* o = There(); o && capture_) capture_(*o);
    }
    void Apply(float e) override {
        if (GameObject* o = Live()) apply_(*o, e);
    }

private:
    std::function<void(GameObject&)> capture_;
    std::function<void(GameObject&, float)> apply_;
};

// A point of the object (where it stands or how it is scaled) moved in a
// straight line from where it starts to a goal.
class VecTween final : public ObjectTween {
public:
    enum class Channel { Position, LocalPosition, LocalScale, ScaleX, ScaleY };
    enum class Goal { To, By };
    VecTween(GameObject& o, float seconds, Channel channel, Goal goal, Vec3 value)
        : ObjectTween(o, seconds), channel_(channel), goal_(goal), value_(value) {}

protected:
    void Capture() override {
        GameObject* o = There();
        if (!o) return;
        switch (channel_) {
            case Channel::Position: from_ = o->position(); break;
            case Channel::LocalPosition: from_ = o->localPosition; break;
            case Channel::LocalScale:
            case Channel::ScaleX:
            case Channel::ScaleY: from_ = o->localScale; break;
        }
        // The goal is fixed at capture time, so consecutive MoveBy steps add up: from x = 1, two
        // steps by 2 end at 3 and then 5. The single-axis scales take only their own component of
        // value_.
        if (goal_ == Goal::By) to_ = from_ + value_;
        else if (channel_ == Channel::ScaleX) to_ = {value_.x, from_.y, from_.z};
        else if (channel_ == Channel::ScaleY) to_ = {from_.x, value_.y, from_.z};
        else to_ = value_;
    }
    void Apply(float e) override {
        GameObject* o = Live();
        if (!o) return;
        const Vec3 v = Lerp(from_, to_, e);
        switch (channel_) {
            case Channel::Position: o->SetPosition(v); break;
            case Channel::LocalPosition: o->localPosition = v; break;
            case Channel::LocalScale: o->localScale = v; break;
            // Writes one axis only, so a ScaleX and a ScaleY can run on the same object together
            // without undoing each other.
            case Channel::ScaleX: o->localScale.x = v.x; break;
            case Channel::ScaleY: o->localScale.y = v.y; break;
        }
    }

private:
    Channel channel_;
    Goal goal_;
    Vec3 value_, from_{}, to_{};
};

// Registered at creation, so a tween plays even if the caller drops the result. One meant for a
// sequence has to be added to it before the next Step, or it is advanced on its own first.
TweenRef Play(GameObject& o, TweenRef t) { return o.scene().tweens().Add(std::move(t)); }

TweenRef PlayVec(GameObject& o, float seconds, VecTween::Channel channel, VecTween::Goal goal, Vec3 value) {
    return Play(o, std::make_shared<VecTween>(o, seconds, channel, goal, value));
}

}  // namespace

TweenRef Move(GameObject& o, Vec3 to, float seconds) {
    return PlayVec(o, seconds, VecTween::Channel::Position, VecTween::Goal::To, to);
}

TweenRef MoveLocal(GameObject& o, Vec3 to, float seconds) {
    return PlayVec(o, seconds, VecTween::Channel::LocalPosition, VecTween::Goal::To, to);
}

TweenRef MoveBy(GameObject& o, Vec3 delta, float seconds) {
    return PlayVec(o, seconds, VecTween::Channel::Position, VecTween::Goal::By, delta);
}

TweenRef Jump(GameObject& o, Vec3 to, float height, int jumps, float seconds) {
    // Shared because the two functions each hold their own copy of the captures: what the first
    // stores must reach the second.
    auto from = std::make_shared<Vec3>();
    jumps = std::max(jumps, 1);
    return Play(o, std::make_shared<FunctionTween>(
                       o, seconds, [=](GameObject& g) { *from = g.position(); },
                       [=](GameObject& g, float e) {
                           Vec3 p = Lerp(*from, to, e);
                           // f is the fraction within the current hop, and 4f(1 - f) peaks at 1 in
                           // its middle. With 2 jumps, e = 0.25 gives f = 0.5, the full height.
                           float f = e * jumps - std::floor(e * jumps);
                           // An ease that overshoots 1 would otherwise begin another hop past the
                           // goal.
                           if (e >= 1.f) f = 0;
                           p.y += height * 4.f * f * (1.f - f);
                           g.SetPosition(p);
                       }));
}

TweenRef ScaleTo(GameObject& o, Vec3 to, float seconds) {
    return PlayVec(o, seconds, VecTween::Channel::LocalScale, VecTween::Goal::To, to);
}

TweenRef ScaleTo(GameObject& o, float uniform, float seconds) {
    return ScaleTo(o, Vec3{uniform, uniform, uniform}, seconds);
}

TweenRef ScaleX(GameObject& o, float to, float seconds) {
    // The zeros are placeholders: Capture takes the other two axes from the object's own scale.
    return PlayVec(o, seconds, VecTween::Channel::ScaleX, VecTween::Goal::To, Vec3{to, 0, 0});
}

TweenRef ScaleY(GameObject& o, float to, float seconds) {
    return PlayVec(o, seconds, VecTween::Channel::ScaleY, VecTween::Goal::To, Vec3{0, to, 0});
}

TweenRef RotateTo(GameObject& o, float worldZ, float seconds) {
    auto from = std::make_shared<float>(0.f);
    auto delta = std::make_shared<float>(0.f);
    return Play(o, std::make_shared<FunctionTween>(
                       o, seconds,
                       [=](GameObject& g) {
                           *from = g.rotationZ();
                           // Picks the shorter way round. From 10 to 350 the difference is 340,
                           // which becomes -20. The remainder is always less than a full turn, so
                           // one correction is enough.
                           float d = std::fmod(worldZ - *from, 360.f);
                           if (d > 180) d -= 360;
                           if (d < -180) d += 360;
                           *delta = d;
                       },
                       [=](GameObject& g, float e) { g.SetRotationZ(*from + *delta * e); }));
}

std::shared_ptr<Sequence> MakeSequence(GameObject& o) {
    // The object serves only to find the scene's manager. Add the steps before the next Step: an
    // empty sequence has length 0 and would complete there.
    auto s = std::make_shared<Sequence>();
    o.scene().tweens().Add(s);
    return s;
}

TweenRef Custom(GameObject& o, float seconds, const std::function<void(float)>& f) {
    // The object sets the lifetime: f gets the eased fraction only while o exists and has not been
    // removed.
    return Play(o, std::make_shared<FunctionTween>(o, seconds, nullptr, [f](GameObject&, float e) { f(e); }));
}

}  // namespace eng
