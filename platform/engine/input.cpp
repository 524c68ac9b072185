/*
 * Turns queued finger events into per-frame touch states and a single pointer. Down, Move, Up,
 * Cancel and the scripted gestures just append to the queue; nothing shows until BeginFrame runs,
 * which is meant to happen once per frame. It drops touches that ended, resets the others, lets
 * TakeEvents apply what the queue allows, then rebuilds the touch list and the pointer's pressed,
 * held and released flags from the live touches.
 */
#include "input.h"

#include <algorithm>

namespace eng {

void Input::Down(int f, Vec2 px) { queue_.push_back({Event::Down, f, px}); }
void Input::Move(int f, Vec2 px) { queue_.push_back({Event::Move, f, px}); }
void Input::Up(int f, Vec2 px) { queue_.push_back({Event::Up, f, px}); }
void Input::Cancel(int f) { queue_.push_back({Event::Cancel, f, {}}); }

// Both events are queued at once, yet the press and the release show in successive frames, since a
// finger changes phase once per frame.
void Input::Tap(Vec2 px) {
    queue_.push_back({Event::Down, 0, px, true});
    queue_.push_back({Event::Up, 0, px, true});
}

// With frames = 4, a swipe from x 0 to 100 moves to 25, 50, 75 and 100. Scripted moves are never
// merged, so the gesture spans frames + 2 calls of BeginFrame.
void Input::Swipe(Vec2 a, Vec2 b, int frames) {
    frames = std::max(frames, 1);
    queue_.push_back({Event::Down, 0, a, true});
    for (int i = 1; i <= frames; ++i)
        queue_.push_back({Event::Move, 0, a + (b - a) * (static_cast<float>(i) / frames), true});
    queue_.push_back({Event::Up, 0, b, true});
}

void Input::TakeEvents(double time) {
    // Each finger takes at most one change of phase per frame; the rest of
    // its events wait for the next frame, so no tap is ever lost.
    std::vector<int> changed;
    std::deque<Event> rest;
    while (!queue_.empty()) {
        Event e = queue_.front();
        queue_.pop_front();
        bool blocked = std::find(changed.begin(), changed.end(), e.finger) != changed.end();
        auto it = std::find_if(live_.begin(), live_.end(), [&](auto& l) { return l.finger == e.finger; });
        if (blocked) {
            // A move may follow a move in the same frame; anything else waits.
            if (coalesceMoves && !e.scripted && e.kind == Event::Move && it != live_.end() &&
                it->phase == TouchPhase::Moved &&
                std::none_of(rest.begin(), rest.end(), [&](auto& r) { return r.finger == e.finger; })) {
                // Deltas add up, so moves of 3 and 4 pixels in one frame report 7, measured from
                // the frame's starting position.
                it->delta = it->delta + (e.px - it->pos);
                it->pos = e.px;
                continue;
            }
            rest.push_back(e);
            continue;
        }
        switch (e.kind) {
            case Event::Down:
                // A finger that is already down can't begin again; its new Down waits until the
                // old touch has gone.
                if (it != live_.end()) {
                    rest.push_back(e);
                    continue;
                }
                live_.push_back({e.finger, e.px, time, TouchPhase::Began, {}, 0, false});
                break;
            case Event::Move:
                if (it == live_.end()) continue;
                it->delta = e.px - it->pos;
                it->pos = e.px;
                it->dt = static_cast<float>(time - it->lastTime);
                it->lastTime = time;
                it->phase = TouchPhase::Moved;
                break;
            case Event::Up:
            case Event::Cancel:
                if (it == live_.end()) continue;
                if (e.kind == Event::Up) {
                    it->delta = e.px - it->pos;
                    it->pos = e.px;
                }
                it->dt = static_cast<float>(time - it->lastTime);
                it->lastTime = time;
                it->phase = e.kind == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                // The touch stays listed for this frame so that its final phase can be seen; the
                // next BeginFrame removes it.
                it->ended = true;
                break;
        }
        changed.push_back(e.finger);
    }
    queue_ = std::move(rest);
}

void Input::BeginFrame(double time) {
    pressed_ = released_ = false;
    back_ = backPending_;
    backPending_ = backUsed_ = false;
    // Touches that ended last frame are gone now.
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](auto& l) { return l.ended; }), live_.end());
    for (auto& l : live_) {
        l.phase = TouchPhase::Stationary;
        l.delta = {};
    }
    // Most frames bring no event: then the queue stays as it is (an empty one).
    if (!queue_.empty()) TakeEvents(time);

    touches_.clear();
    for (auto& l : live_) touches_.push_back({l.finger, l.phase, l.pos, l.delta, l.dt});

    // The primary pointer is the first finger down while it lasts.
    auto prim = std::find_if(live_.begin(), live_.end(), [&](auto& l) { return l.finger == primary_; });
    if (prim == live_.end()) {
        primary_ = -1;
        auto began = std::find_if(live_.begin(), live_.end(), [](auto& l) { return l.phase == TouchPhase::Began; });
        // A finger becomes primary only if it lands with no other touch live. A second finger left
        // down after the primary lifts does not take over the pointer.
        if (began != live_.end() && live_.size() == 1) {
            primary_ = began->finger;
            prim = began;
        }
    }
    if (prim != live_.end()) {
        pointer_ = prim->pos;
        pressed_ = prim->phase == TouchPhase::Began;
        // A cancelled touch counts as a release too, so held_ can't stay set.
        released_ = prim->phase == TouchPhase::Ended || prim->phase == TouchPhase::Canceled;
        held_ = !released_;
    } else {
        held_ = false;
    }
}

}  // namespace eng
