// Tweens: moves, jumps, scales and rotations of objects over time, eased,
// looped, grouped in sequences. They start playing when they are made and
// capture their start value at their first step. A tween whose object is
// removed stops silently (it counts as killed; awaiting it returns).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "coro.h"
#include "geometry.h"

namespace eng {

class GameObject;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic
};
constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease e, float t);

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    // loops: -1 forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }

    bool IsComplete() const { return complete_; }
    bool IsKilled() const { return killed_; }
    void Kill() { killed_ = true; }
    virtual float Duration() const { return duration_; }  // one loop
    float Elapsed() const { return elapsed_; }

    // Advances by dt seconds (used by the manager and by sequences).
    void Advance(float dt);

protected:
    // Sets the target to its state at eased fraction e of one loop.
    virtual void Apply(float e) = 0;
    virtual void Capture() {}
    virtual bool TargetGone() const { return false; }
    virtual void GotoRaw(float t);  // t in [0, duration], unloop'd; applies ease

    float duration_ = 0;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float elapsed_ = 0;
    bool captured_ = false, complete_ = false, killed_ = false, nested_ = false;
    std::function<void()> onComplete_;
    friend class Sequence;
    friend class TweenManager;
};

using TweenRef = std::shared_ptr<Tween>;

// A list of steps; each step is a group of tweens running together.
class Sequence : public Tween {
public:
    Sequence& Append(const TweenRef& t);  // a new step after the last one
    Sequence& Join(const TweenRef& t);    // runs with the last step
    Sequence& AppendInterval(float seconds);
    bool Empty() const { return items_.empty(); }
    float Duration() const override;

protected:
    void Apply(float) override {}
    void GotoRaw(float t) override;

private:
    struct Item {
        TweenRef t;
        float start;
        bool begun = false, finished = false;
    };
    void Add(const TweenRef& t, float start);
    std::vector<Item> items_;
    float lastStepStart_ = 0, end_ = 0;
    size_t open_ = 0;      // the items before it have finished
    bool inOrder_ = true;  // no item starts before the one listed ahead of it
};

struct TweenAwaiter {
    TweenRef tween;
    bool await_ready() const noexcept;
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() const noexcept {}
};
inline TweenAwaiter operator co_await(const TweenRef& t) { return {t}; }

// Owns the playing tweens of a scene. The factories below make a tween,
// register it as playing and return it.
class TweenManager {
public:
    void Step(float dt);
    void KillAll();
    size_t Count() const;

    TweenRef Add(TweenRef t);
    void Remove(const Tween* t);  // when it joins a sequence

private:
    std::vector<TweenRef> playing_;
    size_t walked_ = 0;                  // during a step: how many it advances
    bool killedWalked_ = false;          // during a step: KillAll dropped those
    std::vector<const Tween*> removed_;  // during a step: removed among those
};

// Factories (each plays at once on the object's scene's manager).
TweenRef Move(GameObject& o, Vec3 to, float seconds);  // world position
TweenRef MoveLocal(GameObject& o, Vec3 to, float seconds);
TweenRef MoveBy(GameObject& o, Vec3 delta, float seconds);  // relative to where it starts
TweenRef Jump(GameObject& o, Vec3 to, float height, int jumps, float seconds);
TweenRef ScaleTo(GameObject& o, Vec3 to, float seconds);  // local scale
TweenRef ScaleTo(GameObject& o, float uniform, float seconds);
TweenRef ScaleX(GameObject& o, float to, float seconds);
TweenRef ScaleY(GameObject& o, float to, float seconds);
TweenRef RotateTo(GameObject& o, float worldZDegrees, float seconds);  // the shortest way
std::shared_ptr<Sequence> MakeSequence(GameObject& o);
// Calls f(eased fraction) each step; for values that are not transforms.
TweenRef Custom(GameObject& o, float seconds, const std::function<void(float)>& f);

// Settings of the tweening library. They change nothing else.
struct TweenSettings {
    bool recycle = false;
    bool safeMode = true;
    int logLevel = 1;
};
void InitTweens(TweenSettings s = {});

}  // namespace eng
