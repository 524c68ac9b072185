// Pointer and touch input for one frame. Backends and scripts push raw
// events; BeginFrame turns them into this frame's touches and the primary
// press. Positions are screen pixels, origin bottom left, y up.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "geometry.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;   // since its last update
    float deltaTime = 0;  // since its last update
};

class Input {
public:
    // Raw events (finger 0 is also the primary pointer, e.g. the mouse).
    void Down(int finger, Vec2 px);
    void Move(int finger, Vec2 px);
    void Up(int finger, Vec2 px);
    void Cancel(int finger);
    // A tap: down now, up on the next frame.
    void Tap(Vec2 px);
    // A swipe from a to b over `frames` frames.
    void Swipe(Vec2 a, Vec2 b, int frames = 6);

    // The back key (Escape on a desktop, the phone's back gesture): seen by
    // the frame after it came. A handler that acts on it calls UseBack, so a
    // front end can tell whether anything in the game wanted it.
    void Back() { backPending_ = true; }
    bool backThisFrame() const { return back_; }
    void UseBack() { backUsed_ = true; }
    bool backUsed() const { return backUsed_; }
    // The full-screen key (F11): a window front end takes the request and
    // switches; without a window nothing takes it.
    void ToggleFullscreen() { fullscreenPending_ = true; }
    bool TakeFullscreenToggle() { return std::exchange(fullscreenPending_, false); }

    void BeginFrame(double time);

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    bool held() const { return held_; }
    Vec2 pointer() const { return pointer_; }
    // Live devices merge several moves of a finger into one frame; scripts
    // keep one move per frame.
    bool coalesceMoves = false;
    bool Idle() const { return queue_.empty() && touches_.empty(); }

private:
    // Scripted events (taps and swipes of tests and the built-in player) keep
    // one move per frame even on a live device.
    struct Event {
        enum Kind { Down, Move, Up, Cancel } kind;
        int finger;
        Vec2 px;
        bool scripted = false;
    };
    struct Live {
        int finger;
        Vec2 pos;
        double lastTime;
        TouchPhase phase;
        Vec2 delta;
        float dt;
        bool ended;
    };
    // Turns the queued events into this frame's changes of the live touches.
    void TakeEvents(double time);
    std::deque<Event> queue_;
    std::vector<Live> live_;
    std::vector<Touch> touches_;
    bool pressed_ = false, released_ = false, held_ = false;
    Vec2 pointer_;
    int primary_ = -1;
    bool backPending_ = false, back_ = false, backUsed_ = false;
    bool fullscreenPending_ = false;
};

}  // namespace eng
